// What the members of documents have in common.
#include "objects/doc/doc_call.h"

#include "tezra/host/application.h"
#include "tezra/host/document.h"

PDDoc DocCall::Document(PermissionOperation operation, PermissionObject object) const {
  const PDDoc doc = Document();
  if (HostDocument_RequestPermission(doc, object, operation) != PermissionStatus::kGranted) {
    throw ScriptError::NotAllowed();
  }
  return doc;
}

QVDoc DocCall::Window() const {
  const QVDoc window = HostApplication_DocFromPDDoc(Document());
  if (!window) throw Failure();
  return window;
}
