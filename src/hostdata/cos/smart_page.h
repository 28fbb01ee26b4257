// The scope guard of a page.
#pragma once

#include <utility>

#include "foundation/host_error.h"
#include "tezra/host/document.h"

class CSmartPDPage {
 public:
  // Takes over a page that was acquired or retained, or none for null.
  explicit CSmartPDPage(PDPage page = nullptr) : page_(page) {}
  // Raises for a page that the document does not have.
  CSmartPDPage(PDDoc doc, int32_t number) : page_(HostDocument_AcquirePage(doc, number)) {}
  CSmartPDPage(CSmartPDPage&& other) noexcept : page_(std::exchange(other.page_, nullptr)) {}
  CSmartPDPage& operator=(CSmartPDPage other) noexcept {
    std::swap(page_, other.page_);
    return *this;
  }
  ~CSmartPDPage() {
    if (page_) IgnoreErrors([&] { HostDocument_ReleasePage(page_); });
  }

  operator PDPage() const { return page_; }

 private:
  PDPage page_;
};
