// Filing scripts, and collecting those of a document.
#include "plugin/scripts/script_store.h"

#include <algorithm>
#include <unordered_set>

#include "foundation/alert.h"
#include "foundation/atoms.h"
#include "foundation/c_strings.h"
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
#include "tezra/owned.h"
#include "tezra/unicode.h"

namespace {

// Keeps one process-wide list of script records, which CScriptStore objects share, and fills it
// from a document's name tree, triggers, bookmarks, links and pages and from registered sources.
// enumScripts drops the records that have a window, collects anew through storePDFScripts and
// shows the visitor a copy. Records are found by label or by an equal action. Where a record has a
// valid action, the script is read from that action and not from the record's text. Collectors
// report through step, whose false ends the collection. The list is created on first use and never
// destroyed, so it is still there during static destruction.
std::vector<CScriptRecord>& Records() {
  static auto& records = *new std::vector<CScriptRecord>;
  return records;
}

// For these types a new script replaces the earlier one: store clears the type before it files.
bool HoldsOneAtATime(ScriptType type) {
  return type == ScriptType::kConsole || type == ScriptType::kBatch;
}

// A JavaScript action, or a rendition action that carries a script.
bool IsScriptAction(PDAction action) {
  if (!HostDocument_ActionIsValid(action)) return false;
  const QSAtom subtype = HostDocument_ActionGetSubtype(action);
  return subtype == JavaScript_K ||
         (subtype == Rendition_K &&
          HostObjects_GetType(HostObjects_DictGet(HostDocument_ActionGetObject(action), JS_K)) !=
              CosType::kNull);
}

// A source of scripts that another plug-in registered.
struct EditAllSource {
  TZNextScriptProc next;
  TZSetScriptProc setter;
  std::string name;
  void* data;
};

// Kept in order of registration, which is also the order in which storeExternalScripts asks them.
std::vector<EditAllSource>& Sources() {
  static auto& sources = *new std::vector<EditAllSource>;
  return sources;
}

constexpr std::string_view kDebuggerSource = "FEAT";

// Script bytes from a source: UTF-16 behind its mark, which ends at a zero unit, or UTF-8.
std::u16string SourceText(const char* bytes) {
  if (!bytes) return {};
  // Byte 0 is compared first, so byte 1 is not read when the text ends at once.
  if (bytes[0] != '\xFE' || bytes[1] != '\xFF') return FromUtf8(bytes);
  // The length is given explicitly, because in UTF-16 an ASCII character has a zero byte, which
  // would end a C string.
  return FromMarkedOrUtf8(std::string_view(bytes, 2 + miUCSStrlen(bytes + 2)));
}

std::u16string BookmarkTitle(PDBookmark bookmark) {
  std::string bytes(HostDocument_BookmarkGetTitle(bookmark, nullptr, 0), '\0');
  HostDocument_BookmarkGetTitle(bookmark, bytes.data(), bytes.size());
  return CQSText::FromPdfText(bytes).Units();
}

// The limit is inclusive: 1000 pages are scanned at once, 1001 bring up the question.
constexpr int32_t kPagesScannedWithoutAsking = 1000;

// The progress bar's length: each kind of script that a document holds takes a phase, and the
// registered sources share one.
constexpr int32_t kPhaseLength = 600000;
constexpr int32_t kCollectingPhases = 6;

// The text that a phase shows, if it has one.
CQSText PhaseText(StrIDS id) { return CQSText::FromUtf8(LocalText(id)); }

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

// Asked anew on each call. When an action stops being valid, lookups by action pass over its
// record, and getScript falls back to the record's text.
bool CScriptRecord::hasAction() const { return HostDocument_ActionIsValid(action); }

bool DocPermitsViewScripts(PDDoc document) {
  return document && Permits(document, PermissionOperation::kCopy);
}

// Editing needs both permissions, copy and modify; modify alone is not enough.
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
  // Must come before the push, or it would remove the new record as well.
  if (HoldsOneAtATime(record.type)) clear(record.type);
  // Derived from the window so that clear(PDDoc) finds records that were filed with a window only.
  if (record.window && !record.document)
    record.document = HostApplication_DocGetPDDoc(record.window);
  Records().push_back(std::move(record));
}

