// Editing scripts through the dialogs, answered as a person without a display would answer them.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>

#include "core/text.h"
#include "foundation/atoms.h"
#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/lazy_atom.h"
#include "foundation/memory.h"
#include "foundation/str_class.h"
#include "foundation/unix/editor.h"
#include "plugin/scripts/doc_script_procs.h"
#include "plugin/scripts/edit_all.h"
#include "plugin/scripts/javascript_action.h"
#include "plugin/scripts/script_store.h"
#include "plugin/scripts/triggers.h"
#include "plugin/scripts/upcalls.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"
#include "tezra/host/shell.h"
#include "tezra/owned.h"
#include "tezra/tzhft.h"
#include "tezra/unicode.h"
#include "ui/dialogs/entry_list.h"
#include "ui/dialogs/script_text_item.h"
#include "ui/dialogs/select.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"
#include "ui/prefs/js_prefs.h"
#include "viewer/answers.h"
#include "viewer/menus.h"
#include "viewer/notifications.h"
#include "viewer/preferences_window.h"
#include "viewer/window.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// The doubled backslashes reach the PDF as \( and \), which a PDF literal string reads as plain
// parentheses. The parsed script is therefore console.println('closing'), the text that the tests
// compare with and search for.
constexpr char kCloseTrigger[] =
    "/AA << /WC << /S /JavaScript /JS (console.println\\('closing'\\)) >> >>";

// Prefs, open windows and queued answers live in the host, not in the fixture, so they would carry
// over from one test to the next. The destructor clears the shared state that most tests touch; a
// test that changes another pref or an environment variable has to put it back itself.
class Editing : public testing::Test {
 protected:
  Editing() { host::Broadcast<Notification::kAppDidInitialize>(); }
  ~Editing() override {
    // Members are destroyed after this body, so the windows are gone before folder_ and the a.pdf
    // in it are.
    host::CloseAllWindows();
    // An answer that a test left unused would otherwise be offered to the first dialog of the next
    // test. Some tests leave answers behind on purpose and rely on this loop.
    while (host::TakeAnswer()) {
    }
    // The tests of external editors and of the preferences panel turn this flag off. With it on,
    // scripts are edited in the built-in dialog, which the other tests expect.
    HostShell_SetPrefFlag("JSPrefs", "ChooseDialog", true);
  }

  // Sets window_ and catalog_ together; Trigger reads catalog_, so it needs a call of Open first.
  // The file name is fixed, so a test that wants a second document beside this one writes it under
  // another name.
  void Open(const PdfBuilder& pdf) {
    pdf.Write(folder_ / "a.pdf");
    window_ = host::OpenFileInWindow(folder_ / "a.pdf");
    catalog_ = HostObjects_GetRoot(HostDocument_GetCosDocument(window_->doc));
  }

  // Answers are taken from the front of one queue by whichever dialog asks next, so the order here
  // must follow the nesting of the dialogs. For example "Edit...", a script, "Cancel" presses a
  // button in the outer dialog, fills and accepts the editor, then cancels the outer dialog.
  static void Answer(std::initializer_list<std::string> answers) {
    for (const std::string& answer : answers) host::QueueAnswer(answer);
  }

  // The script of the trigger's first action.
  std::string Trigger(const char* key) const {
    // Acquires the trigger afresh on each call, so the result shows what the document holds now
    // and not what a dialog had in hand.
    const OwnedTrigger trigger(
        TZQVTriggerAcquire(catalog_, HostKernel_AtomFromString(key), "", true));
    // front() on an empty list would be undefined, so a trigger without actions gets a marker that
    // no test uses as a script.
    if (trigger->actions.empty()) return "(none)";
    // The string starts empty and is the output of the next call. It is a Unicode one, so script
    // text outside a single-byte encoding can be stored in it.
    const CTZStr text("", TZEncoding::kUnicode);
    TZPDActionGetJavaScript(trigger->actions.front(), text.get());
    return ToUtf8(TZStrUnits(text.get()));
  }

  // What the editor gives back for the text, and what the dialogs reported.
  static std::pair<std::string, std::string> Edit(const char* text, bool validate = true) {
    // Only one capture of stderr can be active at a time, so a caller must not hold its own
    // capture around this function. The capture ends before the result is built, and the report
    // covers just this one edit.
    testing::internal::CaptureStderr();
    char* edited = nullptr;
    const bool accepted = TZEditJavaScript(text, &edited, validate);
    const HostBlock<char> owned(edited);
    const std::string report = testing::internal::GetCapturedStderr();
    // The string is built from the returned pointer whether the edit was accepted or not, so
    // TZEditJavaScript has to set it in both cases. A cancelled edit gives an empty text and the
    // result "refused: ".
    return {(accepted ? "accepted: " : "refused: ") + std::string(edited), report};
  }

  TempFolder folder_;
  QVDoc window_ = nullptr;
  CosObj catalog_{};
};

TEST_F(Editing, SyntaxErrorsSendTheUserBackToTheirLineUntilFixed) {
  // Both answers go to the same editor: the first has an unclosed parenthesis on its second line,
  // so its OK leaves the editor open, and the second answer replaces the text.
  Answer({"var a = 1;\nvar b = (;", "var a = 1;\nvar b = 2;"});
  const auto [result, report] = Edit("var a = 1;");
  EXPECT_EQ(result, "accepted: var a = 1;\nvar b = 2;");
  // The first OK is refused with the engine's message, and the whole second line is selected.
  EXPECT_THAT(report, HasSubstr("-> OK (open: SyntaxError"));
  // "var b = (;" has 10 characters, so a selection of the whole line ends at column 11, one past
  // the last of them.
  EXPECT_THAT(report, HasSubstr(" at line 2: Ln 2, Col 11)"));

  // Cancel refuses the edit even though the text it started from is valid, and the old text is not
  // handed back.
  Answer({"Cancel"});
  EXPECT_EQ(Edit("var a = 1;").first, "refused: ");
  Answer({"var x = (;"});
  // With validation off, the kind of text that was sent back above is accepted at the first OK.
  EXPECT_EQ(Edit("var a = 1;", false).first, "accepted: var x = (;");
}

TEST_F(Editing, ExternalEditorGetsEveryPathAsItIs) {
  // The editor logs its arguments and appends a line to the file.
  const std::string folder = folder_ / "my \"editor\" folder";
  // The folder name holds spaces and double quotes and the program name a space, so the command
  // works only if the editor's own path is quoted and its inner quotes are escaped.
  mkdir(folder.c_str(), 0700);
  const std::string editor = folder + "/edit it.sh";
  // The script receives the line argument as $1 and the file as $2. It logs both with a bar
  // between them, then appends a newline and one statement to the file, which shows that the
  // edited file is read back.
  std::ofstream(editor) << "#!/bin/sh\nprintf '%s|%s\\n' \"$1\" \"$2\" >> \"$LOG\"\n"
                           "printf '\\nvar added = 1;' >> \"$2\"\n";
  chmod(editor.c_str(), 0700);
  const std::string log = folder_ / "log";
  // The editor is a child process and inherits the environment, so LOG must be set before the
  // first edit.
  setenv("LOG", log.c_str(), 1);
  HostShell_SetPrefFlag("JSPrefs", "ChooseDialog", false);
  // The template adds " +%n %f" to the quoted program, so the line number arrives as one argument,
  // such as +7, and the path as the next one.
  HostShell_SetPrefString("JSPrefs", "EditorPath", (EditorCommandFor(editor) + " +%n %f").c_str());

  // The é has to survive being written to the file and read back, and the result ends with the
  // line that the editor script appended.
  EXPECT_EQ(Edit("var é = 1;").first, "accepted: var é = 1;\nvar added = 1;");
  // The name holds quotes, a $(...) and backquotes, all of which a shell would act on if the path
  // were pasted into the command text. Passed as an argument, it reaches the editor unchanged.
  const std::string strange = folder_ / "a \"b\" $(touch pwned) `c`.js";
  std::ofstream(strange) << "x";
  EXPECT_TRUE(mdOpenEditor(strange.c_str(), 7));
  EXPECT_THAT(ReadFile(log), HasSubstr("+7|" + strange + "\n"));
  // Had the shell expanded the name, touch would have made this file in the working directory of
  // the command. That could be the test's own directory or the folder of the script, so both are
  // looked at.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "pwned"));
  unsetenv("LOG");
}

