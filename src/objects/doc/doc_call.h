// The call of a member of a document, or of an object whose parent is one.
#pragma once

#include <optional>

#include "runtime/members.h"
#include "tezra/host/permissions.h"

// Pages of a document, numbered from 0, both included.
struct PageRange {
  int32_t first;
  int32_t last;
  int32_t size() const { return last - first + 1; }
};

class DocCall : public LiveCall {
 public:
  using LiveCall::LiveCall;

  // Ask for these after Parse, since an argument's own code can close the document.
  PDDoc Document() const { return Private<PDDoc>(kPDDocKey); }
  // For a member that changes or reveals something: NotAllowedError unless the document permits it.
  PDDoc Document(PermissionOperation operation,
                 PermissionObject object = PermissionObject::kDocument) const;
  bool IsPermitted(PermissionOperation operation,
                   PermissionObject object = PermissionObject::kDocument) const;
  // Throws Failure() for a document without one.
  QVDoc Window() const;

  // Throws TypeError naming the argument unless the document has the page.
  void RequirePage(int32_t page, const char* name) const;
  // From the arguments nStart and nEnd: only nStart means that page alone, and neither means
  // `byDefault`. The range may be reversed.
  PageRange Range(std::optional<int32_t> start, std::optional<int32_t> end,
                  PageRange byDefault) const;
  // The whole document.
  PageRange AllPages() const;
};
