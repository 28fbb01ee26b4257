// Filing scripts, and collecting those of a document.
#include "plugin/scripts/script_store.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "foundation/alert.h"
#include "foundation/host_error.h"
#include "foundation/lazy_atom.h"
#include "foundation/local_strings.h"
#include "foundation/str_class.h"
#include "hostdata/cos/smart_page.h"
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
CLazyAtom RenditionSubtype_K("Rendition");
CLazyAtom ScriptKey_K("JS");

// A JavaScript action, or a rendition action that runs a script of its own.
bool IsScriptAction(PDAction action) {
  if (!HostDocument_ActionIsValid(action)) return false;
  const QSAtom subtype = HostDocument_ActionGetSubtype(action);
  return subtype == JavaScriptSubtype_K ||
         (subtype == RenditionSubtype_K &&
          HostObjects_DictKnown(HostDocument_ActionGetObject(action), ScriptKey_K));
}

std::u16string Units(std::string_view utf8) { return FromUtf8(utf8); }

std::u16string Number(int32_t n) { return FromUtf8(std::to_string(n)); }

// The triggers of the document's catalogue that carry scripts, with their names.
constexpr StrIDS kDocTriggerNames[] = {IDS_TRIGGER_DOC_OPEN,       IDS_TRIGGER_DOC_WILL_CLOSE,
                                       IDS_TRIGGER_DOC_WILL_SAVE,  IDS_TRIGGER_DOC_DID_SAVE,
                                       IDS_TRIGGER_DOC_WILL_PRINT, IDS_TRIGGER_DOC_DID_PRINT};

// The share of the progress of a walk over pages or sources, in the viewer's units.
constexpr int32_t kPhaseOfPages = 600000;

// Beyond this many pages the user is asked before links and pages are scanned.
constexpr int32_t kLongDocumentPages = 1000;

constexpr char kFeatSource[] = "FEAT";

struct _TZEditAllRec {
  TZNextScriptProc next;
  TZSetScriptProc setter;
  std::string name;
  void* data;
};

std::vector<_TZEditAllRec>& Sources() {
  static auto& sources = *new std::vector<_TZEditAllRec>;
  return sources;
}

// Script bytes from a source: UTF-16 behind FE FF, else in the host encoding.
std::u16string SourceText(const char* bytes) {
  if (!bytes) return {};
  const std::string_view view(bytes);
  if (view.starts_with("\xFE\xFF")) {
    std::u16string units;
    for (size_t i = 2; bytes[i] || bytes[i + 1]; i += 2) {
      units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                     static_cast<unsigned char>(bytes[i + 1]));
    }
    return units;
  }
  return CQSText::FromUtf8(view).Units();
}

std::u16string Title(PDBookmark bookmark) {
  const size_t size = HostDocument_BookmarkGetTitle(bookmark, nullptr, 0);
  std::string bytes(size, '\0');
  HostDocument_BookmarkGetTitle(bookmark, bytes.data(), bytes.size());
  return CQSText::FromPdfText(bytes).Units();
}

// The titles from the top-level bookmark down to this one, joined by ":". A loop or a missing
// parent ends the climb.
std::u16string BookmarkName(PDBookmark bookmark, PDBookmark root) {
  std::u16string name = Title(bookmark);
  std::set<CosObj> seen{bookmark};
  for (PDBookmark parent = HostDocument_BookmarkGetParent(bookmark);
       HostDocument_BookmarkIsValid(parent) && !HostObjects_Equal(parent, root) &&
       seen.insert(parent).second;
       parent = HostDocument_BookmarkGetParent(parent)) {
    name = Title(parent) + u':' + name;
  }
  return name;
}

// A chain of actions being filed, which counts every action, script or not.
struct ActionChain {
  CScriptStore* store;
  QVDoc window;
  const std::u16string& name;
  std::u16string kind;
  ScriptType type;
  int32_t position = 0;
};

bool StoreActionScriptProc(PDAction action, void* data) {
  auto& chain = *static_cast<ActionChain*>(data);
  ++chain.position;
  if (IsScriptAction(action)) {
    chain.store->store({.name = chain.name + u":Action" + Number(chain.position),
                        .kind = chain.kind,
                        .window = chain.window,
                        .action = action,
                        .type = chain.type});
  }
  return true;
}