TEST_F(Editing, EditorCommandsKeepTheirTemplateAndRefuseShellCharacters) {
  // One template with the line it is expanded for. The command and the verdict are checked
  // separately, because a refused template still yields its expanded command.
  struct Case {
    const char* editorTemplate;
    int32_t line;
    const char* command;
    bool safe;
  };
  const Case cases[] = {
      {"editor +%n %f", 12, "editor +12 \"$1\"", true},
      {"editor [+%n] %f", 0, "editor  \"$1\"", true},
      {"editor [+%n] \"%f\"", 3, "editor +3 \"$1\"", true},
      {"editor", 0, "editor \"$1\"", true},
      {"editor 100%", 0, "editor 100 \"$1\"", true},
      {"editor [+%n", 0, "editor  \"$1\"", true},
      {"editor %f; rm -rf ~", 0, "editor \"$1\"; rm -rf ~", false},
      {"editor $(evil) %f", 0, "editor $(evil) \"$1\"", false},
      // A backslash that a backslash escapes does not escape the quote after it.
      {"\"x\\\\\" %f", 0, "\"x\\\\\" \"$1\"", true},
      {"\"x\\\\\\\" %f\"", 0, "\"x\\\\\\\" $1\"", true},
      {"x\\\" \"%f\"", 0, "x\\\" \"$1\"", true},
  };
  for (const Case& c : cases) {
    bool safe = false;
    // The verdict comes back through the last argument, which is reset for each row so that an
    // earlier result cannot stand in for a later one.
    const auto command = EditorCommand(FromUtf8(c.editorTemplate), c.line, safe);
    EXPECT_EQ(command.value_or("(none)"), c.command) << c.editorTemplate;
    EXPECT_EQ(safe, c.safe) << c.editorTemplate;
  }
  // Each of the characters that the shell gives a meaning is refused, as is text that is not UTF-8.
  for (const char refused : std::string_view(";`$><|'{}*?&")) {
    // The character sits between two letters, so it is refused for itself and not for its place at
    // an end of the command.
    EXPECT_FALSE(mdIsCommandLineSafe(std::string("editor a") + refused + "b")) << refused;
  }
  // The byte FF occurs in no UTF-8 text, so this stands for any command that cannot be decoded.
  EXPECT_FALSE(mdIsCommandLineSafe("editor \xFF"));
  EXPECT_TRUE(mdIsCommandLineSafe("\"/my tools/editor\" -f +3 \"%f\""));
  // The template depends on the program's file name: gvim gets -f and an optional line, XEmacs21
  // the optional line alone, and nano nothing, so its plain path stays unquoted.
  EXPECT_EQ(EditorCommandFor("/usr/bin/gvim"), "\"/usr/bin/gvim\" -f [+%n] \"%f\"");
  EXPECT_EQ(EditorCommandFor("/opt/XEmacs21"), "\"/opt/XEmacs21\" [+%n] \"%f\"");
  EXPECT_EQ(EditorCommandFor("/usr/bin/nano"), "/usr/bin/nano");
  // This path needs quoting, so its own quotes get a backslash. The percent sign is doubled
  // because a single one introduces a placeholder such as %f in a template.
  EXPECT_EQ(EditorCommandFor("/my \"tools\"/50%/nano"), "\"/my \\\"tools\\\"/50%%/nano\"");
}

TEST_F(Editing, DocumentActionsWriteOnOkAndNothingOnCancel) {
  Open(PdfBuilder().Catalog(kCloseTrigger));
  const QVMenuItem item = host::FindMenuItem("Tezra:DocActions");
  ASSERT_NE(item, nullptr);

  // The editor is accepted with the new script, but the outer dialog is cancelled. The document
  // must still hold the old script, so the dialog may not write as soon as the editor closes.
  Answer({"Edit...", "console.println('edited')", "Cancel"});
  HostApplication_ExecuteMenuItem(item);
  EXPECT_EQ(Trigger("WC"), "console.println('closing')");
  EXPECT_EQ(Trigger("WS"), "(none)");

  // The same steps with OK at the end write the script. The WS trigger was never touched and must
  // not gain an empty action on the way.
  Answer({"Edit...", "console.println('edited')", "OK"});
  HostApplication_ExecuteMenuItem(item);
  EXPECT_EQ(Trigger("WC"), "console.println('edited')");
  EXPECT_EQ(Trigger("WS"), "(none)");

  // Emptying the script removes the action; a Cancel in the editor changes nothing.
  Answer({"Edit...", "", "Edit...", "Cancel", "OK"});
  // The first "Edit..." empties the script and the second is cancelled, so the emptied state is
  // what OK writes. The trigger then has no actions left, which Trigger reports as "(none)".
  HostApplication_ExecuteMenuItem(item);
  EXPECT_EQ(Trigger("WC"), "(none)");
}

TEST_F(Editing, DocumentActionsOfferNoEditorForATriggerOfAnotherKind) {
  // The close trigger holds a link to an address instead of a script, so there is no JavaScript
  // for an editor to show.
  Open(PdfBuilder().Catalog("/AA << /WC << /S /URI /URI (http://a.test/) >> >>"));
  Answer({"Edit...", "console.println('edited')", "OK"});
  testing::internal::CaptureStderr();
  HostApplication_ExecuteMenuItem(host::FindMenuItem("Tezra:DocActions"));
  // The editor's title would appear in the report had it opened. Answers that stay unused here are
  // drained by the fixture.
  EXPECT_THAT(testing::internal::GetCapturedStderr(), Not(HasSubstr("JavaScript Editor")));
  const OwnedTrigger trigger(
      TZQVTriggerAcquire(catalog_, HostKernel_AtomFromString("WC"), "", true));
  // OK in the dialog must leave the foreign action in place, neither replaced by a script nor
  // removed. ASSERT is used because front() on the next line needs an element.
  ASSERT_EQ(trigger->actions.size(), 1u);
  EXPECT_EQ(HostKernel_AtomToString(HostDocument_ActionGetSubtype(trigger->actions.front())),
            std::string("URI"));
}