void CScriptStore::storeScript(const CQSText& text, std::u16string name, std::u16string kind,
                               ScriptType type) {
  // The null action marks the text itself as the script. Without a window, the record also
  // survives clearAllDoc.
  store({.name = std::move(name),
         .kind = std::move(kind),
         .text = text,
         .action = PIPDActionNewNull(),
         .type = type});
}

// Labels need not be unique; the first record filed wins. The pointer leads into the shared list,
// so any store or clear may invalidate it, and callers take what they need at once.
const CScriptRecord* CScriptStore::find(const std::u16string& label) const {
  const auto& records = Records();
  const auto found = std::ranges::find_if(
      records, [&](const CScriptRecord& record) { return record.label() == label; });
  return found != records.end() ? &*found : nullptr;
}

// Answers with a copy of the label. hasAction is asked first, so that ActionEqual compares only
// valid record actions.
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
  // The action is read on each call, so a script that was changed in the document shows here.
  // nullopt means only that no record has the label.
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

// Writes through the first record with an equal action. Other records with that action need no
// update, because getScript reads the script from the action. The answer is false when no record
// has the action or the write fails, and true when the action had that script already.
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
  // Records from storeScript have no document; without the null test, a null argument would remove
  // them all.
  if (document) std::erase_if(Records(), [&](const auto& r) { return r.document == document; });
}

void CScriptStore::clear(ScriptType type) {
  // kNone is what getType answers for an unknown label, so passing it on must clear nothing.
  if (type != ScriptType::kNone)
    std::erase_if(Records(), [&](const auto& r) { return r.type == type; });
}

void CScriptStore::clearAllDoc() {
  // Goes by window, whichever document it shows. Records without one stay, such as those of
  // storeScript.
  std::erase_if(Records(), [](const auto& r) { return r.window != nullptr; });
}

void CScriptStore::enumScripts(QVDoc window, const Visit& visit) {
  if (window) {
    // Without this, a second call would file the document's scripts twice. The result of the
    // collection is not looked at, so after a cancelled one the visitor still sees what was filed.
    // With a null window, the records at hand are shown as they are.
    clearAllDoc();
    storePDFScripts(window);
  }
  // A copy, since a visitor may file scripts.
  const std::vector<CScriptRecord> records = Records();
  for (const CScriptRecord& record : records) visit(record);
}

// False when the window's scripts may not be viewed, when step stops the collection, or when a
// source raises a host error. Records filed up to then stay in the list.
bool CScriptStore::storePDFScripts(QVDoc window) {
  if (!OkToViewScripts(window)) return false;
  progress_.Begin(kCollectingPhases * kPhaseLength);
  progress_.SetText(IDS_PROGRESSMONITOR_EDITALL_DOCLEVEL);
  // Each kind in its own frame: a host error ends that kind and keeps what it filed.
  CatchHostError([&] { storeDocLevelScripts(window); });
  if (!step(kPhaseLength, PhaseText(IDS_PROGRESSMONITOR_EDITALL_DOCACTION))) return false;
  CatchHostError([&] { storeDocActionsScripts(window); });
  if (!step(kPhaseLength, PhaseText(IDS_PROGRESSMONITOR_EDITALL_BOOKMARK))) return false;
  CatchHostError([&] { storeBookmarkScripts(window); });
  // A No skips links and pages only; the registered sources are still asked.
  if (ContinueStorage(window)) {
    // The fallback of true lets the collection go on after a host error in links or pages. False
    // is left to mean that step stopped it.
    if (!step(kPhaseLength, PhaseText(IDS_PROGRESSMONITOR_EDITALL_LINK)) ||
        !OrOnHostError(true, [&] { return storeLinksScripts(window); }) ||
        !step(kPhaseLength, PhaseText(IDS_PROGRESSMONITOR_EDITALL_PAGES)) ||
        !OrOnHostError(true, [&] { return storePageScripts(window); })) {
      return false;
    }
  }
  progress_.SetText(IDS_PROGRESSMONITOR_EDITALL_EXTERNAL);
  return storeExternalScripts(window);
}

