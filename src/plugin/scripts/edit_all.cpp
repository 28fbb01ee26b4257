// The edit-all text: a header, then per script
//   //<KIND>  //<QORV_source>NAME</QORV_source>  //<QORV_script>  belongs-to line  SCRIPT
//   //</QORV_script>  //</KIND>
// each on its own line. A script whose name or text holds a tag is left out, and so unchanged.
#include "plugin/scripts/edit_all.h"

#include <optional>
#include <vector>

#include "foundation/alert.h"
#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "foundation/memory.h"
#include "foundation/str_class.h"
#include "foundation/text.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/scripts/javascript_action.h"
#include "plugin/scripts/script_store.h"
#include "plugin/scripts/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/unicode.h"

namespace {

constexpr char16_t kSource[] = u"QORV_source";
constexpr char16_t kScript[] = u"QORV_script";
constexpr char16_t kLineEnd = u'\n';

std::u16string Open(std::u16string_view tag) { return u"<" + std::u16string(tag) + u">"; }
std::u16string Close(std::u16string_view tag) { return u"</" + std::u16string(tag) + u">"; }

std::u16string WithLineFeeds(std::u16string text) {
  std::u16string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      result += kLineEnd;
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

std::u16string Local(StrIDS id) { return WithLineFeeds(CQSText::FromUtf8(LocalText(id)).Units()); }

std::u16string CurrentScript(PDAction action) {
  const CTZStr script("", TZEncoding::kUnicode);
  TZPDActionGetJavaScript(action, script.get());
  return WithLineFeeds(CQSText::Adopt(QSTextFromTZStr(script.get())).Units());
}

struct Block {
  const CScriptRecord* record;
  std::u16string script;  // With line feeds.
};

bool HoldsTag(const std::u16string& text, const std::u16string& kind) {
  for (const std::u16string& tag :
       {Open(kind), Close(kind), Open(kSource), Close(kSource), Open(kScript), Close(kScript)}) {
    if (text.find(tag) != text.npos) return true;
  }
  return false;
}

// The scripts of the window, with actions, that the text can hold.
std::vector<Block> Blocks(CScriptStore& store, QVDoc window) {
  std::vector<Block> blocks;
  store.enumScripts(window, [](const CScriptRecord&) {});
  for (const CScriptRecord& record : store.records()) {
    if (record.window != window || !record.hasAction()) continue;
    Block block{&record, CurrentScript(record.action)};
    if (HoldsTag(record.name, record.kind) || HoldsTag(block.script, record.kind)) continue;
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::u16string Belongs(const CScriptRecord& record) {
  std::u16string line = Local(IDS_EDITALL_BELONG1) + record.label() + Local(IDS_EDITALL_BELONG2);
  if (line.empty() || line.back() != kLineEnd) line += kLineEnd;
  return line;
}

std::u16string Format(const std::vector<Block>& blocks) {
  std::u16string text = Local(IDS_EDITALL_MSG);
  for (const Block& block : blocks) {
    const std::u16string& kind = block.record->kind;
    text += u"//" + Open(kind) + kLineEnd;
    text += u"//" + Open(kSource) + block.record->name + Close(kSource) + kLineEnd;
    text += u"//" + Open(kScript) + kLineEnd;
    // The script ends its line, with a line end of its own or one added here.
    const std::u16string body = Belongs(*block.record) + block.script;
    text += body;
    if (body.back() != kLineEnd) text += kLineEnd;
    text += u"//" + Close(kScript) + kLineEnd;
    text += u"//" + Close(kind) + kLineEnd + kLineEnd;
  }
  return text;
}

// A script as the text gives it back: without the line end that ends it, which the text does not
// tell from the one that it adds.
std::u16string AsShown(std::u16string script) {
  if (!script.empty() && script.back() == kLineEnd) script.pop_back();
  return script;
}

// What lies between the opening tag and the closing one, both sought from `from`; none when a
// tag is missing.
std::optional<std::u16string> Element(const std::u16string& text, size_t& from,
                                      std::u16string_view tag, bool commented) {
  const std::u16string open = Open(tag);
  const size_t start = text.find(open, from);
  if (start == text.npos) return std::nullopt;
  const std::u16string close = (commented ? u"//" : u"") + Close(tag);
  const size_t contentStart = start + open.size();
  const size_t end = text.find(close, contentStart);
  if (end == text.npos) return std::nullopt;
  from = end + close.size();
  return text.substr(contentStart, end - contentStart);
}

// The script of the block that starts at `position`, which then moves past it.
std::optional<std::u16string> ParseScript(const std::u16string& text, size_t& position,
                                          const CScriptRecord& record) {
  size_t at = position;
  const auto inner = Element(text, at, record.kind, true);
  if (!inner) return std::nullopt;
  size_t innerAt = 0;
  const auto name = Element(*inner, innerAt, kSource, false);
  if (!name || *name != record.name) return std::nullopt;
  auto script = Element(*inner, innerAt, kScript, true);
  if (!script) return std::nullopt;
  // The line end after the tag, the belongs-to line, and the line end that ends the script.
  if (!script->empty() && script->front() == kLineEnd) script->erase(0, 1);
  const size_t belongs = script->find(kLineEnd);
  script->erase(0, belongs == script->npos ? script->size() : belongs + 1);
  position = at;
  return AsShown(*script);
}

size_t CountBlocks(const std::u16string& text) {
  size_t count = 0;
  const std::u16string source = u"//" + Open(kSource);
  for (size_t at = text.find(source); at != text.npos; at = text.find(source, at + 1)) ++count;
  return count;
}

// A registered source takes its scripts back itself; any other lives in its action.
bool Write(const CScriptRecord& record, const std::u16string& script) {
  if (record.type == ScriptType::kExternal && record.setter) {
    record.setter(ToUtf8(script).c_str(), ToUtf8(record.label()).c_str(), record.document,
                  record.window);
    return true;
  }
  const CTZStr text(TZStrNewFromQSText(CQSText(script).get()));
  bool written = false;
  CatchHostError([&] { written = TZPDActionSetJavaScript(record.action, text.get()); });
  return written;
}

void EditAllAlert() {
  CQVAlertEx().IDisplay(AlertIcon::kStop, AlertButtons::kOk, IDS_JAVASCRIPT_EDITALL_ERROR);
}

}  // namespace

std::u16string EditAllText(QVDoc window) {
  CScriptStore store;
  return Format(Blocks(store, window));
}

bool EditAllReadAllScripts(QVDoc window, const std::u16string& editedText) {
  const std::u16string edited = WithLineFeeds(editedText);
  if (edited.empty()) {
    EditAllAlert();
    return false;
  }
  CScriptStore store;
  const std::vector<Block> blocks = Blocks(store, window);
  struct Change {
    const Block* block;
    std::u16string script;
  };
  std::vector<Change> changes;
  size_t matched = 0;
  size_t position = 0;
  // Any edit of a document that has document-level scripts runs them again, since a change to
  // another of its scripts may rely on what they define.
  bool reloadDocument = false;
  for (const Block& block : blocks) {
    const auto script = ParseScript(edited, position, *block.record);
    if (!script) continue;
    ++matched;
    reloadDocument |= block.record->type == ScriptType::kDocumentLevel;
    if (*script != AsShown(block.script)) changes.push_back({&block, *script});
  }
  for (size_t i = 0; i < changes.size(); ++i) {
    if (Write(*changes[i].block->record, changes[i].script)) continue;
    // Nothing changes when one write fails.
    for (size_t j = 0; j < i; ++j) Write(*changes[j].block->record, changes[j].block->script);
    EditAllAlert();
    return false;
  }
  if (reloadDocument) TZDocReInit(HostApplication_DocGetPDDoc(window), false);
  if (matched < CountBlocks(edited)) {
    EditAllAlert();
    return false;
  }
  return true;
}

QSBool TZEditAllJavaScripts(QVDoc window) {
  if (!window || !DocPermitsViewScripts(HostApplication_DocGetPDDoc(window))) return true;
  const std::u16string shown = EditAllText(window);
  const std::string bytes = CQSText(shown).Utf8();
  char* edited = nullptr;
  const bool accepted = TZEditJavaScript(bytes.c_str(), &edited, true);
  const HostBlock<char> owned(edited);
  if (!accepted || bytes == edited) return true;
  if (!DocPermitsEditScripts(HostApplication_DocGetPDDoc(window))) return true;
  EditAllReadAllScripts(window, CQSText::FromUtf8(edited).Units());
  return true;
}