TEST_F(Editing, ActionsEditedTogetherShareTheirScriptOrStartEmpty) {
  Open(PdfBuilder());
  const PDDoc doc = window_->doc;
  // Makes one new JavaScript action per code. The actions are not attached to anything in the
  // document; the edit procedure gets them directly as an array.
  const auto scripts = [&](std::initializer_list<const char*> codes) {
    std::vector<PDAction> actions;
    for (const char* code : codes) {
      actions.push_back(HostDocument_ActionNew(doc, JavaScript_K));
      EXPECT_TRUE(
          TZPDActionSetJavaScript(actions.back(), CTZStr(code, TZEncoding::kPlatform).get()));
    }
    return actions;
  };
  const auto scriptOf = [](PDAction action) {
    const CTZStr text("", TZEncoding::kUnicode);
    EXPECT_TRUE(TZPDActionGetJavaScript(action, text.get()));
    return ToUtf8(TZStrUnits(text.get()));
  };
  // The procedure is looked up through the host's registered handler for JavaScript actions, so
  // the test enters by the path the host itself offers.
  const auto edit =
      HostApplication_GetActionHandlerProcs(HostApplication_GetActionHandler(JavaScript_K))->edit;
  ASSERT_NE(edit, nullptr);

  const auto same = scripts({"a()", "a()"});
  Answer({"Cancel"});
  // Cancel returns false and leaves the shared script as it was. The OK below returns true and
  // writes one text to both actions, hence "b()b()".
  EXPECT_FALSE(edit(nullptr, window_, same.data(), same.size()));
  EXPECT_EQ(scriptOf(same[1]), "a()");
  Answer({"b()"});
  EXPECT_TRUE(edit(nullptr, window_, same.data(), same.size()));
  EXPECT_EQ(scriptOf(same[0]) + scriptOf(same[1]), "b()b()");

  // Scripts that differ are shown as nothing, and an accepted empty text changes none of them.
  const auto differing = scripts({"a()", "c()"});
  testing::internal::CaptureStderr();
  Answer({"OK"});
  // The editor opens empty and OK accepts it as it is. The call returns true although it writes
  // nothing, so its result tells that the edit was accepted, not that something changed.
  EXPECT_TRUE(edit(nullptr, window_, differing.data(), differing.size()));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(scriptOf(differing[0]) + scriptOf(differing[1]), "a()c()");
}

TEST_F(Editing, EditAllWritesBackOnlyWhatChanged) {
  // The last script contains the closing tag of the edit-all format itself. Its block could not be
  // told apart from its end when read back, so EditAllText leaves it out.
  Open(PdfBuilder()
           .Script("init", "var a = 1;\n")
           .Script("none", "")
           .Script("tagged", "// </QORV_script>\nvar t = 1;")
           .Catalog(kCloseTrigger));
  const std::u16string text = EditAllText(window_);
  const std::string shown = ToUtf8(text);
  EXPECT_THAT(shown, HasSubstr("//<Document-Level>\n//<QORV_source>init</QORV_source>\n"
                               "//<QORV_script>\n/*********** belongs to: Document-Level:init "
                               "***********/\nvar a = 1;\n//</QORV_script>\n//</Document-Level>"));
  // A script without text still gets its block, with the closing tag right after the heading line.
  EXPECT_THAT(shown, HasSubstr("Document-Level:none ***********/\n//</QORV_script>\n"));
  EXPECT_THAT(shown, HasSubstr("//<QORV_source>Document Will Close</QORV_source>"));
  EXPECT_THAT(shown, Not(HasSubstr("tagged")));

  // Reading back the unedited text succeeds and yields the same text again. The newline at the end
  // of "init" is neither lost nor doubled by the lines of the block around it.
  EXPECT_TRUE(EditAllReadAllScripts(window_, text));
  EXPECT_EQ(EditAllText(window_), text);
  EXPECT_EQ(DocScriptText(window_->doc, "init"), "var a = 1;\n");

  std::string changed = shown;
  // The number passed to replace is the length of the searched text: 10 for "var a = 1;", and 9
  // for 'closing' with its quotes on the next line.
  changed.replace(changed.find("var a = 1;"), 10, "var a = 2;");
  changed.replace(changed.find("'closing'"), 9, "'bye'");
  EXPECT_TRUE(EditAllReadAllScripts(window_, FromUtf8(changed)));
  EXPECT_THAT(ToUtf8(EditAllText(window_)), HasSubstr("var a = 2;\n//</QORV_script>"));
  EXPECT_EQ(DocScriptText(window_->doc, "none"), "");
  EXPECT_EQ(Trigger("WC"), "console.println('bye')");

  // A block whose name changed keeps its script, and the user is told.
  std::string renamed = changed;
  renamed.replace(renamed.find(">init<"), 6, ">other<");
  // The script changes along with the name, so writing the block by its position would leave "var
  // a = 3;" in the document. The 2 found at the end proves that the block was skipped.
  renamed.replace(renamed.find("var a = 2;"), 10, "var a = 3;");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(EditAllReadAllScripts(window_, FromUtf8(renamed)));
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("XML tags may have been edited"));
  EXPECT_THAT(ToUtf8(EditAllText(window_)), HasSubstr("var a = 2;"));
}

TEST_F(Editing, EditAllRunsTheDocumentLevelScriptsAgainAfterAnyEdit) {
  Open(PdfBuilder().Script("init", "console.println('init ran')").Catalog(kCloseTrigger));
  std::string text = ToUtf8(EditAllText(window_));
  // The edit touches just the close action and leaves "init" alone, yet "init" runs again when the
  // text is read back.
  text.replace(text.find("'closing'"), 9, "'bye'");
  // Capturing starts after the document was opened, so an output of "init" from that time is not
  // counted. One line means that it ran exactly once.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(EditAllReadAllScripts(window_, FromUtf8(text)));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "init ran\n");
  EXPECT_EQ(Trigger("WC"), "console.println('bye')");
}

TEST_F(Editing, StoreFilesTheNewestConsoleScriptAndForgetsClosedDocuments) {
  Open(PdfBuilder().Script("init", "var a = 1;").Catalog(kCloseTrigger));
  CScriptStore store;
  // The callback ignores the records; the walk is wanted for what it files in the store. Labels
  // begin with the kind of script, followed by a colon and its place.
  store.enumScripts(window_, [](const CScriptRecord&) {});
  EXPECT_EQ(store.getType(u"Document-Level:init"), ScriptType::kDocumentLevel);
  EXPECT_TRUE(store.hasPDAction(u"Document-Actions:Document Will Close"));
  EXPECT_EQ(store.getQVDoc(u"Document-Level:init"), window_);
  const PDAction action = store.getAction(u"Document-Level:init");
  EXPECT_EQ(store.getLabel(action).value_or(u"none"), u"Document-Level:init");
  // The script is written by its action and read back by its label, so both lookups must lead to
  // the same record.
  EXPECT_TRUE(store.setScript(action, CQSText(std::u16string_view(u"var a = 5;"))));
  EXPECT_EQ(store.getScript(u"Document-Level:init")->Utf8(), "var a = 5;");
  EXPECT_FALSE(store.hasPDAction(u"Document-Level:other"));

  // These calls do not name the store, yet it sees their result, so console input is shared with a
  // store that already exists. The second input replaces the first under the same label, leaving a
  // single console record.
  StoreConsoleInput(u"first()");
  StoreConsoleInput(u"second()");
  EXPECT_EQ(store.getScript(u"Console:Exec")->Utf8(), "second()");
  EXPECT_EQ(std::ranges::count(store.records(), ScriptType::kConsole, &CScriptRecord::type), 1);

  // The store outlives the window here. Records of the document must go with it, because their
  // actions and window would no longer be valid, while the console record belongs to no document
  // and stays.
  host::CloseAllWindows();
  EXPECT_EQ(store.getType(u"Document-Level:init"), ScriptType::kNone);
  EXPECT_EQ(store.getType(u"Console:Exec"), ScriptType::kConsole);
}

