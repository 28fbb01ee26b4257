// Runs the document-level scripts.
#include "plugin/scripts/document_scripts.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "foundation/str_class.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/scripts/evaluation.h"
#include "plugin/scripts/javascript_action.h"
#include "plugin/scripts/run_with_event.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/script.h"
#include "runtime/typed_values.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"

namespace {

// The documents that were opened while the private context was being made, in order.
std::vector<PDDoc> s_heldDocs;

bool DocLevelScriptEnumProc(CosObj key, CosObj value, void* data) {
  const auto doc = static_cast<PDDoc>(data);
  const CQSText name(key);
  const TZObject object = QTZDocObjNew(doc, /*create=*/true);
  if (!object) return false;
  TZExecDocLevelScript(TZObjectGetContext(object), object, name,
                       HostDocument_ActionFromObject(value), doc);
  return true;
}

}  // namespace

bool PDDocGetJSTree(PDDoc doc, PDNameTree* tree) {
  const PDNameTree found = HostDocument_GetNameTree(doc, JavaScript_K);
  if (tree) *tree = found;
  return HostDocument_NameTreeIsValid(found);
}

void LoadDocLevelScripts(PDDoc doc, bool force) {
  if (!doc || (!force && DocScriptsAreLoaded(doc))) return;
  if (TZIsSharingUnfrozen()) {
    if (std::ranges::find(s_heldDocs, doc) == s_heldDocs.end()) s_heldDocs.push_back(doc);
    return;
  }
  // This raises for a closed document, which must not get a record again.
  PDNameTree tree;
  const bool hasScripts = PDDocGetJSTree(doc, &tree);
  DocFlagsMap()[doc].scriptsLoaded = true;
  if (hasScripts) HostDocument_EnumNameTree(tree, DocLevelScriptEnumProc, doc);
}

void TZDocReInit(PDDoc doc, QSBool onlyOnce) { LoadDocLevelScripts(doc, !onlyOnce); }

void TZRunHeldDocumentScripts() {
  for (const PDDoc doc : std::exchange(s_heldDocs, {})) {
    CatchHostError([&] { LoadDocLevelScripts(doc, /*force=*/false); });
  }
}

void ForgetHeldDocument(PDDoc doc) { std::erase(s_heldDocs, doc); }

bool EnsureDocLevelScripts(PDDoc doc) {
  LoadDocLevelScripts(doc, /*force=*/false);
  return DocScriptsAreLoaded(doc);  // Closing erases the record.
}

// A document whose scripts were held back while JavaScript was off has not run them yet, though
// they were loaded; its window then loses the bar that said so.
void QTZDocReInitAll() {
  // One document's scripts may open and close others.
  std::vector<PDDoc> docs;
  for (const auto& [doc, object] : DocObjectMap()) docs.push_back(doc);
  for (const PDDoc doc : docs) {
    if (!DocObjectMap().contains(doc)) continue;
    const bool heldBack = TZJavaScriptDisabledForDoc(doc);
    LoadDocLevelScripts(doc, /*force=*/heldBack);
    if (!heldBack || !DocObjectMap().contains(doc)) continue;
    if (const QVDoc window = HostApplication_DocFromPDDoc(doc)) HostShell_UpdateDocStatus(window);
  }
}

bool TZExecDocLevelScript(TZContext context, TZObject docObject, const CQSText& name,
                          PDAction action, PDDoc doc) {
  return OrOnHostError(false, [&] {
    const CTZStr text(nullptr, TZEncoding::kUnicode);
    if (!TZPDActionGetJavaScript(action, text.get())) return false;
    if (TZStrIsNull(text.get()) || !TZGetExecScriptFlag()) return true;

    const LoadingScripts loading(name.get());
    const TempScope scope(context);
    const TZObject event = NewEvent(context, kDocOpen);
    TZEventSetTarget(event, docObject);
    DefineProperty(event, "targetName", name, TZAttributes::kReadOnly);
    DefineProperty(event, "fileName", u"Document-Level:" + name.Units());
    const ActionOfEvent running(event, action);
    return RunScript(doc, TZStrUnits(text.get()), event);
  });
}
