// The call of a member of a document, or of an object whose parent is one.
#pragma once

#include "runtime/members.h"
#include "tezra/host/permissions.h"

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
};