// Visits every bookmark below the root once, depth first and parents before children, however
// their links loop, without recursion.
template <class Visit>
void VisitBookmarkTree(PDBookmark root, Visit&& visit) {
  std::set<CosObj> seen{root};
  std::vector<PDBookmark> pending;
  const auto addChildren = [&](PDBookmark parent) {
    std::vector<PDBookmark> children;
    for (PDBookmark child = HostDocument_BookmarkGetFirstChild(parent);
         HostDocument_BookmarkIsValid(child) && seen.insert(child).second;
         child = HostDocument_BookmarkGetNext(child)) {
      children.push_back(child);
    }
    pending.insert(pending.end(), children.rbegin(), children.rend());
  };
  addChildren(root);
  while (!pending.empty()) {
    const PDBookmark bookmark = pending.back();
    pending.pop_back();
    visit(bookmark);
    addChildren(bookmark);
  }
}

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

CProgress::CProgress()
    : monitor_(HostApplication_GetProgressMonitor(&monitorData_)),
      cancel_(HostApplication_GetCancelProc(&cancelData_)) {}

CProgress::~CProgress() {
  if (begun_ && monitor_ && monitor_->endOperation) {
    IgnoreErrors([&] { monitor_->endOperation(monitorData_); });
  }
}

void CProgress::begin(int32_t duration, StrIDS text) {
  if (monitor_ && monitor_->beginOperation) monitor_->beginOperation(monitorData_);
  if (monitor_ && monitor_->setDuration) monitor_->setDuration(duration, monitorData_);
  begun_ = true;
  setText(text);
}

bool CProgress::step(int32_t amount, const std::u16string* text) {
  if (amount != 0 && monitor_ && monitor_->setCurrentValue) {
    value_ += amount;
    monitor_->setCurrentValue(value_, monitorData_);
  }
  if (cancelled_ || (cancel_ && cancel_(cancelData_))) {
    cancelled_ = true;
    return false;
  }
  if (text && monitor_ && monitor_->setText) {
    monitor_->setText(CQSText(std::u16string_view(*text)).get(), monitorData_);
  }
  return true;
}

void CProgress::setText(StrIDS text) {
  CQSText shown;
  shown.set(text);
  if (monitor_ && monitor_->setText) monitor_->setText(shown.get(), monitorData_);
}

bool CScriptStore::storePDFScripts(QVDoc window) {
  if (!OkToViewScripts(window)) return true;
  // Six phases of a tenth of an hour each, in the viewer's units.
  constexpr int32_t kPhase = 600000;
  progress_.begin(6 * kPhase, IDS_PROGRESSMONITOR_EDITALL_DOCLEVEL);
  const auto next = [&](StrIDS id) {
    CQSText text;
    text.set(id);
    const std::u16string units = text.Units();
    return progress_.step(kPhase, &units);
  };
  // Each kind in its own frame: a host error ends that kind and keeps what it filed.
  CatchHostError([&] { storeDocLevelScripts(window); });
  if (!next(IDS_PROGRESSMONITOR_EDITALL_DOCACTION)) return false;
  CatchHostError([&] { storeDocActionsScripts(window); });
  if (!next(IDS_PROGRESSMONITOR_EDITALL_BOOKMARK)) return false;
  CatchHostError([&] { storeBookmarkScripts(window); });
  if (ContinueStorage(window)) {
    if (!next(IDS_PROGRESSMONITOR_EDITALL_LINK)) return false;
    CatchHostError([&] { storeLinksScripts(window); });
    if (!next(IDS_PROGRESSMONITOR_EDITALL_PAGES)) return false;
    CatchHostError([&] { storePageScripts(window); });
  }
  progress_.setText(IDS_PROGRESSMONITOR_EDITALL_EXTERNAL);
  bool finished = true;
  CatchHostError([&] { finished = storeExternalScripts(window); });
  return finished;
}

bool CScriptStore::ContinueStorage(QVDoc window) {
  if (HostDocument_GetPageCount(HostApplication_DocGetPDDoc(window)) <= kLongDocumentPages) {
    return true;
  }
  CQSText insert;
  insert.set(IDS_PAGE_SCRIPTS);
  return CQVAlertEx().IDisplay(AlertIcon::kQuestion, AlertButtons::kYesNo, IDS_CONTINUE_SCANNING,
                               insert.get()) != AlertAnswer::kNo;
}