// Accepts a null window; the sources then get a null document, and their records have no window.
// Here a host error answers false, unlike in the scans of links and pages, and the sources after
// it are not asked.
bool CScriptStore::storeExternalScripts(QVDoc window) {
  const PDDoc document = window ? HostApplication_DocGetPDDoc(window) : nullptr;
  // A copy, since a source may register another.
  const std::vector<EditAllSource> sources = Sources();
  const auto fileAll = [&] {
    for (const EditAllSource& source : sources) {
      const char* script = nullptr;
      const char* label = nullptr;
      PDAction action = PIPDActionNewNull();
      while (source.next && source.next(&script, &label, &action, document, source.data)) {
        const std::u16string whole = FromUtf8(label ? label : "");
        // The part before the first colon is the kind: "Tools:Setup:Init" gives kind "Tools" and
        // name "Setup:Init". A label without a colon serves as both.
        const size_t colon = whole.find(u':');
        const std::u16string name = colon == whole.npos ? whole : whole.substr(colon + 1);
        store({.name = name,
               .kind = whole.substr(0, colon),
               .text = CQSText(SourceText(script)),
               .window = window,
               .action = action,
               .type = ScriptType::kExternal,
               .setter = source.setter});
        // An amount of 0 shows the name and lets the collection be stopped without moving the bar.
        if (!step(0, CQSText(name))) return false;
        // Reset so that a source which leaves one of these unset does not repeat the last script's
        // value. The record already has its own copies of both texts.
        script = label = nullptr;
        action = PIPDActionNewNull();
      }
      // Inside the loop there is at least one source, so the divisor is not zero.
      if (!step(kPhaseLength / static_cast<int32_t>(sources.size()))) return false;
    }
    return true;
  };
  return OrOnHostError(false, fileAll);
}

// Records filed here have no window, so clearAllDoc leaves them in place. Removing the source
// afterwards keeps later collections from filing its scripts again. With the preference off
// nothing is filed, yet the source is removed all the same. A second call finds no such source
// unless another was registered under that name.
void CScriptStore::storeAllFEATScripts() {
  if (HostApplication_GetPrefFlag("JSPrefs", "EnableDebugger", false))
    storeExternalScripts(nullptr);
  auto& sources = Sources();
  const auto debugger = std::ranges::find(sources, kDebuggerSource, &EditAllSource::name);
  if (debugger != sources.end()) sources.erase(debugger);
}

// False tells the collectors to stop, and they pass it up to storePDFScripts. An empty text leaves
// the one on display.
bool CScriptStore::step(int32_t amount, const CQSText& text) {
  if (!progress_.Advance(amount)) return false;
  if (!text.isEmpty()) progress_.SetText(text);
  return true;
}

bool CScriptStore::ContinueStorage(QVDoc window) {
  if (HostDocument_GetPageCount(HostApplication_DocGetPDDoc(window)) <= kPagesScannedWithoutAsking)
    return true;
  const CQSText page = CQSText::FromUtf8(LocalText(IDS_PAGE_SCRIPTS));
  // Compared with kNo, so any other answer goes on with the scan.
  return CQVAlertEx().IDisplay(AlertIcon::kQuestion, AlertButtons::kYesNo, IDS_CONTINUE_SCANNING,
                               page.get()) != AlertAnswer::kNo;
}