// Another plug-in's source of scripts. On each walk it delivers one script with an action and one
// without, whose label has no kind. It lives as long as the registration does.
struct Source {
  PDAction action{};
  int step = 0;
  int asked = 0;
  std::string edited;

  // Called again and again until it returns false, so one complete walk makes three calls: two
  // deliveries and the end. Those calls are what "asked" counts.
  static QSBool Next(const char** script, const char** label, CosObj* action, PDDoc, void* data) {
    auto& source = *static_cast<Source*>(data);
    ++source.asked;
    switch (source.step++) {
      case 0:
        *script = "shown()";
        *label = "Forms:Calculate:total";
        *action = source.action;
        return true;
      // The script is big-endian UTF-16 with a byte order mark: FE FF, then 00 68 and 00 69, which
      // read "hi", then a two-byte zero. It has zero bytes inside, so a reader that stops at the
      // first one would lose it. No action is set.
      case 1:
        *script = "\xFE\xFF\x00h\x00i\x00\x00";
        *label = "Plain";
        return true;
      default:
        // Going back to step 0 lets the next walk deliver the same scripts again.
        source.step = 0;
        return false;
    }
  }
  // The setter receives no data pointer, unlike Next, so it has to reach its source through the
  // static one.
  static void Set(const char* script, const char* label, PDDoc, QVDoc) {
    Forms().edited = std::string(label) + " = " + script;
  }
  // A registration keeps the address of its source and outlasts the test, so the source is a
  // static object and not a local one.
  static Source& Forms() {
    static Source source;
    return source;
  }
};

TEST_F(Editing, StoreFilesBookmarksLinksAndTheSourcesOfOtherPlugIns) {
  PdfBuilder pdf(2);
  // Page indexes start at 0 while labels count from 1, so index 1 becomes "Page2". The script is
  // the second action of the link, after the address, which makes it "Action2"; the address gets
  // no record of its own, but it still takes up a number.
  pdf.Page(1,
           "/Annots [<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /A << /S /URI /URI "
           "(http://a.example/) /Next " +
               JavaScriptAction("link()") + " >> >>]");
  Open(pdf);
  const PDDoc doc = window_->doc;
  const auto scriptAction = [&](const char* code) {
    const PDAction action = HostDocument_ActionNew(doc, JavaScript_K);
    EXPECT_TRUE(TZPDActionSetJavaScript(action, CTZStr(code, TZEncoding::kPlatform).get()));
    return action;
  };
  // B is a child of A and both carry a script, so the labels must show the whole path:
  // "Bookmark:A:Action1" and "Bookmark:A:B:Action1".
  const PDBookmark top =
      HostDocument_BookmarkAddNewChild(HostDocument_GetBookmarkRoot(doc), "A", 1);
  HostDocument_BookmarkSetAction(HostDocument_BookmarkAddNewChild(top, "B", 1),
                                 scriptAction("inner()"));
  HostDocument_BookmarkSetAction(top, scriptAction("outer()"));

  // The table is fetched from the kernel by name and version, the way another plug-in gets at
  // these functions without linking to them.
  const auto& tz = *static_cast<const TZHFTTable*>(
      HostKernel_GetTable(HostKernel_AtomFromString(kTZHFTName), kTZHFTVersion));
  Source& source = Source::Forms();
  source.action = scriptAction("shown()");
  // The source is static but its action belongs to this document. This resets it when the test
  // body ends, before the fixture closes the window, also if an ASSERT returns early.
  const OnExit forget([&] { source.action = PDAction(); });
  static Source debugger;
  ASSERT_TRUE(tz.TZRegisterEditAllJavaScripts(Source::Next, Source::Set, "Forms", &source));
  // This source has no setter and is registered as "FEAT", the kind that storeAllFEATScripts
  // handles. It is static for the same reason as the one above.
  ASSERT_TRUE(tz.TZRegisterEditAllJavaScripts(Source::Next, nullptr, "FEAT", &debugger));

  CScriptStore store;
  // With the debugger off, its source delivers nothing and is dropped all the same.
  store.storeAllFEATScripts();
  EXPECT_EQ(debugger.asked, 0);
  store.enumScripts(window_, [](const CScriptRecord&) {});
  // The walk of the window does not ask the source either, since the call above already dropped
  // it.
  EXPECT_EQ(debugger.asked, 0);
  EXPECT_EQ(store.getScript(u"Bookmark:A:Action1")->Utf8(), "outer()");
  EXPECT_EQ(store.getScript(u"Bookmark:A:B:Action1")->Utf8(), "inner()");
  EXPECT_EQ(store.getScript(u"Link:Page2:Annot1:Action2")->Utf8(), "link()");
  EXPECT_EQ(store.getType(u"Link:Page2:Annot1:Action1"), ScriptType::kNone);
  EXPECT_EQ(store.getType(u"Forms:Calculate:total"), ScriptType::kExternal);
  // A label without a colon gets itself as its kind, so "Plain" is filed as "Plain:Plain".
  EXPECT_EQ(store.getScript(u"Plain:Plain")->Utf8(), "hi");
  EXPECT_EQ(store.getQVDoc(u"Plain:Plain"), window_);

  // The edit-all text offers the source's script that has an action, and hands it back to the
  // source's setter.
  std::string text = ToUtf8(EditAllText(window_));
  // The tag shows the label without its first part, "Forms:". The setter still gets the full
  // label, as the check of source.edited shows.
  EXPECT_THAT(text, HasSubstr("//<QORV_source>Calculate:total</QORV_source>"));
  EXPECT_THAT(text, Not(HasSubstr(">Plain<")));
  text.replace(text.find("shown()"), 7, "edited()");
  EXPECT_TRUE(EditAllReadAllScripts(window_, FromUtf8(text)));
  EXPECT_EQ(source.edited, "Forms:Calculate:total = edited()");

  // With the debugger on, the sources deliver once more, for no document, and the debugger's is
  // then dropped.
  store.clear(ScriptType::kExternal);
  // The earlier debugger source was dropped, so a new one is registered. Its count starts at 0,
  // which makes the total below easy to read.
  static Source delivering;
  ASSERT_TRUE(tz.TZRegisterEditAllJavaScripts(Source::Next, nullptr, "FEAT", &delivering));
  HostShell_SetPrefFlag("JSPrefs", "EnableDebugger", true);
  store.storeAllFEATScripts();
  store.storeAllFEATScripts();
  HostShell_SetPrefFlag("JSPrefs", "EnableDebugger", false);
  // Three calls are one full walk: two scripts and the final false. A source that survived the
  // first storeAllFEATScripts would have been asked again by the second, giving 6.
  EXPECT_EQ(delivering.asked, 3);
  EXPECT_EQ(store.getType(u"Plain:Plain"), ScriptType::kExternal);
  EXPECT_EQ(store.getQVDoc(u"Plain:Plain"), nullptr);
  // Records of no document would outlive this one's actions.
  store.clear(ScriptType::kExternal);
}

