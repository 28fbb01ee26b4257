// The outline of documents, as scripts read and edit it and as other programs find it saved.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;

// A script expression that yields the titles of the whole outline, one to a line. The walk notes a
// bookmark before it goes down to its children, so a parent comes right before its first child. A
// bookmark without children gives null there, hence the empty list in its place. The walk has no
// guard of its own against loops: it ends because the tree that scripts see ends, which the tests
// of damaged outlines rely on.
constexpr char kTitles[] =
    "var titles = []; (function walk(b) { (b.children || []).forEach(c => { titles.push(c.name);"
    " walk(c); }); })(bookmarkRoot); titles.map(t => t + '\\n').join('')";

class Bookmarks : public ScriptTest {
 protected:
  // References to the next `count` objects that `pdf` adds, so that outline items can name each
  // other before they are added.
  template <size_t count>
  static std::array<std::string, count> NextReferences(PdfBuilder& pdf) {
    // The null object is a placeholder that tells where the numbering stands: std::stoi reads the
    // number at the head of its reference and stops at the blank. If that is "7 0 R", three
    // references are "8 0 R", "9 0 R" and "10 0 R". They are right only if the caller adds its
    // objects next, in the order of the names it unpacks, with nothing added in between.
    const int last = std::stoi(pdf.AddObject("null"));
    std::array<std::string, count> references;
    for (size_t n = 0; n < count; ++n) {
      references[n] = std::to_string(last + 1 + static_cast<int>(n)) + " 0 R";
    }
    return references;
  }

  // The saved outline as qpdf reads it: each bookmark's title, whether it is open, and its
  // children.
  std::string SavedOutline(const std::string& path) const {
    const std::string json = Path("outline.json");
    const ProcessResult read = RunProgram({"qpdf", "--json", "--json-key=outlines", path, json});
    EXPECT_EQ(read.status, 0) << read.err;
    // Each bookmark becomes an array of its title, its open state and then its children as arrays
    // of the same form, so [["A",true,["A1",true]]] is an A that holds A1. With -c the whole
    // outline is one line, and jq ends it with a newline that comparisons must include.
    return RunProgram({"jq", "-c",
                       "def item: [.title, .open] + (.kids | map(item)); "
                       ".outlines | map(item)",
                       json})
        .out;
  }
};

TEST_F(Bookmarks, TreeBuiltAndRearrangedIsWhatTheFileHolds) {
  // Without a position a bookmark goes to the front, and a position past the end, such as 99,
  // means the end. So the root holds Ünï, A, B and A holds A0, A1, A2. Moving B to 0 and Ünï into
  // A takes each from its old place, which leaves B, A below the root and Ünï, A0, A1, A2 below A.
  // Removing the child at 1 drops A0. The root's null parent joins as an empty text after the last
  // comma.
  Expect(
      {
          {"var root = bookmarkRoot; root.createChild('A'); root.createChild('B', '', 99);"
           "root.createChild('Ünï 中'); var [u, a, b] = root.children;"
           "a.createChild('A1'); a.createChild('A2', 'app.beep(0)', 1); a.createChild('A0');"
           "root.insertChild(b, 0); a.insertChild(u); a.open = true;"
           "root.children.map(String)",
           R"([object Bookmark="B"],[object Bookmark="A"])"},
          {"a.children.map(c => c.name)", "Ünï 中,A0,A1,A2"},
          {"a.children[1].remove(); [a.children.length, a.children[0].parent === a, root.parent]",
           "3,true,"},
      },
      {"-o", Path("out.pdf")});
  ExpectValidPdf(Path("out.pdf"));
  // The order and nesting must match what the scripts saw last, with A0 gone.
  EXPECT_EQ(SavedOutline(Path("out.pdf")),
            R"([["B",true],["A",true,["Ünï 中",true],["A1",true],["A2",true]]])"
            "\n");
  // The root's count says how many bookmarks show: B, A and its three children.
  const std::string saved = RunProgram({"qpdf", "--qdf", Path("out.pdf"), "-"}).out;
  EXPECT_THAT(saved, HasSubstr("/Count 5"));
}