// Files the script actions of a whole chain, starting at `action`. An invalid action files
// nothing, so callers may pass what they got for a bookmark or link that has none.
void CScriptStore::storeActionScripts(PDAction action, const std::u16string& name,
                                      std::u16string_view kind, ScriptType type, QVDoc window) {
  if (!HostDocument_ActionIsValid(action)) return;
  // Carries the arguments through the `data` pointer, since a lambda that serves as a plain
  // callback cannot capture.
  struct Chain {
    CScriptStore* store;
    const std::u16string& name;
    std::u16string_view kind;
    ScriptType type;
    QVDoc window;
    int32_t position = 0;
  } chain{this, name, kind, type, window};
  TZPDActionEnum(
      action,
      [](PDAction each, void* data) {
        auto& chain = *static_cast<Chain*>(data);
        // Counts the actions without scripts too, so the number is the place in the chain: script,
        // other, script gives "Action1" and "Action3".
        ++chain.position;
        if (IsScriptAction(each)) {
          chain.store->store({.name = chain.name + u":Action" + Number(chain.position),
                              .kind = std::u16string(chain.kind),
                              .window = chain.window,
                              .action = each,
                              .type = chain.type});
        }
        return true;
      },
      &chain);
}

void CScriptStore::storeBookmarkScripts(QVDoc window) {
  const PDBookmark root = HostDocument_GetBookmarkRoot(HostApplication_DocGetPDDoc(window));
  // Depth first, parents before children; a damaged outline's loops are walked once.
  std::unordered_set<uint64_t> seen{root.bits};
  std::vector<std::pair<PDBookmark, std::u16string>> pending;  // With the titles above it.
  const auto addChildren = [&](PDBookmark parent, const std::u16string& prefix) {
    std::vector<PDBookmark> children;
    // `seen` spans the whole walk, so a list of siblings ends at the first bookmark met before, be
    // it a sibling or an ancestor.
    for (PDBookmark child = HostDocument_BookmarkGetFirstChild(parent);
         child != PDBookmark() && seen.insert(child.bits).second;
         child = HostDocument_BookmarkGetNext(child)) {
      children.push_back(child);
    }
    // The last entry of `pending` is taken first, so children go in reversed: for A and B, B is
    // pushed before A, and A with all below it comes before B.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending.emplace_back(*child, prefix);
  };
  addChildren(root, u"");
  while (!pending.empty()) {
    // Moved into its own object before the pop, because addChildren pushes to the same vector and
    // a reference into it would not last.
    const auto [bookmark, prefix] = std::move(pending.back());
    pending.pop_back();
    const std::u16string name = prefix + BookmarkTitle(bookmark);
    storeActionScripts(HostDocument_BookmarkGetAction(bookmark), name, u"Bookmark",
                       ScriptType::kBookmark, window);
    // Titles above become the prefix: "Intro" below "Part 1" is named "Part 1:Intro", and its
    // first action "Part 1:Intro:Action1".
    addChildren(bookmark, name + u':');
  }
}

// Numbers in names start at 1 and count all annotations of the page. If the first link is the
// third annotation of page 1, its first action is named "Page1:Annot3:Action1".
bool CScriptStore::storeLinksScripts(QVDoc window) {
  const PDDoc document = HostApplication_DocGetPDDoc(window);
  static const CLazyAtom kLink("Link");
  const int32_t pages = HostDocument_GetPageCount(document);
  for (int32_t p = 0; p < pages; ++p) {
    const CSmartPDPage page(document, p);
    for (int32_t a = 0, count = HostDocument_PageGetNumAnnots(page); a < count; ++a) {
      const PDAnnot annot = HostDocument_PageGetAnnot(page, a);
      if (!HostDocument_AnnotIsValid(annot) || HostDocument_AnnotGetSubtype(annot) != kLink)
        continue;
      const PDAction action = HostDocument_ActionFromObject(
          HostObjects_DictGet(HostDocument_AnnotGetObject(annot), A_K));
      storeActionScripts(action, u"Page" + Number(p + 1) + u":Annot" + Number(a + 1), u"Link",
                         ScriptType::kLink, window);
    }
    // The pages share the length of one phase. With 7 pages each step is 85714, so rounding leaves
    // 2 of 600000 over. The division stands inside the loop, where `pages` is at least 1.
    if (!step(kPhaseLength / pages)) return false;
  }
  return true;
}

