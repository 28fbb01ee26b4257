// Filing scripts, and collecting those of a document.
#include "plugin/scripts/script_store.h"

#include <algorithm>

#include "foundation/host_error.h"
#include "foundation/lazy_atom.h"
#include "foundation/local_strings.h"
#include "foundation/str_class.h"
#include "hostdata/pdf/null_action.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/scripts/javascript_action.h"
#include "plugin/scripts/triggers.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/host/objects.h"
#include "tezra/unicode.h"

namespace {

std::vector<CScriptRecord>& Records() {
  static auto& records = *new std::vector<CScriptRecord>;
  return records;
}

bool HoldsOneAtATime(ScriptType type) {
  return type == ScriptType::kConsole || type == ScriptType::kBatch;
}

CLazyAtom JavaScriptSubtype_K("JavaScript");

bool IsScriptAction(PDAction action) {
  return HostDocument_ActionIsValid(action) &&
         HostDocument_ActionGetSubtype(action) == JavaScriptSubtype_K;
}

std::u16string Units(std::string_view utf8) { return FromUtf8(utf8); }

std::u16string Number(int32_t n) { return FromUtf8(std::to_string(n)); }

// The triggers of the document's catalogue that carry scripts, with their names.
constexpr StrIDS kDocTriggerNames[] = {IDS_TRIGGER_DOC_OPEN,       IDS_TRIGGER_DOC_WILL_CLOSE,
                                       IDS_TRIGGER_DOC_WILL_SAVE,  IDS_TRIGGER_DOC_DID_SAVE,
                                       IDS_TRIGGER_DOC_WILL_PRINT, IDS_TRIGGER_DOC_DID_PRINT};

bool Permits(PDDoc document, PermissionOperation operation) {
  return HostDocument_RequestPermission(document, PermissionObject::kDocument, operation) ==
         PermissionStatus::kGranted;
}

}  // namespace

bool CScriptRecord::hasAction() const { return HostDocument_ActionIsValid(action); }

bool DocPermitsViewScripts(PDDoc document) {
  return document && Permits(document, PermissionOperation::kCopy);
}

bool DocPermitsEditScripts(PDDoc document) {
  return DocPermitsViewScripts(document) && Permits(document, PermissionOperation::kModify);
}

bool OkToViewScripts(QVDoc window) {
  return window && !HostApplication_IsDocExternal(window) &&
         DocPermitsViewScripts(HostApplication_DocGetPDDoc(window));
}

bool ActiveDocPermitsEditScripts() {
  const QVDoc window = HostApplication_GetActiveDoc();
  return window && !HostApplication_IsDocExternal(window) &&
         DocPermitsEditScripts(HostApplication_DocGetPDDoc(window));
}

const std::vector<CScriptRecord>& CScriptStore::records() const { return Records(); }

void CScriptStore::store(CScriptRecord record) {
  if (HoldsOneAtATime(record.type)) clear(record.type);
  if (record.window && !record.document)
    record.document = HostApplication_DocGetPDDoc(record.window);
  Records().push_back(std::move(record));
}

void CScriptStore::storeScript(const CQSText& text, std::u16string name, std::u16string kind,
                               ScriptType type) {
  store({.name = std::move(name),
         .kind = std::move(kind),
         .text = text,
         .action = PIPDActionNewNull(),
         .type = type});
}

const CScriptRecord* CScriptStore::find(const std::u16string& label) const {
  const auto& records = Records();
  const auto found = std::ranges::find_if(
      records, [&](const CScriptRecord& record) { return record.label() == label; });
  return found != records.end() ? &*found : nullptr;
}

std::optional<std::u16string> CScriptStore::getLabel(PDAction action) const {
  for (const CScriptRecord& record : Records()) {
    if (record.hasAction() && HostDocument_ActionEqual(record.action, action)) {
      return record.label();
    }
  }
  return std::nullopt;
}

std::optional<CQSText> CScriptStore::getScript(const std::u16string& label) const {
  const CScriptRecord* record = find(label);
  if (!record) return std::nullopt;
  if (record->hasAction()) {
    const CTZStr script("", TZEncoding::kUnicode);
    TZPDActionGetJavaScript(record->action, script.get());
    return CQSText::Adopt(QSTextFromTZStr(script.get()));
  }
  return record->text;
}

bool CScriptStore::hasPDAction(const std::u16string& label) const {
  const CScriptRecord* record = find(label);
  return record && record->hasAction();
}

PDAction CScriptStore::getAction(const std::u16string& label) const {
  const CScriptRecord* record = find(label);
  return record ? record->action : PIPDActionNewNull();
}

ScriptType CScriptStore::getType(const std::u16string& label) const {
  const CScriptRecord* record = find(label);
  return record ? record->type : ScriptType::kNone;
}

QVDoc CScriptStore::getQVDoc(const std::u16string& label) const {
  const CScriptRecord* record = find(label);
  return record ? record->window : nullptr;
}