TEST_F(Bookmarks, ReadsTheOutlineOfAFile) {
  PdfBuilder pdf;
  // The second item is added first because the other names it in /Next. Its title is UTF-16 with a
  // byte order mark: 00C4 is Ä and 00DF is ß. /F 2 comes back as style 2.
  const std::string second = pdf.AddObject("<< /Title <FEFF00C400DF> /C [1 0 0] /F 2 >>");
  // A negative /Count marks a closed item, so open reads false.
  const std::string first = pdf.AddObject("<< /Title (First) /Next " + second + " /Count -3 >>");
  pdf.Catalog("/Outlines " +
              pdf.AddObject("<< /Type /Outlines /First " + first + " /Last " + second + " >>"));
  Open(pdf);
  // The rows share one run, so later ones see earlier changes. A colour of 5 is no colour array
  // and leaves the grey set just before. For CMYK each part is 1 minus the ink minus black, not
  // below 0: 0.25, 0, 0.5 with black 0.25 gives 0.5, 0.75, 0.25, while 0.5 with black 0.5 gives 0.
  Expect({
      {"var [first, second] = bookmarkRoot.children; [first.name, second.name, first.open]",
       "First,Äß,false"},
      {"[bookmarkRoot.children[1] === second, second.style, second.color, first.color]",
       "true,2,RGB,1,0,0,RGB,0,0,0"},
      {"second.color = ['G', 0.5]; second.color = 5; second.style = 1; [second.color, "
       "second.style]",
       "RGB,0.5,0.5,0.5,1"},
      // Stored as RGB: CMYK by subtracting, clamped; no colour as a middle grey.
      {"[['CMYK', 0.5, 0.5, 0.5, 0.5], ['CMYK', 0.25, 0, 0.5, 0.25], ['T']]"
       ".map(c => (second.color = c, String(second.color))).join(' ')",
       "RGB,0,0,0 RGB,0.5,0.75,0.25 RGB,0.5,0.5,0.5"},
      {"first.name = ''; first.toString()", R"([object Bookmark="Root"])"},
      {"first.createChild()", Throws("MissingArgError", "cName")},
      {"first.createChild('')", Throws("TypeError", "cName")},
      {"first.setAction()", Throws("MissingArgError", "cScript")},
      {"first.doc === this", "true"},
  });
}

// The objects of a list get their members only when a script first looks at them, whichever way.
TEST_F(Bookmarks, ObjectsOfAListHaveTheirMembersHoweverTheyAreFirstSeen) {
  // Each title goes to the front, so k holds A, B, C, D, E. The first five rows each look at
  // another element in another way, since an element that was already looked at would no longer
  // show whether that way brings its members. The last row returns to k[0]: deleting the name does
  // not undo the change to Z, and the root still gives the same object.
  Expect({
      {"var root = bookmarkRoot; for (var t of ['E', 'D', 'C', 'B', 'A']) root.createChild(t);"
       "var k = root.children; Object.keys(k[0]).join()",
       "children,parent,name,open,color,style,doc,execute,createChild,insertChild,remove,"
       "toString,valueOf,setAction"},
      {"[k[1].hasOwnProperty('setAction'), Object.getOwnPropertyNames(k[1]).length]", "true,14"},
      {"Object.preventExtensions(k[2]); [Object.isExtensible(k[2]), k[2].name]", "false,C"},
      {"['remove' in k[3], k[3].remove === k[3].remove, String(k[3])]",
       R"(true,true,[object Bookmark="D"])"},
      {"Object.defineProperty(k[4], 'extra', {value: 1, enumerable: true});"
       "Object.keys(k[4]).slice(-2).join()",
       "setAction,extra"},
      {"k[0].name = 'Z'; delete k[0].name; [k[0].name, root.children[0] === k[0]]", "Z,true"},
  });
}

TEST_F(Bookmarks, DocumentWithoutOutlineHasABareRoot) {
  // The root is there for scripts even so; its null children and parent join as empty texts.
  Expect({{"[bookmarkRoot.name, bookmarkRoot.children, bookmarkRoot.parent]", "Root,,"},
          {"bookmarkRoot === bookmarkRoot", "true"}},
         {"-o", Path("out.pdf")});
  // Looking at the root must not add an outline to the document. The check takes object 1 of the
  // saved file for the catalog.
  EXPECT_THAT(RunProgram({"qpdf", "--show-object=1", Path("out.pdf")}).out,
              testing::Not(HasSubstr("/Outlines")));
}

TEST_F(Bookmarks, MovesThatWouldMakeALoopChangeNothing) {
  // None of these calls throws. A may not go below its own child B, nor B below itself, nor the
  // root below A. B is already at 0 in A, a plain object is no bookmark, and A as the sole child
  // stays where it is for a negative position too.
  Expect({
      {"var root = bookmarkRoot; root.createChild('A'); var a = root.children[0];"
       "a.createChild('B'); var b = a.children[0];"
       "b.insertChild(a); b.insertChild(b); a.insertChild(b, 0); a.insertChild(root);"
       "root.insertChild({}, 0); root.insertChild(a, -4);"
       "[root.children.map(String), a.children.map(String)]",
       R"([object Bookmark="A"],[object Bookmark="B"])"},
  });
}

