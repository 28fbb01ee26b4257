// Menu items that scripts add, hide, run and list, and the host's --menu.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using Menus = ScriptTest;

// Position 0 with `bPrepend` puts First ahead of the host's own About, and naming "First" as the
// position puts Second right after it; the items without a position go to the end in the order of
// the calls. A test below expects an error at a line of this text, so a line added above
// `stampReviewed` shifts that number.
constexpr char kFolderMenus[] = R"menus(
app.addMenuItem({cName: "Hello", cUser: "Say Hello", cParent: "Help",
                 cExec: "console.println(['hello', event.type, event.name, event.targetName, '✓'])"});
app.addMenuItem({cName: "First", cParent: "Help", nPos: 0, bPrepend: true, cExec: "1"});
app.addMenuItem({cName: "Second", cParent: "Help", nPos: "First", cExec: "1"});
app.addMenuItem({cName: "Off", cParent: "Help", cExec: "console.println('never')",
                 cEnable: "event.rc = false"});
app.addMenuItem({cName: "Boom", cParent: "Help", cExec: "throw new Error('boom')"});
app.addSubMenu({cName: "More", cParent: "File", nPos: -1});
app.addMenuItem({cName: "Deep", cParent: "More", cExec: "console.println('deep')"});
app.hideMenuItem("Window");
function stampReviewed(doc) {
  doc.saveAs(doc.path);
}
app.addMenuItem({cName: "Stamp", cParent: "Help", cExec: "stampReviewed(event.target)"});
)menus";

TEST_F(Menus, FolderScriptAddsItemsThatTheMenuOptionRuns) {
  AddUserScript("menus.js", kFolderMenus);
  // The options are carried out in the order given. NextWindow prints nothing, so the output holds
  // the lines of the other two.
  const auto run = Run({Document(), "--menu", "Hello", "--menu", "Deep", "--menu", "NextWindow"});
  EXPECT_EQ(run.status, 0);
  // `event.targetName` is the item's `cName`, Hello, and not the label "Say Hello" from `cUser`.
  // The tick shows that text beyond ASCII survives the way from the script file to the output.
  EXPECT_EQ(run.out, "hello,Menu,Exec,Hello,✓\ndeep\n");

  // The `cEnable` script sets `event.rc` to false, which keeps `cExec` from running. A disabled
  // item and an unknown one both make the run fail with status 1, whereas an item whose script
  // throws, as in the next test, leaves it at 0.
  const auto disabled = Run({"--menu", "Off"});
  EXPECT_EQ(disabled.status, 1);
  EXPECT_THAT(disabled.err, HasSubstr("the menu item Off is disabled"));
  EXPECT_EQ(Run({"--menu", "Nope"}).status, 1);
}

