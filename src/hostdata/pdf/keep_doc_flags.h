// A scope guard that puts some of a document's flag bits back as they were.
#pragma once

#include "foundation/host_error.h"
#include "tezra/host/document.h"
#include "tezra/host/objects.h"

// The document must outlive the guard. Bits outside the mask keep whatever they become meanwhile.
class CKeepPDDocFlags {
 public:
  CKeepPDDocFlags(PDDoc doc, uint32_t mask) { init(doc, mask); }
  CKeepPDDocFlags(CosDoc objects, uint32_t mask)
      : CKeepPDDocFlags(HostDocument_DocFromCosDocument(objects), mask) {}
  // Of the document that has the object.
  CKeepPDDocFlags(CosObj object, uint32_t mask)
      : CKeepPDDocFlags(HostObjects_GetDocument(object), mask) {}
  CKeepPDDocFlags(const CKeepPDDocFlags&) = delete;
  CKeepPDDocFlags& operator=(const CKeepPDDocFlags&) = delete;
  ~CKeepPDDocFlags() {
    if (!doc_) return;
    IgnoreErrors([&] {
      HostDocument_SetFlags(doc_, saved_ & mask_);
      HostDocument_ClearFlags(doc_, mask_ & ~saved_);
    });
  }

  void init(PDDoc doc, uint32_t mask) {
    doc_ = doc;
    mask_ = mask;
    saved_ = doc ? HostDocument_GetFlags(doc) : 0;
  }

 private:
  uint32_t saved_ = 0;
  uint32_t mask_ = 0;
  PDDoc doc_ = nullptr;
};