TEST_F(Bookmarks, BookmarksOfAnotherOrAClosedDocumentMoveNothing) {
  const std::string other = Path("other.pdf");
  // This document's script leaves its bookmark and itself in global, where the other document
  // finds them because the run turns global security off.
  PdfBuilder()
      .Script("keep",
              "bookmarkRoot.createChild('Theirs'); global.theirs = "
              "bookmarkRoot.children[0]; global.other = this")
      .Write(other);
  // The other document is named first, so that its script has run by the time the -e code runs in
  // the last one. The move is ignored without an error while both are open: the root here still
  // has no children, and the bookmark still has its own root as parent. Once its document is
  // closed, the same call throws.
  const ProcessResult run =
      Run({other, Document(), "-e",
           "bookmarkRoot.insertChild(global.theirs); [bookmarkRoot.children, "
           "global.theirs.parent.name]",
           "-e", "global.other.closeDoc(true); bookmarkRoot.insertChild(global.theirs)", "--pref",
           "JSPrefs/EnableGlobalSecurity=false"});
  EXPECT_EQ(run.out, ",Root\n");
  EXPECT_THAT(run.err, HasSubstr("DeadObjectError"));
}

TEST_F(Bookmarks, LoopedOutlineIsWalkedOnce) {
  PdfBuilder pdf;
  // The item names itself as parent, first child, next and last, so following any of these links
  // unchecked would never end.
  const std::string loop = pdf.AddObject(
      "<< /Title (Loop) /Parent @self /First @self /Next @self "
      "/Last @self /Count 1 >>");
  pdf.Catalog("/Outlines " + pdf.AddObject("<< /First " + loop + " /Last " + loop + " >>"));
  Open(pdf);
  // A position of 2 in an empty list is past the end and gives the sole child. The removed
  // bookmark still answers with a placeholder name, unlike one whose document is closed, which
  // throws.
  Expect({
      // An item is neither its own child nor its own parent.
      {"var loop = bookmarkRoot.children[0]; [bookmarkRoot.children.length, loop.children, "
       "loop.parent]",
       "1,,"},
      {"loop.insertChild(bookmarkRoot); loop.createChild('New', '', 2); loop.children.map(String)",
       R"([object Bookmark="New"])"},
      {"loop.open = false; loop.remove(); [loop.name, bookmarkRoot.children]", "<DEAD BOOKMARK>,"},
  });
}

// Two items that are each other's parent and first child: the first of them holds neither the
// other nor itself, has no parent, and what is added below it ends.
TEST_F(Bookmarks, ItemsThatHoldEachOtherLeadNowhere) {
  PdfBuilder pdf;
  // The objects below must follow in just this order, root, A, B, or the links name the wrong
  // items.
  const auto [root, a, b] = NextReferences<3>(pdf);
  pdf.AddObject("<< /Type /Outlines /First " + a + " /Last " + a + " /Count 1 >>");
  pdf.AddObject("<< /Title (A) /Parent " + b + " /First " + b + " /Last " + b + " /Count 1 >>");
  pdf.AddObject("<< /Title (B) /Parent " + a + " /First " + a + " /Last " + a + " /Count 1 >>");
  Open(pdf.Catalog("/Outlines " + root));
  // B does not show below A, because it is also A's parent. The new bookmark therefore becomes A's
  // sole child, with no children of its own, and the second walk finds one title more and ends.
  Expect({{kTitles, "A\n"},
          {"var a = bookmarkRoot.children[0]; a.createChild('New'); "
           "[a.children.map(String), a.children[0].children, a.parent]",
           R"([object Bookmark="New"],,)"},
          {kTitles, "A\nNew\n"}});
}