// As any script's, the error names the file and line, and what follows runs.
TEST_F(Menus, AnItemsErrorIsReportedAsAScriptsAndTheRunGoesOn) {
  AddUserScript("menus.js", kFolderMenus);
  const auto run = Run({Document(), "--menu", "Boom", "--menu", "Stamp", "-e", "'after'"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "after\n");
  EXPECT_EQ(run.err,
            "Error: boom\n1:Folder-Level:User:menus.js (Menu Boom:Exec)\n"
            "NotAllowedError: Security settings prevent access to this property or method.\n"
            "Doc.saveAs:13:Folder-Level:User:menus.js (Menu Stamp:Exec)\n");
  // The same item succeeds once the preference lets menu items do what is otherwise refused to
  // them.
  const auto allowed =
      Run({Document(), "--pref", "JSPrefs/EnableMenuItems=true", "--menu", "Stamp"});
  // Joining the status and the error text checks both at once: "0" means status 0 and no error
  // output, and a failure shows the text.
  EXPECT_EQ(std::to_string(allowed.status) + allowed.err, "0");
}

TEST_F(Menus, ListAndRunByName) {
  AddUserScript("menus.js", kFolderMenus);
  // Window is missing from the names because the folder script hides it. Quit is refused with
  // another error than an unknown name, which shows that the item was found but may not be run
  // from a script, not even here.
  Expect({
      {"String(app.listMenuItems()[4])",
       "[cName:Help, oChildren:[[cName:First],[cName:Second],[cName:About],[cName:Hello],"
       "[cName:Off],[cName:Boom],[cName:Stamp]]]"},
      {"app.listMenuItems().map(m => m.cName).join()", "File,Edit,View,Advanced,Help"},
      {"String(app.listMenuItems()[1])", "[cName:Edit, oChildren:[[cName:Preferences]]]"},
      {"app.execMenuItem('Hello')", "undefined"},
      {"app.execMenuItem('')", Throws("InvalidArgsError")},
      {"app.execMenuItem('Nope')", Throws("InvalidArgsError")},
      {"app.execMenuItem('Quit')", Throws("NotAllowedError")},
      {"app.addMenuItem({cName: '  ', cParent: 'Help', cExec: '1'})", Throws("TypeError", "cName")},
      {"app.addMenuItem({cName: 'x', cParent: 'Nowhere', cExec: '1'})",
       Throws("TypeError", "cParent")},
  });
}

// Hiding a button that does not exist is passed over in silence, unlike running an unknown menu
// item, which throws.
TEST_F(Menus, ToolbarButtonsCanBeListedAndHidden) {
  Expect({{"String(app.listToolbarButtons())",
           "[cName:Main, oChildren:[[cName:FirstPage],[cName:PrevPage],[cName:NextPage],"
           "[cName:LastPage]]]"},
          {"app.hideToolbarButton('PrevPage'); app.hideToolbarButton('Nope');"
           "app.listToolbarButtons()[0].oChildren.map(b => b.cName).join()",
           "FirstPage,NextPage,LastPage"}});
  ExpectInDocument({{"app.hideToolbarButton('NextPage')", Throws("NotAllowedError")}});
}

// Message bars are the documents', not tool bars of the viewer's; fly-outs show under their
// buttons.
TEST_F(Menus, ToolbarsOfOtherPlugInsAreListedWithTheirFlyOuts) {
  // The plug-in must lie in the home folder before `Expect` starts the host, which then loads it
  // beside its own.
  WriteFile(Path("home/plugins/zoom_buttons.so"), ReadFile(BuildDir() / "tests/zoom_buttons.so"));
  // The plug-in puts three buttons into the fly-out, but the separator between ZoomIn and ZoomOut
  // is left out of the list. With the tool bar switched off the list is empty.
  Expect(
      {{"app.listToolbarButtons().map(b => b.cName).join()", "Main,Magnifier"},
       {"String(app.listToolbarButtons()[1])",
        "[cName:Magnifier, oChildren:[[cName:Zoom, oChildren:[[cName:ZoomIn],[cName:ZoomOut]]]]]"},
       {"app.toolbar = false; app.listToolbarButtons().length", "0"}});
}

TEST_F(Menus, AnItemActsOnTheDocumentItIsGiven) {
  // Gives a catalog entry whose script runs when the document is about to close and prints the
  // name, so that the output shows the order of closing.
  const auto closing = [](const char* name) {
    return "/AA << /WC " +
           JavaScriptAction(std::string("console.println('closing ") + name + "')") + " >>";
  };
  // Three pages give NextPage somewhere to go. The runs below name back.pdf first, so the other
  // document, opened after it, is in front.
  PdfBuilder(3).Catalog(closing("back")).Write(Path("back.pdf"));
  Open(PdfBuilder().Catalog(closing("front")));
  const std::string back = "var back = app.activeDocs.find(d => d.documentFileName == 'back.pdf');";
  const auto turned =
      Run({Path("back.pdf"), Document(), "-e",
           back + "var front = app.activeDocs.find(d => d != back);"
                  "app.execMenuItem('NextPage', back); [back.pageNum, front.pageNum]"});
  // Only the document handed over has turned its page. At the end of the run the front document
  // closes first, which is the order to compare with below.
  EXPECT_EQ(turned.out, "1,0\nclosing front\nclosing back\n");
  const auto closed =
      Run({Path("back.pdf"), Document(), "-e", back + "app.execMenuItem('Close', back)"});
  // The order is reversed: the item closed back.pdf during the script, and the front document
  // followed at the end of the run.
  EXPECT_EQ(closed.out, "closing back\nclosing front\n");
}

TEST_F(Menus, DocumentsRunOnlyHarmlessItems) {
  AddUserScript("menus.js", kFolderMenus);
  // The refusals differ: adding and hiding items are not allowed to a document at all, while
  // running the folder script's Hello gives a GeneralError. NextPage goes through, and the string
  // after it merely gives the row a value.
  ExpectInDocument({
      {"app.addMenuItem({cName: 'Mine', cParent: 'Help', cExec: '1'})", Throws("NotAllowedError")},
      {"app.hideMenuItem('File')", Throws("NotAllowedError")},
      {"app.execMenuItem('Hello')", Throws("GeneralError")},
      {"app.execMenuItem('NextPage'); 'turned'", "turned"},
  });
  // Closing ends the script that asked for it, without an error object.
  const auto run = Run({Document(), "-e", "app.execMenuItem('Close'); console.println('after')"});
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.err, Not(HasSubstr("Error")));
}

// A document closes only itself, or a document that has disclosed itself to it, through the item
// as through closeDoc. Its timer here tries to close the front document, which the user has edited.
TEST_F(Menus, ADocumentClosesNoOtherDocumentThatItCannotSee) {
  PdfBuilder()
      .Script("closer", R"js(
        var timer = app.setTimeOut("try { app.execMenuItem('Close') }"
                                   + " catch (e) { console.println('closer: ' + e.name) }", 100);)js")
      .Write(Path("back.pdf"));
  PdfBuilder().Script("disclose", "this.disclosed = true").Write(Path("open.pdf"));
  // The file named second is in front when the timer of back.pdf fires. Setting the title makes
  // that file one with unsaved changes, the trailing 0 is what `-e` prints, and `--wait` keeps the
  // host running beyond the timer's 100 milliseconds.
  const auto edit = [&](const std::string& front) {
    return Run({Path("back.pdf"), front, "-e", "this.info.Title = 'edited'; 0", "--wait", "1"});
  };
  const auto refused = edit(Document());
  EXPECT_EQ(refused.out, "0\ncloser: NotAllowedError\n");
  // The refusal has to come before the question about unsaved changes, or the user would be asked
  // on behalf of a document that may not close this one.
  EXPECT_THAT(refused.err, Not(HasSubstr("Save the changes")));
  // This front document has disclosed itself, so the same timer gets as far as that question.
  EXPECT_THAT(edit(Path("open.pdf")).err, HasSubstr("Save the changes to open.pdf"));
}

}  // namespace