void CScriptStore::storeActionChain(PDAction action, QVDoc window, const std::u16string& name,
                                    std::u16string kind, ScriptType type) {
  ActionChain chain{this, window, name, std::move(kind), type};
  TZPDActionEnum(action, StoreActionScriptProc, &chain);
}

void CScriptStore::storeBookmarkScripts(QVDoc window) {
  const PDBookmark root = HostDocument_GetBookmarkRoot(HostApplication_DocGetPDDoc(window));
  VisitBookmarkTree(root, [&](PDBookmark bookmark) {
    const PDAction action = HostDocument_BookmarkGetAction(bookmark);
    if (HostDocument_ActionIsValid(action)) {
      storeActionChain(action, window, BookmarkName(bookmark, root), u"Bookmark",
                       ScriptType::kBookmark);
    }
  });
}

void CScriptStore::storeLinksScripts(QVDoc window) {
  static const CLazyAtom kLink("Link");
  static const CLazyAtom kAction("A");
  const PDDoc document = HostApplication_DocGetPDDoc(window);
  const int32_t pages = HostDocument_GetPageCount(document);
  for (int32_t p = 0; p < pages && (p == 0 || progress_.step(kPhaseOfPages / pages)); ++p) {
    const CSmartPDPage page(document, p);
    for (int32_t a = 0; a < HostDocument_PageGetNumAnnots(page); ++a) {
      const PDAnnot annot = HostDocument_PageGetAnnot(page, a);
      if (!HostDocument_AnnotIsValid(annot) || HostDocument_AnnotGetSubtype(annot) != kLink) {
        continue;
      }
      const PDAction action = HostDocument_ActionFromObject(HostObjects_DictGet(annot, kAction));
      if (!HostDocument_ActionIsValid(action)) continue;
      storeActionChain(action, window, u"Page" + Number(p + 1) + u":Annot" + Number(a + 1), u"Link",
                       ScriptType::kLink);
    }
  }
  if (pages > 0) progress_.step(kPhaseOfPages / pages);
}

bool CScriptStore::storeExternalScripts(QVDoc window) {
  const PDDoc document = window ? HostApplication_DocGetPDDoc(window) : nullptr;
  const std::vector<_TZEditAllRec> sources = Sources();
  for (const _TZEditAllRec& source : sources) {
    const char* script = nullptr;
    const char* label = nullptr;
    PDAction action = PIPDActionNewNull();
    while (source.next && source.next(&script, &label, &action, document, source.data)) {
      const std::u16string whole = CQSText::FromUtf8(label ? label : "").Units();
      const size_t colon = whole.find(u':');
      store({.name = colon == whole.npos ? whole : whole.substr(colon + 1),
             .kind = colon == whole.npos ? whole : whole.substr(0, colon),
             .text = CQSText(SourceText(script)),
             .window = window,
             .action = action,
             .type = ScriptType::kExternal,
             .setter = source.setter});
      action = PIPDActionNewNull();
      if (!progress_.step(0, &records().back().name)) return false;
    }
    if (!progress_.step(kPhaseOfPages / static_cast<int32_t>(sources.size()))) return false;
  }
  return true;
}

void CScriptStore::storeAllFEATScripts() {
  if (HostApplication_GetPrefFlag("JSPrefs", "EnableDebugger", false)) {
    CatchHostError([&] { storeExternalScripts(nullptr); });
  }
  auto& sources = Sources();
  const auto feat = std::ranges::find(sources, std::string_view(kFeatSource), &_TZEditAllRec::name);
  if (feat != sources.end()) sources.erase(feat);
}

QSBool TZRegisterEditAllJavaScripts(TZNextScriptProc next, TZSetScriptProc setter, const char* name,
                                    void* data) {
  Sources().push_back({next, setter, name ? name : "", data});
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
  const int32_t pages = HostDocument_GetPageCount(document);
  for (int32_t p = 0; p < pages && (p == 0 || progress_.step(kPhaseOfPages / pages)); ++p) {
    const CSmartPDPage page(document, p);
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
  }
  if (pages > 0) progress_.step(kPhaseOfPages / pages);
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