TEST_F(Editing, StoreVisitsALoopedOutlineOnce) {
  PdfBuilder pdf(1);
  const std::string action = pdf.AddObject(JavaScriptAction("loop()"));
  // The one bookmark is its own parent, first child, last child and next sibling. A walk that
  // follows these links without noting what it has visited would never end, or would file the same
  // script repeatedly.
  const std::string loop = pdf.AddObject("<< /Title (L) /Parent @self /First @self /Next @self " +
                                         std::string("/Last @self /A ") + action + " >>");
  pdf.Catalog("/Outlines << /First " + loop + " /Last " + loop + " >>");
  Open(pdf);
  CScriptStore store;
  store.enumScripts(window_, [](const CScriptRecord&) {});
  EXPECT_EQ(std::ranges::count(store.records(), ScriptType::kBookmark, &CScriptRecord::type), 1);
  EXPECT_EQ(store.getScript(u"Bookmark:L:Action1")->Utf8(), "loop()");
}

TEST_F(Editing, StoreAsksBeforeScanningTheLinksAndPagesOfALongDocument) {
  const std::string pageScript = "/AA << /O " + JavaScriptAction("opened()") + " >>";
  PdfBuilder pdf(1001);
  // Index 1000 is the last of the 1001 pages, so its script is found only by a scan that runs to
  // the end.
  pdf.Page(1000, pageScript);
  Open(pdf);
  CScriptStore store;
  Answer({"No"});
  testing::internal::CaptureStderr();
  store.enumScripts(window_, [](const CScriptRecord&) {});
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("continue scanning for Page"));
  EXPECT_EQ(store.getType(u"Page-Actions:Page1001:Page Open:Action1"), ScriptType::kNone);
  Answer({"Yes"});
  // The second walk asks again, so the refusal held for one walk and was not remembered by the
  // store.
  store.enumScripts(window_, [](const CScriptRecord&) {});
  EXPECT_EQ(store.getType(u"Page-Actions:Page1001:Page Open:Action1"), ScriptType::kPageActions);
}

TEST_F(Editing, StoreScansAThousandPagesWithoutAsking) {
  // One page fewer than in the test before, which fixes the limit: 1000 pages are scanned without
  // a question and 1001 are not.
  PdfBuilder pdf(1000);
  pdf.Page(999, "/AA << /O " + JavaScriptAction("opened()") + " >>");
  Open(pdf);
  CScriptStore store;
  // Queued in case a question does come: it would then be declined and the page script would be
  // missing. As none comes, the answer stays unused.
  Answer({"No"});
  testing::internal::CaptureStderr();
  store.enumScripts(window_, [](const CScriptRecord&) {});
  EXPECT_THAT(testing::internal::GetCapturedStderr(), Not(HasSubstr("continue scanning")));
  EXPECT_EQ(store.getType(u"Page-Actions:Page1000:Page Open:Action1"), ScriptType::kPageActions);
}

// A source of numbered scripts whose user presses Ctrl-C as it delivers one of them.
struct InterruptedSource {
  int interruptAt = 0;
  int delivered = 0;
  // Next hands out a pointer into this string, so it must live in the source and not in the
  // function, where it would be gone on return.
  std::string label;

  static QSBool Next(const char** script, const char** label, CosObj*, PDDoc, void* data) {
    auto& source = *static_cast<InterruptedSource*>(data);
    // Ends the source after three scripts. Unlike Source it does not start over, so a later walk
    // would get nothing from it.
    if (source.delivered == 3) return false;
    // The signal arrives in the middle of a delivery, and the function still goes on to return
    // that script. With interruptAt at 0 the comparison never holds, because the count is raised
    // to 1 before it is compared.
    if (++source.delivered == source.interruptAt) std::raise(SIGINT);
    source.label = "Forms:script" + std::to_string(source.delivered);
    *script = "1";
    *label = source.label.c_str();
    return true;
  }
};

TEST_F(Editing, StoreStopsWhenTheUserCancelsAndKeepsWhatItFiled) {
  Open(PdfBuilder(2)
           .Script("init", "var a = 1;")
           .Page(1, "/AA << /O " + JavaScriptAction("opened()") + " >>"));
  // The first source interrupts at its second script and the second one never does. Both are
  // static because the registrations keep their addresses.
  static InterruptedSource first{.interruptAt = 2}, second;
  ASSERT_TRUE(TZRegisterEditAllJavaScripts(InterruptedSource::Next, nullptr, "Forms", &first));
  ASSERT_TRUE(TZRegisterEditAllJavaScripts(InterruptedSource::Next, nullptr, "More", &second));
  // As in a terminal, whatever the test was started from.
  std::signal(SIGINT, SIG_DFL);
  {
    CScriptStore store;
    // False tells the caller that the walk was cut short. What was filed before stays, including
    // "Forms:script2", during whose delivery the interrupt came; the third script is not asked
    // for, nor is the second source.
    EXPECT_FALSE(store.storePDFScripts(window_));
    for (const char16_t* label : {u"Document-Level:init", u"Page-Actions:Page2:Page Open:Action1",
                                  u"Forms:script1", u"Forms:script2"}) {
      EXPECT_NE(store.getType(label), ScriptType::kNone) << ToUtf8(label);
    }
    EXPECT_EQ(store.getType(u"Forms:script3"), ScriptType::kNone);
    EXPECT_EQ(second.delivered, 0);
  }
  // Once the work is over, an interrupt ends the program again.
  struct sigaction interrupt {};
  // With no new action given, sigaction just reports the current one. The store is already
  // destroyed here, so its handling of the interrupt must have been undone by now.
  sigaction(SIGINT, nullptr, &interrupt);
  EXPECT_EQ(interrupt.sa_handler, SIG_DFL);
}

TEST_F(Editing, EntryListShowsTheAddressEncodedAndLeavesOtherAnswersQueued) {
  Open(PdfBuilder());
  // The list has no such button, so it closes with OK and must leave this answer for a later
  // dialog.
  Answer({"Yes"});
  testing::internal::CaptureStderr();
  ShowEntryList(window_->doc, {"http://a.test"}, "http://b.test/x y");
  // The space in the address is shown as %20, so the report can be matched as one unbroken
  // address.
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(": http://b.test/x%20y -> OK\n"));
  EXPECT_EQ(host::TakeAnswer().value_or(""), "Yes");
}