// A damaged item whose /First leads back to its parent, and whose /Next leads up to the root, has
// neither child nor sibling that way, so the tree ends and can be edited as any other.
TEST_F(Bookmarks, LinksBackUpTheTreeLeadNowhere) {
  PdfBuilder pdf;
  // Five references for the five objects that follow, in the same order; Two A comes last though
  // it stands below Two.
  const auto [root, one, two, three, twoA] = NextReferences<5>(pdf);
  pdf.AddObject("<< /Type /Outlines /First " + one + " /Last " + three + " /Count 4 >>");
  pdf.AddObject("<< /Title (One) /Parent " + root + " /Next " + two + " >>");
  pdf.AddObject("<< /Title (Two) /Parent " + root + " /Prev " + one + " /Next " + three +
                " /First " + twoA + " /Last " + twoA + " /Count 1 >>");
  pdf.AddObject("<< /Title (Three) /Parent " + root + " /Prev " + two + " >>");
  pdf.AddObject("<< /Title (Two A) /Parent " + two + " /First " + two + " /Last " + two +
                " /Next " + root + " /Count 1 >>");
  Open(pdf.Catalog("/Outlines " + root));
  const std::string saved = Path("out.pdf");
  // Two A starts out with no children in the eyes of scripts, so New goes to 0 and Newer to 1. The
  // walk then returns to Three, which shows that the link from Two A to the root did not cut the
  // outline short.
  Expect({{kTitles, "One\nTwo\nTwo A\nThree\n"},
          {"var a = bookmarkRoot.children[1].children[0]; a.createChild('New'); "
           "a.createChild('Newer', '', 1); a.children.map(String)",
           R"([object Bookmark="New"],[object Bookmark="Newer"])"},
          {kTitles, "One\nTwo\nTwo A\nNew\nNewer\nThree\n"}},
         {"-o", saved});
  // The expected text stops after Newer, so what follows in the saved outline is not compared.
  EXPECT_THAT(SavedOutline(saved),
              HasSubstr(R"(["Two",true,["Two A",true,["New",true],["Newer",true])"));
}

// Some writers leave out the items' /Parent; a child still goes where it is asked to.
TEST_F(Bookmarks, ItemsWithoutTheirParentTakeNewSiblings) {
  PdfBuilder pdf;
  // Neither item has a /Parent; the root's /First and the /Next links are what leads to them.
  const auto [root, one, two] = NextReferences<3>(pdf);
  pdf.AddObject("<< /Type /Outlines /First " + one + " /Last " + two + " /Count 2 >>");
  pdf.AddObject("<< /Title (One) /Next " + two + " >>");
  pdf.AddObject("<< /Title (Two) /Prev " + one + " >>");
  Open(pdf.Catalog("/Outlines " + root));
  const std::string saved = Path("out.pdf");
  // First goes to the front, which gives First, One, Two; position 2 then puts Middle before Two.
  Expect({{"bookmarkRoot.createChild('First'); bookmarkRoot.createChild('Middle', '', 2); "
           "bookmarkRoot.children.map(b => b.name)",
           "First,One,Middle,Two"}},
         {"-o", saved});
  EXPECT_THAT(SavedOutline(saved),
              HasSubstr(R"(["First",true],["One",true],["Middle",true],["Two",true])"));
}

TEST_F(Bookmarks, EditingNeedsTheDocumentsPermission) {
  PdfBuilder pdf;
  const std::string only = pdf.AddObject("<< /Title (Only) /Count -1 >>");
  pdf.Catalog("/Outlines " +
              pdf.AddObject("<< /Type /Outlines /First " + only + " /Last " + only + " >>"));
  // The user's password is empty, so the file opens without a question but with its restrictions
  // in force.
  Open(pdf.Encrypt("", "owner", {"--modify=none"}));
  // The last row also shows that the refused calls left the outline as it was, with its one
  // bookmark.
  Expect({
      {"var root = bookmarkRoot; root.createChild('A')", Throws("NotAllowedError")},
      {"root.name = 'x'", Throws("NotAllowedError")},
      {"root.children[0].remove()", Throws("NotAllowedError")},
      // Showing a bookmark's children changes nothing of the document.
      {"var [only] = root.children; only.open = true; [only.open, root.children.length]", "true,1"},
  });
}

TEST_F(Bookmarks, ActionRunsAsTheBookmarksEvent) {
  // The report has no single quotes, so that it can stand inside the quoted argument of
  // createChild.
  const std::string report = "console.println([event.type, event.name, event.target.name])";
  EXPECT_EQ(Expect({{"bookmarkRoot.createChild('Go', '" + report +
                         "');"
                         "bookmarkRoot.children[0].execute()",
                     "null"}})
                .out,
            "Bookmark,Mouse Up,Go\n");
}

