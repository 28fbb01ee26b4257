// The document-scripts dialog's procedures over a document's JavaScript name tree.
#include "plugin/scripts/doc_script_procs.h"

#include <string>

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "foundation/memory.h"
#include "foundation/str_class.h"
#include "foundation/unix/platform.h"
#include "hostdata/pdf/named_entries.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/scripts/javascript_action.h"
#include "plugin/scripts/script_store.h"
#include "plugin/scripts/upcalls.h"
#include "tezra/host/document.h"
#include "tezra/host/objects.h"
#include "tezra/unicode.h"

namespace {

// Backs the dialog that lists, adds, edits and deletes a document's named scripts. Each operation
// looks the name up afresh in the document's JavaScript name tree, so no entry is kept between
// calls. Text goes from the stored action through UTF-8 to the editor, and is written back only if
// it differs once line ends are made alike. Adding, editing, deleting and reading catch host
// errors here and turn them into a plain answer.
NamedEntries ScriptsOf(PDDoc doc) { return NamedEntries(doc, JavaScript_K); }

// The action of the named script, or the null object.
CosObj FindScript(PDDoc doc, const char* name) { return ScriptsOf(doc).Find(FromUtf8(name)); }

std::string ScriptOf(PDAction action) {
  const CTZStr script("", TZEncoding::kUnicode);
  TZPDActionGetJavaScript(action, script.get());
  return CQSText::Adopt(QSTextFromTZStr(script.get())).Utf8();
}

// PDFDocEncoding where that holds the script, else marked UTF-16.
CTZStr StoredText(const std::string& script) {
  return CTZStr::FromBytes(MarkedText(FromUtf8(script)).Bytes(), TZEncoding::kDetect);
}

// Turns CR LF and lone CR into LF, so that texts differing only in line ends compare equal. In
// "a\r\nb\rc" the CR at 1 is erased because LF follows, the one then at 3 is overwritten, and
// "a\nb\nc" results.
std::string WithLineFeeds(std::string text) {
  for (size_t at = 0; (at = text.find('\r', at)) != text.npos;) {
    if (at + 1 < text.size() && text[at + 1] == '\n') {
      text.erase(at, 1);
    } else {
      text[at++] = '\n';
    }
  }
  return text;
}

// The editor's text, or none when the user refused it.
std::optional<std::string> Edited(const std::string& text) {
  char* edited = nullptr;
  const bool accepted = TZEditJavaScript(text.c_str(), &edited, true);
  // Takes the editor's block before the answer is tested, so that a refusal releases it too.
  const HostBlock<char> owned(edited);
  if (!accepted) return std::nullopt;
  // Accepting without a block counts as an empty text, which is not the same as refusing.
  return std::string(edited ? edited : "");
}

// Carries the caller's procedure and its data through the single pointer that the host's walk
// passes on. It lives on the stack of EnumDocScriptNames, which is enough because it is used only
// during the walk.
struct DocScriptWalk {
  DocScriptKeyProc visit;
  void* data;
};

// Hands the key's text to the caller's procedure, whose answer goes on to the host's walk.
bool DocScriptNameEnumProc(CosObj key, CosObj, void* data) {
  const auto& [visit, clientData] = *static_cast<DocScriptWalk*>(data);
  const CTZStr name(TZStrNewFromCosObjImpl(key));
  // The name is a temporary that ends with this statement, so a visitor that wants to keep it must
  // copy it.
  return visit(CQSText::Adopt(QSTextFromTZStr(name.get())).Utf8().c_str(), clientData);
}

}  // namespace

bool EnumDocScriptNames(const JSDocDialogProcs& record, DocScriptKeyProc visit, void* data) {
  PDNameTree tree{};
  // A document without a script tree has nothing to visit and still succeeds. A visitor that stops
  // the walk does not change the answer either.
  if (!PDDocGetJSTree(record.document, &tree)) return true;
  DocScriptWalk walk{visit, data};
  HostDocument_EnumNameTree(tree, DocScriptNameEnumProc, &walk);
  return true;
}

bool AddDocScript(const JSDocDialogProcs& record, const char* name) {
  const std::string skeleton = "function " + std::string(name) + "()\r{\r}";
  const std::optional<std::string> edited = Edited(skeleton);
  // The editor gives its lines back ended by LF.
  if (!edited || WithLineFeeds(*edited) == WithLineFeeds(skeleton)) return false;
  // A host error at any step, from making the action to storing it under its name, makes the
  // answer false.
  return CatchHostError([&] {
           const CosDoc objects = HostDocument_GetCosDocument(record.document);
           const PDAction action = TZPDActionNewJavaScript(objects, StoredText(*edited).get());
           ScriptsOf(record.document).Put(FromUtf8(name), HostDocument_ActionGetObject(action));
         }) == kNoError;
}

bool EditDocScript(const JSDocDialogProcs& record, const char* name) {
  bool written = false;
  CatchHostError([&] {
    const CosObj value = FindScript(record.document, name);
    // Leaves only the lambda; `written` is still false, so a missing name reports no change and
    // opens no editor.
    if (HostObjects_GetType(value) == CosType::kNull) return;
    const PDAction action = HostDocument_ActionFromObject(value);
    const std::string old = ScriptOf(action);
    const std::optional<std::string> edited = Edited(old);
    // Both sides are normalised because the stored script may use CR: "a\rb" that comes back as
    // "a\nb" is no edit.
    if (!edited || WithLineFeeds(*edited) == WithLineFeeds(old)) return;
    written = TZPDActionSetJavaScript(action, StoredText(*edited).get());
  });
  return written;
}

bool DeleteDocScript(const JSDocDialogProcs& record, const char* name) {
  CatchHostError([&] { ScriptsOf(record.document).Remove(FromUtf8(name)); });
  return true;
}

// A missing script, a host error and a script without text all give the empty string, so the
// result cannot tell them apart.
std::string DocScriptText(PDDoc document, const char* name) {
  std::string text;
  CatchHostError([&] {
    const CosObj value = FindScript(document, name);
    if (HostObjects_GetType(value) != CosType::kNull) {
      text = ScriptOf(HostDocument_ActionFromObject(value));
    }
  });
  return text;
}

bool EditDocScriptIfAsked(const JSDocDialogProcs& record, const char* name, bool asked) {
  return asked && EditDocScript(record, name);
}

JSDocDialogProcs DocScriptProcs(PDDoc document) {
  // The order must follow the fields of JSDocDialogProcs, since the values are matched by
  // position.
  return {EnumDocScriptNames, AddDocScript,         EditDocScript,
          DeleteDocScript,    EditDocScriptIfAsked, document};
}

void ShowDocScriptsDialogProc(void*) {
  if (!ActiveDocPermitsEditScripts()) return;
  const PDDoc doc = HostApplication_DocGetPDDoc(HostApplication_GetActiveDoc());
  // Passing false for `onlyOnce` forces the run, although the scripts have already been loaded.
  if (WDGDisplayJSDoc(DocScriptProcs(doc))) TZDocReInit(doc, false);
}

bool DebuggerOnProc(void*) { return IsDebuggerOn(); }
void ShowDebuggerProc(void*) { WDGDisplayJSDebugger(); }