TEST_F(Editing, PopUpsFindTheirEntriesAndTheSizeFieldKeepsItsRange) {
  const WDGDialog dialog = getWDGUITConversionSuite()->CreateDialog(
      HostSuites_GetPluginRef(gExtensionID), "wdgJSPrefs", 5700, 0, nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  const WDGItem font = getWDGDialog()->GetItem(dialog, WDGCode("font"));
  const WDGItem size = getWDGDialog()->GetItem(dialog, WDGCode("fsiz"));
  EXPECT_EQ(WDGUtils::GetItemListKind(font), WDGUtils::ListKind::kPopup);
  EXPECT_EQ(WDGUtils::GetItemListKind(size), WDGUtils::ListKind::kTextEditPopup);

  for (const char* name : {"Serif Mono", "DejaVu Sans Mono"}) {
    WDGUtils::AddStringToItemList(font, CQSText::FromUtf8(name).get(), false, 1);
  }
  // The text starts with a marker because a pop-up without a selection leaves the target alone. An
  // empty start could not show the difference between untouched and cleared.
  CQSText chosen = CQSText::FromUtf8("(unchanged)");
  WDGUtils::GetTextOfSelectedEntry(font, chosen);
  EXPECT_EQ(chosen.Utf8(), "(unchanged)");
  // Entries are found without regard to case, but the text read back is the entry's own spelling.
  EXPECT_TRUE(WDGUtils::SetSelectedEntryByText(font, CQSText::FromUtf8("dejavu sans MONO").get()));
  EXPECT_EQ(WDGUtils::GetIndexOfSelectedEntry(font), 1);
  WDGUtils::GetTextOfSelectedEntry(font, chosen);
  EXPECT_EQ(chosen.Utf8(), "DejaVu Sans Mono");
  // A name that is not in the list returns false and keeps the former selection, so index 1 is
  // still chosen.
  EXPECT_FALSE(WDGUtils::SetSelectedEntryByText(font, CQSText::FromUtf8("Courier").get()));
  EXPECT_EQ(WDGUtils::GetIndexOfSelectedEntry(font), 1);

  // A typed size is read as a whole number within the range; without a chosen entry the field's
  // text is the selection.
  getWDGItem()->SetIntRange(size, 4, 144);
  // The value is taken from the leading digits, then brought into the range 4 to 144. "500pt"
  // reads as 500 and becomes 144, "2" becomes 4, an empty field gives the lower end, and "12.7"
  // stops at the point and gives 12.
  const struct {
    const char16_t* typed;
    int32_t value;
  } cases[] = {{u"11", 11}, {u"2", 4}, {u"500pt", 144}, {u"", 4}, {u"12.7", 12}};
  for (const auto& c : cases) {
    getWDGItem()->SetTextW(size, c.typed);
    EXPECT_EQ(getWDGItem()->GetIntValue(size), c.value) << ToUtf8(c.typed);
  }
  // Reading the value did not rewrite the field: the last typed text is still "12.7" although its
  // value is 12.
  WDGUtils::GetTextOfSelectedEntry(size, chosen);
  EXPECT_EQ(chosen.Utf8(), "12.7");
  // The true argument selects the new entry, so the value now comes from it and no longer from the
  // typed text.
  WDGUtils::AddStringToItemList(size, CQSText::FromUtf8("18").get(), true, 1);
  EXPECT_EQ(getWDGItem()->GetIntValue(size), 18);
  getWDGDialog()->Destroy(dialog);
}

TEST_F(Editing, ListsSortInsertedEntriesAndItemsFitTheirText) {
  const WDGDialog dialog = getWDGUITConversionSuite()->CreateDialog(
      HostSuites_GetPluginRef(gExtensionID), "wdgJSPrefs", 5700, 0, nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  const WDGItem list = getWDGDialog()->GetItem(dialog, WDGCode("font"));
  for (const char* text : {"b", "A", "c", "a"}) {
    // Inserting sorts: "b", "A", "c", "a" end up as A, a, b, c. The null text inserted afterwards
    // becomes an empty entry at the front.
    WDGUtils::InsertStringToItemList(list, CQSText::FromUtf8(text).get(), false, 1);
  }
  WDGUtils::InsertStringToItemList(list, nullptr, false, 1);
  // Adding, unlike inserting, puts the entry at the end, so "0" comes last even though it would
  // sort before the letters.
  WDGUtils::AddStringToItemList(list, std::u16string_view(u"0"), false, 1);
  std::string order;
  for (int32_t i = 0; i < getWDGList()->CountEntries(list); ++i) {
    WDGUtils::SetSelectedEntryByIndex(list, i);
    CQSText text;
    WDGUtils::GetTextOfSelectedEntry(list, text);
    // The bar after each entry makes the empty one visible: the expected text begins with a bar
    // because the first entry is empty.
    order += text.Utf8() + '|';
  }
  EXPECT_EQ(order, "|A|a|b|c|0|");
  WDGUtils::RemoveAllEntries(list);
  EXPECT_EQ(getWDGList()->CountEntries(list), 0);

  const WDGItem label = getWDGDialog()->GetItem(dialog, WDGCode("fntl"));
  const WDGRect before = getWDGItem()->GetBoundsRect(label);
  const CQSText lines = CQSText::FromUtf8("one\ntwo\nthree");
  // Fitting keeps the top and the width and moves the bottom, so the expected height is that of
  // the text wrapped at the old width.
  WDGUtils::ResizeItemToFitText(label, lines.get());
  const WDGRect fitted = getWDGItem()->GetBoundsRect(label);
  EXPECT_EQ(fitted.top, before.top);
  EXPECT_EQ(fitted.bottom - fitted.top,
            getWDGItem()->MeasureTextHeight(label, u"one\ntwo\nthree", before.right - before.left));
  // Without a text the height shrinks to zero, which puts the bottom on the top edge.
  WDGUtils::ResizeItemToFitText(label, QSConstText{});
  EXPECT_EQ(getWDGItem()->GetBoundsRect(label).bottom, before.top);
  // The record forms read as the text forms.
  const CTZStr twoLines(TZStrNewFromQSText(CQSText::FromUtf8("one\ntwo").get()));
  WDGUtils::ResizeItemToFitText(label, twoLines.get());
  EXPECT_EQ(getWDGItem()->GetBoundsRect(label).bottom - before.top,
            getWDGItem()->MeasureTextHeight(label, u"one\ntwo", before.right - before.left));
  // The list was emptied above, so this is its sole entry. Its line break is kept as part of the
  // entry's text.
  const WDGEntry added = WDGUtils::AddStringToItemList(list, twoLines.get(), false, 7);
  EXPECT_EQ(getWDGList()->CountEntries(list), 1);
  EXPECT_EQ(WDGUtils::GetQSText(added).Utf8(), "one\ntwo");

  const WDGItem field = getWDGDialog()->GetItem(dialog, WDGCode("edit"));
  const CTZStr typed(TZStrNewFromQSText(CQSText::FromUtf8("é ok").get()));
  WDGUtils::SetTZStrText(field, typed.get());
  const CTZStr read(WDGUtils::GetTZStrText(field));
  EXPECT_EQ(CQSText::Adopt(QSTextFromTZStr(read.get())).Utf8(), "é ok");
  getWDGDialog()->Destroy(dialog);
}

TEST_F(Editing, PreferencesKeepTheEditorFontAtAWholeSize) {
  // A font size may be stored with a fraction through the shell. The panel's field reads whole
  // numbers, so an OK without any change stores 11 for 11.6, cut off and not rounded to 12.
  HostShell_SetEditorFont(CQSText::FromUtf8("Monospace").get(), 11.6);
  testing::internal::CaptureStderr();
  host::ShowPreferences(nullptr);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("-> OK"));
  CQSText name;
  double size = 0;
  std::vector<std::string> families;
  // The callback is a plain function pointer and cannot capture, so the list travels through the
  // last argument and is cast back inside.
  HostShell_GetEditorFont(
      name.get(), &size,
      [](QSConstText family, void* list) {
        static_cast<std::vector<std::string>*>(list)->push_back(CQSText(family).Utf8());
      },
      &families);
  EXPECT_EQ(name.Utf8(), "Monospace");
  EXPECT_EQ(size, 11);
  ASSERT_FALSE(families.empty());
  // The font in use is reported first among the families, whatever else the machine has installed.
  EXPECT_EQ(families.front(), "Monospace");
  // Here a size out of range is an error and is not brought into range, as the panel's size field
  // would do.
  EXPECT_EQ(
      CatchHostError([] { HostShell_SetEditorFont(CQSText::FromUtf8("Monospace").get(), 200); }),
      kErrorBadParameter);
}

// OK with JavaScript left as it was neither runs the scripts that were held back nor warns about
// documents that require it: only the panel's own switching JavaScript back on does the one, and
// its switching it off the other.
TEST_F(Editing, PreferencesThatLeaveJavaScriptAsItWasChangeNothingForOpenDocuments) {
  // Presses OK in the panel and returns what scripts printed together with the report. The two
  // captures may overlap because they are of different streams.
  const auto ok = [] {
    Answer({"OK"});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    host::ShowPreferences(nullptr);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_THAT(report, HasSubstr("-> OK"));
    return std::pair(testing::internal::GetCapturedStdout(), report);
  };
  // The document opens while JavaScript is off, so its script is held back. The flag is then
  // turned on directly and not through the panel, and the OK that follows finds nothing switched
  // and prints nothing.
  HostShell_SetPrefFlag("JSPrefs", "EnableJS", false);
  Open(PdfBuilder().Script("a", "console.println('held back ran')"));
  HostShell_SetPrefFlag("JSPrefs", "EnableJS", true);
  EXPECT_EQ(ok().first, "");

  HostShell_SetPrefFlag("JSPrefs", "EnableJS", false);
  PdfBuilder()
      .Script("a", "console.println('required ran')")
      .Catalog("/Requirements [<< /S /EnableJavaScripts >>]")
      .Write(folder_ / "required.pdf");
  // This answer is tied to the question that begins with the text before the equals sign, so it
  // cannot be used up by another dialog.
  host::QueueNamedAnswer("This document requires JavaScripts=Yes");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  host::OpenFileInWindow(folder_ / "required.pdf");
  testing::internal::GetCapturedStderr();
  // The Yes lets the script run although the stored flag is off. The next OK must then stay
  // silent: it prints nothing and does not warn about the document that requires JavaScript.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "required ran\n");
  const auto [printed, report] = ok();
  EXPECT_EQ(printed, "");
  EXPECT_THAT(report, Not(HasSubstr("require that JavaScripts be enabled")));
  // The fallback passed is true, so a false here can only be the stored value.
  EXPECT_FALSE(HostApplication_GetPrefFlag("JSPrefs", "EnableJS", true));
  // The fixture does not restore this flag, and the tests that follow need JavaScript on.
  HostShell_SetPrefFlag("JSPrefs", "EnableJS", true);
}

TEST_F(Editing, PreferencesRefuseUnsafeEditorsAndKeepSafeOnes) {
  HostShell_SetPrefFlag("JSPrefs", "ChooseDialog", false);
  HostShell_SetPrefString("JSPrefs", "EditorPath", "vi %f");
  // The semicolon makes the command unsafe, so the panel reports it and keeps the stored "vi %f".
  Answer({"vi; rm %f"});
  testing::internal::CaptureStderr();
  host::ShowPreferences(nullptr);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("potentially unsafe characters"));
  const auto stored = [] {
    const QSText text = HostApplication_GetPrefValue("JSPrefs", "EditorPath");
    const std::string value = ToUtf8(host::UnitsOf(text));
    HostData_DestroyText(text);
    return value;
  };
  EXPECT_EQ(stored(), "vi %f");

  // Brackets, the plus sign and the percent signs belong to templates, so this one is accepted and
  // stored as typed, with its placeholders unexpanded.
  Answer({"gvim -f [+%n] %f"});
  host::ShowPreferences(nullptr);
  EXPECT_EQ(stored(), "gvim -f [+%n] %f");
  EXPECT_FALSE(HostApplication_GetPrefFlag("JSPrefs", "ChooseDialog", true));
}