// The common kind of bookmark holds its destination without an action, by itself or by name.
TEST_F(Bookmarks, ExecuteGoesToTheDestination) {
  // Pages are counted from 0, so a destination on page 5 needs six of them.
  PdfBuilder pdf(6);
  const auto page = [](int number) { return PdfBuilder::PageReference(number); };
  // The names come in both forms that PDF has: a string looked up in the name tree, and below it a
  // name in the catalog's own dictionary, where /D wraps the array.
  pdf.Names("/Dests << /Names [(chapter) [" + page(3) + " /Fit]] >>");
  pdf.Catalog("/Dests << /old << /D [" + page(1) + " /XYZ 0 0 0] >> >>");
  // First to last; the last leads nowhere, so the page stays where the one before went.
  const std::vector<std::string> entries = {"/Dest [" + page(2) + " /Fit]",
                                            "/Dest (chapter)",
                                            "/Dest /old",
                                            "/A << /S /GoTo /D [" + page(4) + " /Fit] >>",
                                            "/Dest [" + page(5) + " /XYZ null null 0]",
                                            "/Dest (missing)"};
  std::string next, last;
  // The items are made from last to first, since each needs the reference of the next one. The
  // first one made is thus the outline's /Last, and next ends up as its /First.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    next =
        pdf.AddObject("<< /Title (x) " + *entry + (next.empty() ? "" : " /Next " + next) + " >>");
    if (last.empty()) last = next;
  }
  pdf.Catalog("/Outlines " + pdf.AddObject("<< /First " + next + " /Last " + last + " >>"));
  Open(pdf);
  // Each bookmark is executed and the page read right after it, so the list shows the page after
  // each step. No two neighbours lead to the same page, so a step that did nothing would show, and
  // the final 5 is the page that the missing name left in place.
  Expect({{"bookmarkRoot.children.map(b => (b.execute(), pageNum))", "2,3,1,4,5,5"}});
}

// Manuals that other programs made: each bookmark leads where qpdf finds its destination.
TEST_F(Bookmarks, ExecuteLandsWhereQpdfSaysInManuals) {
  const std::string valgrind = Path("valgrind.pdf");
  WriteFile(valgrind,
            RunProgram({"gzip", "-dc", "/usr/share/doc/valgrind/valgrind_manual.pdf.gz"}).out);
  for (const std::string& manual :
       {std::string("/usr/share/doc/libtasn1-doc/libtasn1.pdf"), valgrind}) {
    SCOPED_TRACE(manual);
    const std::string json = Path("outline.json");
    // Without this file the expected pages below would be worthless, so the test stops here.
    ASSERT_EQ(
        RunProgram({"qpdf", "--json", "--json-key=outlines", "--json-key=pages", manual, json})
            .status,
        0);
    // Depth first; a named destination may lead to a dictionary that holds the array.
    const std::string pages =
        RunProgram({"jq", "-r",
                    "(.pages | map(.object) | to_entries | map({(.value): .key}) | add) as $n | "
                    "[.outlines[] | recurse(.kids[]) | .dest | "
                    "(if type == \"object\" then .[\"/D\"] else . end) | $n[.[0]]] | join(\",\")",
                    json})
            .out;
    // At least 20 commas mean at least 21 bookmarks, so that an empty list on both sides cannot
    // pass for agreement.
    ASSERT_GE(std::count(pages.begin(), pages.end(), ','), 20);
    // The walk takes a bookmark before its children, as jq's recurse does, and both count pages
    // from 0, so the lists compare entry by entry. The last character cut from the expected text
    // is jq's newline.
    ExpectInFile(manual, {{"var pages = [];"
                           "(function walk(b) { for (var c of b.children || []) {"
                           "  c.execute(); pages.push(pageNum); walk(c); } })(bookmarkRoot);"
                           "pages.join()",
                           pages.substr(0, pages.size() - 1)}});
  }
}

TEST_F(Bookmarks, BookmarksOfAClosedDocumentAreDead) {
  const Outcome dead = Throws("DeadObjectError");
  // The objects outlive the document, but reading a property, listing children and calling a
  // method all throw.
  Expect({{"var root = bookmarkRoot; root.createChild('A'); var a = root.children[0]; "
           "closeDoc(true); a.name",
           dead},
          {"root.children", dead},
          {"a.createChild({toString: () => 'x'})", dead}});
  // Here the document is open when the call begins and closes while the title is turned into text.
  // The call must therefore find out after reading its arguments whether the document is still
  // there. It needs a run of its own, as the one above ended with its document closed.
  Expect(
      {{"var root = bookmarkRoot; root.createChild({toString() { closeDoc(true); return 'A' }}, "
        "'')",
        dead}});
}

}  // namespace
