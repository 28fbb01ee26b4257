// Loads a document's scripts when it is shown, and tidies up after pages and documents that go.
#include "plugin/entry/document_notifications.h"
#include "plugin/scripts/script_store.h"

#include <string>
#include <vector>

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "foundation/notifications.h"
#include "foundation/object_bytes.h"
#include "foundation/unix/platform.h"
#include "objects/doc/doc_object.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/scripts/doc_triggers.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/security/data_access.h"
#include "plugin/security/document_trust.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"

namespace {

void DocViewDidOpenHdl(QVDoc window, QSErrorCode error, void*) {
  if (error == kNoError) LoadDocLevelScripts(HostApplication_DocGetPDDoc(window), /*force=*/false);
}

// Runs no script: they run when the document is shown.
void PDDocDidOpenHdl(PDDoc doc, void*) {
  TZCheckEnableJSRequirement(doc);
  TZUpdateDocTrustedInfo(doc);
  CheckDocRequirementHandlers(doc);
}

void DocViewActivatedHdl(QVDoc window, void*) {
  JSDebuggerRefresh();
  if (window && HostApplication_DocGetPageView(window)) {
    LoadDocLevelScripts(HostApplication_DocGetPDDoc(window), /*force=*/false);
  }
}

void PDDocLoadScriptsHdl(PDDoc doc, bool load, void*) {
  if (load) LoadDocLevelScripts(doc, /*force=*/false);
}

// A saved copy keeps the sites whose data the document holds; then its did-save script runs.
void DocDidSaveHdl(PDDoc doc, QSErrorCode error, void*) {
  if (SkipsSaveTriggers(doc)) return;
  QTZDocDidSave(doc, error);
  RunDocTriggerScript(doc, error, DocDidSave_K, {"Doc", "Did Save"});
}

void DocDidCloseHdl(PDDoc doc, void*) {
  ForgetHeldDocument(doc);
  DocFlagsMap().erase(doc);
  CScriptStore().clear(doc);
  EndDocObject(doc);
}

// A form that needs scripts which may not run cannot be filled in.
PermissionStatus DocPermAuthorizeProc(PDDoc, PermissionObject object,
                                      PermissionOperation operation) {
  return object == PermissionObject::kForm && operation == PermissionOperation::kFillIn
             ? PermissionStatus::kDenied
             : PermissionStatus::kGranted;
}

bool NamedPagesCollectProc(CosObj key, CosObj value, void* data) {
  if (HostObjects_GetType(value) == CosType::kNull) {
    static_cast<std::vector<std::string>*>(data)->push_back(TextBytesOf(key));
  }
  return true;
}

// Removes the names of pages that no longer exist.
void NamedPagesCleanupHdl(PDDoc doc, int32_t, int32_t, QSErrorCode error, void*) {
  if (!doc || error != kNoError) return;
  CatchHostError([&] {
    const PDNameTree tree = HostDocument_GetNameTree(doc, Pages_K);
    if (!HostDocument_NameTreeIsValid(tree)) return;
    std::vector<std::string> keys;
    HostDocument_EnumNameTree(tree, NamedPagesCollectProc, &keys);
    for (const std::string& key : keys) HostDocument_NameTreeRemove(tree, key.data(), key.size());
  });
}

}  // namespace

void QTZDocInit() {
  using enum Notification;
  RegisterNotification<kDocViewDidOpen>(DocViewDidOpenHdl);
  RegisterNotification<kDocDidOpen>(PDDocDidOpenHdl);
  RegisterNotificationWithPriority<kDocDidClose>(DocDidCloseHdl, kLatePriority);
  RegisterNotification<kDocWantsScripts>(PDDocLoadScriptsHdl);
  RegisterNotification<kDocDidSave>(DocDidSaveHdl);
  RegisterNotificationWithPriority<kFrontDocDidChange>(DocViewActivatedHdl, kLatePriority);

  const PermHandler handler{.authorize = DocPermAuthorizeProc};
  HostAuxiliary_RegisterPermHandler(&handler, kPermHandlerName);
}

void QFRegisterVisibleNotifications() {
  RegisterNotification<Notification::kDocDidDeletePages>(MakeCallback(NamedPagesCleanupHdl));
}