bool CScriptStore::setScript(PDAction action, const CQSText& text) {
  for (CScriptRecord& record : Records()) {
    if (!record.hasAction() || !HostDocument_ActionEqual(record.action, action)) continue;
    const CTZStr script(TZStrNewFromQSText(text.get()));
    const bool written = TZPDActionSetJavaScript(record.action, script.get());
    if (record.text) record.text = text;
    return written;
  }
  return false;
}

void CScriptStore::clear() { Records().clear(); }

void CScriptStore::clear(PDDoc document) {
  if (document) std::erase_if(Records(), [&](const auto& r) { return r.document == document; });
}

void CScriptStore::clear(ScriptType type) {
  if (type != ScriptType::kNone)
    std::erase_if(Records(), [&](const auto& r) { return r.type == type; });
}

void CScriptStore::clearAllDoc() {
  std::erase_if(Records(), [](const auto& r) { return r.window != nullptr; });
}

void CScriptStore::enumScripts(QVDoc window, const Visit& visit) {
  if (window) {
    clearAllDoc();
    storePDFScripts(window);
  }
  // A copy, since a visitor may file scripts.
  const std::vector<CScriptRecord> records = Records();
  for (const CScriptRecord& record : records) visit(record);
}

bool CScriptStore::storePDFScripts(QVDoc window) {
  if (!OkToViewScripts(window)) return false;
  // Each kind in its own frame: a host error ends that kind and keeps what it filed.
  CatchHostError([&] { storeDocLevelScripts(window); });
  CatchHostError([&] { storeDocActionsScripts(window); });
  CatchHostError([&] { storePageScripts(window); });
  return true;
}

void CScriptStore::storeDocLevelScripts(QVDoc window) {
  PDNameTree tree{};
  if (!PDDocGetJSTree(HostApplication_DocGetPDDoc(window), &tree)) return;
  struct Visit {
    CScriptStore* store;
    QVDoc window;
  } visit{this, window};
  HostDocument_EnumNameTree(
      tree,
      [](CosObj key, CosObj value, void* data) {
        auto& [store, window] = *static_cast<Visit*>(data);
        const CTZStr name(TZStrNewFromCosObjImpl(key));
        store->store({.name = CQSText::Adopt(QSTextFromTZStr(name.get())).Units(),
                      .kind = u"Document-Level",
                      .window = window,
                      .action = HostDocument_ActionFromObject(value),
                      .type = ScriptType::kDocumentLevel});
        return true;
      },
      &visit);
}

void CScriptStore::storeDocActionsScripts(QVDoc window) {
  const PDDoc document = HostApplication_DocGetPDDoc(window);
  const CosObj catalog = HostObjects_GetRoot(HostDocument_GetCosDocument(document));
  const auto keys = DocActionsFillMap();
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string name = LocalText(kDocTriggerNames[i]);
    const TZQVTrigger trigger = TZQVTriggerAcquire(catalog, keys[i], name.c_str(), true);
    const PDAction first =
        TZQVTriggerGetNumActions(trigger) > 0 ? TZQVTriggerGetAction(trigger, 0) : PDAction{};
    if (IsScriptAction(first)) {
      store({.name = Units(name),
             .kind = u"Document-Actions",
             .window = window,
             .action = first,
             .type = ScriptType::kDocumentActions});
    }
    TZQVTriggerRelease(trigger);
  }
}

void CScriptStore::storePageScripts(QVDoc window) {
  const PDDoc document = HostApplication_DocGetPDDoc(window);
  static const CLazyAtom kOpen("O");
  static const CLazyAtom kClose("C");
  const std::pair<QSAtom, StrIDS> triggers[] = {{kOpen, IDS_TRIGGER_PAGE_OPEN},
                                                {kClose, IDS_TRIGGER_PAGE_CLOSE}};
  for (int32_t p = 0; p < HostDocument_GetPageCount(document); ++p) {
    const PDPage page = HostDocument_AcquirePage(document, p);
    for (const auto& [key, id] : triggers) {
      const std::string name = LocalText(id);
      const TZQVTrigger trigger =
          TZQVTriggerAcquire(HostDocument_PageGetObject(page), key, name.c_str(), true);
      for (uint16_t i = 0; i < TZQVTriggerGetNumActions(trigger); ++i) {
        const PDAction action = TZQVTriggerGetAction(trigger, i);
        if (!IsScriptAction(action)) continue;
        store({.name = u"Page" + Number(p + 1) + u':' + Units(name) + u":Action" + Number(i + 1),
               .kind = u"Page-Actions",
               .window = window,
               .action = action,
               .type = ScriptType::kPageActions});
      }
      TZQVTriggerRelease(trigger);
    }
    HostDocument_ReleasePage(page);
  }
}

QSBool AdvancedJSMenuGroupCleanup() {
  const QVMenubar menubar = HostApplication_GetMenubar();
  if (!menubar) return true;
  const QVMenuItem item =
      HostApplication_AcquireMenuItemByName(menubar, "endAdvancedJavaScriptGroup");
  if (!item) return true;
  const QVMenu menu = HostApplication_AcquireMenu(HostApplication_GetMenuItemMenu(item));
  HostApplication_ReleaseMenuItem(item);
  HostApplication_ReleaseMenu(menu);
  return true;
}