// Without a display Browse... takes its answers as every file dialog does.
TEST_F(Editing, PreferencesBrowseForAnEditorProgram) {
  HostShell_SetPrefFlag("JSPrefs", "ChooseDialog", false);
  const std::string program = folder_ / "gvim";
  const std::string missing = folder_ / "missing";
  WriteFile(program, "");
  // The missing file is refused and the file dialog stays open for the next answer. OK then goes
  // to the panel, which still has to store the choice.
  Answer({"Browse...", missing, program, "OK"});
  testing::internal::CaptureStderr();
  host::ShowPreferences(nullptr);
  EXPECT_THAT(
      testing::internal::GetCapturedStderr(),
      HasSubstr("Open: Select an Editor Program -> " + missing +
                " (refused: no such file)\nOpen: Select an Editor Program -> " + program + '\n'));
  const QSText text = HostApplication_GetPrefValue("JSPrefs", "EditorPath");
  // What gets stored is the template for the program and not its bare path. Because the file is
  // named gvim, it also carries -f and the optional line.
  EXPECT_EQ(ToUtf8(host::UnitsOf(text)), EditorCommandFor(program));
  HostData_DestroyText(text);
}

// No one can press a button that is disabled, so neither can an answer: Browse... while the
// built-in editor is chosen.
TEST_F(Editing, PreferencesRefuseAnAnswerThatPressesADisabledButton) {
  HostShell_SetPrefFlag("JSPrefs", "ChooseDialog", true);
  HostShell_SetPrefString("JSPrefs", "EditorPath", "vi %f");
  // Cancel closes the panel after the refused answer, so the test does not depend on what an OK
  // would store.
  Answer({"Browse...", "Cancel"});
  testing::internal::CaptureStderr();
  host::ShowPreferences(nullptr);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_THAT(report,
              HasSubstr("tezra-host: the answer is a button that is disabled: Browse...\n"));
  EXPECT_THAT(report, Not(HasSubstr("Select an Editor Program")));
  EXPECT_THAT(report, HasSubstr("-> Cancel"));
  const QSText text = HostApplication_GetPrefValue("JSPrefs", "EditorPath");
  EXPECT_EQ(ToUtf8(host::UnitsOf(text)), "vi %f");
  HostData_DestroyText(text);
  // The refused answer was used up and not left in the queue, unlike one for a hidden button,
  // which stays.
  EXPECT_EQ(host::TakeAnswer(), std::nullopt);
}