// Files each entry of the tree under its key, without the IsScriptAction test that the other
// document scans make. A document without such a tree files nothing.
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
  // Paired with kDocTriggerNames by index, so both must have the same order, and there must be no
  // more keys than names.
  const auto keys = DocActionsFillMap();
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string name = LocalText(kDocTriggerNames[i]);
    const TZQVTrigger trigger = TZQVTriggerAcquire(catalog, keys[i], name.c_str(), true);
    // Only a trigger's first action is looked at, unlike in page triggers and chains, so the name
    // needs no action number.
    const PDAction first =
        TZQVTriggerGetNumActions(trigger) > 0 ? TZQVTriggerGetAction(trigger, 0) : PDAction{};
    if (IsScriptAction(first)) {
      store({.name = Units(name),
             .kind = u"Document-Actions",
             .window = window,
             .action = first,
             .type = ScriptType::kDocumentActions});
    }
    // Released after the record is filed, since `first` was got through the trigger.
    TZQVTriggerRelease(trigger);
  }
}

// Goes through open, then close, on each page, and files every script action of a trigger rather
// than the first alone.
bool CScriptStore::storePageScripts(QVDoc window) {
  const PDDoc document = HostApplication_DocGetPDDoc(window);
  static const CLazyAtom kOpen("O");
  static const CLazyAtom kClose("C");
  const std::pair<QSAtom, StrIDS> triggers[] = {{kOpen, IDS_TRIGGER_PAGE_OPEN},
                                                {kClose, IDS_TRIGGER_PAGE_CLOSE}};
  const int32_t pages = HostDocument_GetPageCount(document);
  for (int32_t p = 0; p < pages; ++p) {
    const CSmartPDPage page(document, p);
    for (const auto& [key, id] : triggers) {
      const std::string name = LocalText(id);
      const TZQVTrigger trigger =
          TZQVTriggerAcquire(HostDocument_PageGetObject(page), key, name.c_str(), true);
      for (uint16_t i = 0; i < TZQVTriggerGetNumActions(trigger); ++i) {
        const PDAction action = TZQVTriggerGetAction(trigger, i);
        // Skipped actions keep their number: if only the second action has a script, its name ends
        // in "Action2".
        if (!IsScriptAction(action)) continue;
        store({.name = u"Page" + Number(p + 1) + u':' + Units(name) + u":Action" + Number(i + 1),
               .kind = u"Page-Actions",
               .window = window,
               .action = action,
               .type = ScriptType::kPageActions});
      }
      TZQVTriggerRelease(trigger);
    }
    if (!step(kPhaseLength / pages)) return false;
  }
  return true;
}

// Only notes the source; `next` is first called when storeExternalScripts runs. `data` is kept as
// a bare pointer and handed to each call of `next`, so it must live as long as the registration.
// Registering the same source twice files its scripts twice.
QSBool TZRegisterEditAllJavaScripts(TZNextScriptProc next, TZSetScriptProc setter, const char* name,
                                    void* data) {
  Sources().push_back({next, setter, name ? name : "", data});
  return true;
}

QSBool AdvancedJSMenuGroupCleanup() {
  const QVMenubar menubar = HostApplication_GetMenubar();
  if (!menubar) return true;
  const QVMenuItem item =
      HostApplication_AcquireMenuItemByName(menubar, "endAdvancedJavaScriptGroup");
  if (!item) return true;
  // The menu is looked up through the item, so the item is released only afterwards. A missing
  // menu bar or item counts as success.
  const QVMenu menu = HostApplication_AcquireMenu(HostApplication_GetMenuItemMenu(item));
  HostApplication_ReleaseMenuItem(item);
  HostApplication_ReleaseMenu(menu);
  return true;
}
