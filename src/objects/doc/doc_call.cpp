// What the members of documents have in common.
#include "objects/doc/doc_call.h"

#include "tezra/host/application.h"
#include "tezra/host/document.h"

PDDoc DocCall::Document(PermissionOperation operation, PermissionObject object) const {
  if (!IsPermitted(operation, object)) throw ScriptError::NotAllowed();
  return Document();
}

bool DocCall::IsPermitted(PermissionOperation operation, PermissionObject object) const {
  return HostDocument_RequestPermission(Document(), object, operation) ==
         PermissionStatus::kGranted;
}

QVDoc DocCall::Window() const {
  const QVDoc window = HostApplication_DocFromPDDoc(Document());
  if (!window) throw Failure();
  return window;
}