TEST_F(Editing, DocumentScriptsDialogAddsEditsAndDeletesByName) {
  Open(PdfBuilder().Script("init", "var a = 1;").Script("lines", "var x;\rvar y;"));
  // Reads the document anew on each use, and gives an empty text for a name that does not exist,
  // which is how a deletion shows.
  const auto script = [&](const char* name) { return DocScriptText(window_->doc, name); };

  // An answer that starts with an equals sign fills the name field without pressing a button. "=
  // extra " is filed as "extra", so the blanks around a name are dropped.
  Answer({"= extra ", "Add...", "function extra() { return 2; }", "=init", "Edit...", "var a = 5;",
          "=extra", "Delete", "=later", "Add...", "function later() {}", "Close"});
  testing::internal::CaptureStderr();
  ShowDocScriptsDialogProc(nullptr);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(script("init"), "var a = 5;");
  EXPECT_EQ(script("extra"), "");
  EXPECT_EQ(script("later"), "function later() {}");
  // The typed name shows its script; the new one joined the list, in its sorted place, before it
  // was deleted.
  EXPECT_THAT(report, HasSubstr("[ extra ] -> Add... (open: Script name:: extra, init, lines: "
                                "function extra() { return 2; })"));
  EXPECT_THAT(report,
              HasSubstr("[init] -> Edit... (open: Script name:: extra, init, lines: var a = 5;)"));
  EXPECT_THAT(report, HasSubstr("[extra] -> Delete (open: Script name:: init, lines)"));

  // The untouched template adds nothing, nor does Cancel in the editor or an OK that changed
  // nothing but the editor's line ends; a known name is not added again.
  Answer({"=fresh", "Add...", "OK", "=init", "Edit...", "Cancel", "Add...", "=lines", "Edit...",
          "OK", "Close"});
  // "fresh" is opened and accepted unchanged, so no script is made. "init" is cancelled, and its
  // following "Add..." opens no editor, which is why the next answer is already "=lines". That
  // script has a carriage return as its line end and must keep it after an OK without changes.
  ShowDocScriptsDialogProc(nullptr);
  EXPECT_EQ(script("fresh"), "");
  EXPECT_EQ(script("init"), "var a = 5;");
  EXPECT_EQ(script("lines"), "var x;\rvar y;");
  EXPECT_EQ(host::TakeAnswer(), std::nullopt);
}

TEST_F(Editing, DocumentScriptsDialogNeedsTheEditPermission) {
  Open(PdfBuilder().Script("init", "var a = 1;").Encrypt("", "owner", {"--modify=none"}));
  Answer({"=init", "Delete", "Close"});
  ShowDocScriptsDialogProc(nullptr);
  // The first answer is still in the queue, so the dialog never asked for one: without the
  // permission it does not open at all.
  EXPECT_EQ(host::TakeAnswer().value_or(""), "=init");
  EXPECT_EQ(DocScriptText(window_->doc, "init"), "var a = 1;");
}

TEST_F(Editing, EditAllChangesNothingWithoutTheEditPermission) {
  Open(PdfBuilder().Script("init", "var a = 1;").Encrypt("", "owner", {"--modify=none"}));
  std::string text = ToUtf8(EditAllText(window_));
  text.replace(text.find("var a = 1;"), 10, "var a = 2;");
  // The whole edited text is the answer, which the editor takes as its new content and accepts.
  Answer({text});
  testing::internal::CaptureStderr();
  // Here the editor does open and the call returns true, unlike the dialog in the test before. The
  // answer is used up, but the script in the document stays as it was.
  EXPECT_TRUE(TZEditAllJavaScripts(window_));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(host::TakeAnswer(), std::nullopt);
  EXPECT_EQ(DocScriptText(window_->doc, "init"), "var a = 1;");
}

// What the select dialog's procedures saw.
struct SelectSeen {
  // The callbacks of the record capture nothing, so they report through the global object below.
  // The starting values differ from the expected ones, so a check cannot pass when its callback
  // never ran; that is why deletedOutOfRange starts as true.
  int states = 0;
  int32_t emptyInsert = 0;
  int32_t found = 0;
  bool deletedOutOfRange = true;
  std::string label;
};
SelectSeen gSelectSeen;

TEST_F(Editing, SelectDialogRunsTheCallersButtonsAndValidation) {
  gSelectSeen = {};
  const CTZStr title("Pick one", TZEncoding::kPdfDoc);
  const CTZStr message("Which?", TZEncoding::kPdfDoc);
  const CTZStr pick("Pick last", TZEncoding::kPdfDoc);
  // One record holds both the setup and the outcome. The dialog sets record.dialog while it
  // exists, which is how the callbacks reach it, and leaves the choice in record.result.
  SelectDialogRecord record{.title = title.get(), .message = message.get()};
  record.buttons[0] = {.label = pick.get(), .shown = 1, .proc = [](SelectDialogRecord& r) {
                         CSelectWDGDialog& dialog = *r.dialog;
                         // Each call here is given something out of bounds. An empty label is not
                         // inserted and gives -1, deleting entry 7 of 3 returns false, and
                         // selecting 99 settles on the last entry, index 2.
                         gSelectSeen.emptyInsert =
                             dialog.insertItem(CTZStr("", TZEncoding::kPdfDoc).get(), 0);
                         gSelectSeen.deletedOutOfRange = dialog.deleteItem(7);
                         dialog.selectItem(99, true);
                       }};
  record.buttons[1] = {.shown = 0};
  record.state = [](SelectDialogRecord& r) {
    ++gSelectSeen.states;
    CSelectWDGDialog& dialog = *r.dialog;
    // Fills the list only while it is empty, so a further call would not add the entries twice.
    if (dialog.numItems() > 0) return;
    // Positions outside the list are moved to its ends. -5 puts "second" into the empty list, 0
    // puts "first" before it, and 9 appends "third", giving first, second, third.
    dialog.insertItem(CTZStr("second", TZEncoding::kPdfDoc).get(), -5);
    dialog.insertItem(CTZStr("first", TZEncoding::kPdfDoc).get(), 0);
    dialog.insertItem(CTZStr("third", TZEncoding::kPdfDoc).get(), 9);
    gSelectSeen.found = dialog.findItem(CTZStr("second", TZEncoding::kPdfDoc).get());
    const CTZStr label("", TZEncoding::kUnicode);
    dialog.itemLabel(2, label.get());
    gSelectSeen.label = ToUtf8(TZStrUnits(label.get()));
  };
  // getSelection is negative when nothing is chosen, so this returns 0 and OK is refused until an
  // entry is selected.
  record.validate = [](SelectDialogRecord& r) -> int16_t { return r.dialog->getSelection() >= 0; };

  // The first OK meets an empty selection and is refused, the button then selects the last entry,
  // and the second OK is accepted with index 2.
  Answer({"OK", "Pick last", "OK"});
  testing::internal::CaptureStderr();
  bool accepted = false;
  {
    // The dialog lives in its own block because the check that record.dialog is null again needs
    // it destroyed.
    CSelectWDGDialog dialog(record);
    accepted = dialog.displayModal();
  }
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(accepted);
  EXPECT_EQ(record.result, 2);
  EXPECT_EQ(record.dialog, nullptr);
  EXPECT_EQ(gSelectSeen.states, 1);
  EXPECT_EQ(gSelectSeen.emptyInsert, -1);
  EXPECT_FALSE(gSelectSeen.deletedOutOfRange);
  EXPECT_EQ(gSelectSeen.found, 1);
  EXPECT_EQ(gSelectSeen.label, "third");
  // The first OK was refused without a selection; the hidden rows show no button.
  EXPECT_THAT(report, HasSubstr("Dialog: Pick one: Which?: first, second, third -> OK (open: "
                                "Which?: first, second, third) -> Pick last"));
  EXPECT_EQ(host::TakeAnswer(), std::nullopt);

  // No one can press a hidden button, so neither can an answer: it is left unused.
  Answer({"Button", "Cancel"});
  testing::internal::CaptureStderr();
  // The record is used a second time, which works because the first dialog has let go of it.
  CSelectWDGDialog again(record);
  EXPECT_FALSE(again.displayModal());
  EXPECT_THAT(testing::internal::GetCapturedStderr(), Not(HasSubstr("-> Button")));
  EXPECT_EQ(host::TakeAnswer(), "Button");
}

}  // namespace
