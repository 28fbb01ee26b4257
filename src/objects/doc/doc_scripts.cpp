// The members that store scripts in a document: document-level scripts and the scripts of the
// document's and its pages' triggers.
#include <algorithm>

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "foundation/str_class.h"
#include "hostdata/cos/smart_page.h"
#include "hostdata/pdf/named_entries.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/scripts/javascript_action.h"
#include "plugin/scripts/triggers.h"
#include "tezra/host/document.h"
#include "tezra/host/objects.h"

namespace {

// Parallel to the keys of DocActionsFillMapNoDocOpen.
constexpr const char* kDocTriggers[] = {"WillClose", "WillSave", "DidSave", "WillPrint",
                                        "DidPrint"};

struct PageTrigger {
  const char* name;
  const CLazyAtom& key;
};

constexpr PageTrigger kPageTriggers[] = {{"Open", Open_K}, {"Close", Close_K}};

// The script as the PDF layer stores it: PDFDocEncoding where that holds it, else marked UTF-16.
CTZStr ScriptText(const std::u16string& script) {
  return CTZStr::FromBytes(MarkedText(script).Bytes(), TZEncoding::kDetect);
}

// Makes the trigger's first action run the script: a JavaScript action keeps its place and gets the
// new text, any other gives way to one. The rest of the chain stays.
void SetTriggerScript(PDDoc doc, CosObj owner, QSAtom key, const char* name,
                      const std::u16string& script) {
  const OwnedTrigger trigger(TZQVTriggerAcquire(owner, key, name, /*mouseUp=*/true));
  const CTZStr text = ScriptText(script);
  const PDAction first = TZQVTriggerGetAction(trigger.get(), 0);
  const bool isScript = TZQVTriggerGetNumActions(trigger.get()) > 0 &&
                        HostDocument_ActionGetSubtype(first) == JavaScript_K;
  if (isScript) {
    if (!TZPDActionSetJavaScript(first, text.get())) throw ScriptError::General();
  } else {
    PDAction action = TZPDActionNewJavaScript(HostDocument_GetCosDocument(doc), text.get());
    // An empty script still makes an action, so that the trigger is known to be a script's.
    if (!HostDocument_ActionIsValid(action)) action = HostDocument_ActionNew(doc, JavaScript_K);
    if (TZQVTriggerGetNumActions(trigger.get()) > 0) {
      TZQVTriggerSetAction(trigger.get(), 0, action);
    } else if (!TZQVTriggerAddAction(trigger.get(), kAfterLastAction, action)) {
      throw ScriptError::General();
    }
  }
  if (!TZQVTriggerWrite(owner, trigger.get(), /*mouseUp=*/true)) throw ScriptError::General();
}

// Host errors of this work are reported as GeneralError.
template <class Work>
void AsGeneralError(Work&& work) {
  if (CatchHostError(std::forward<Work>(work)) != kNoError) throw ScriptError::General();
}

void SetAction(DocCall& call) {
  std::string name;
  std::u16string script;
  call.Parse(Required("cTrigger", name), Required("cScript", script));
  const PDDoc doc = call.Document(PermissionOperation::kModify);
  call.RequireMayStoreScriptsIn(doc);
  const auto found = std::ranges::find_if(kDocTriggers, [&](const char* n) { return name == n; });
  if (found == std::end(kDocTriggers)) throw ScriptError::Range();
  const QSAtom key = DocActionsFillMapNoDocOpen()[found - std::begin(kDocTriggers)];
  AsGeneralError([&] {
    const CosObj catalog = HostObjects_GetRoot(HostDocument_GetCosDocument(doc));
    SetTriggerScript(doc, catalog, key, name.c_str(), script);
  });
}

void SetPageAction(DocCall& call) {
  int32_t number = 0;
  std::string name;
  std::u16string script;
  call.Parse(Required("nPage", number), Required("cTrigger", name), Required("cScript", script));
  const PDDoc doc = call.Document(PermissionOperation::kModify, PermissionObject::kPage);
  call.RequireMayStoreScriptsIn(doc);
  const auto found = std::ranges::find_if(
      kPageTriggers, [&](const PageTrigger& trigger) { return name == trigger.name; });
  if (found == std::end(kPageTriggers)) throw ScriptError::General();
  AsGeneralError([&] {
    const CSmartPDPage page(doc, number);
    const QSErrorCode error = CatchHostError([&] {
      SetTriggerScript(doc, HostDocument_PageGetObject(page), found->key, name.c_str(), script);
    });
    if (error != kNoError) throw ScriptError::General();
  });
}

void AddScript(DocCall& call) {
  std::string name;
  std::u16string script;
  bool run = true;
  call.Parse(Required("cName", name), Required("cScript", script), Optional("bExec", run));
  const PDDoc doc = call.Document(PermissionOperation::kModify);
  call.RequireMayStoreScriptsIn(doc);

  PDAction action{};
  AsGeneralError([&] {
    const CosDoc objects = HostDocument_GetCosDocument(doc);
    action = TZPDActionNewJavaScript(objects, ScriptText(script).get());
    if (!HostDocument_ActionIsValid(action)) action = HostDocument_ActionNew(doc, JavaScript_K);
    NamedEntries(doc, JavaScript_K).Put(FromUtf8(name), HostDocument_ActionGetObject(action));
  });
  if (!run) return;
  bool ran = false;
  AsGeneralError([&] {
    ran = TZExecDocLevelScript(call.context(), call.self(), CQSText::FromUtf8(name), action, doc);
  });
  if (!ran) throw ScriptError::General();
}

// A name is found in either of the forms in which names are stored.
void RemoveScript(DocCall& call) {
  std::string name;
  call.Parse(Required("cName", name));
  const PDDoc doc = call.Document(PermissionOperation::kModify);
  NamedEntries(doc, JavaScript_K).Remove(FromUtf8(name));
}

constexpr Member kMembers[] = {
    Method<SetAction>("setAction"),
    Method<AddScript>("addScript"),
    Method<RemoveScript>("removeScript"),
    Method<SetPageAction>("setPageAction"),
};

}  // namespace

constinit const MemberList kDocScriptsMembers = kMembers;
