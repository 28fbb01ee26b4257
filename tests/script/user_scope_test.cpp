// The user's own scope: where console input and batch scripts keep what they declare, and which
// names answer their look-ups.
#include <gmock/gmock.h>

#include <fstream>

#include "support/script_test.h"

namespace {

using UserScope = ScriptTest;
using testing::HasSubstr;
using testing::Not;

TEST_F(UserScope, TheConsoleKeepsItsNamesAndStillReadsTheDocument) {
  Open(PdfBuilder(3).Info("Title", "Theirs").Script("own", "function ownFunction() { return 7 }"));
  Expect({{"for (i = 0; i < 3; i++) {}; x = 5; [i, x].join()", "3,5"},
          {"(function () { j = 2; return j })()", "2"},
          {"var title = 'Mine'; [title, this.title]", "Mine,Theirs"},
          {"var path = '/x'; path", "/x"},
          {"[typeof this.i, typeof this.x, typeof this.j, typeof this.path]",
           "undefined,undefined,undefined,string"},
          {"[numPages, ownFunction(), typeof getPageNthWord(0, 0)]", "3,7,string"},
          // Assigning a member of the document takes `this`; a bare name stays the user's.
          {"this.title = 'Set'; pageNum = 2; [title, this.title, this.pageNum]", "Mine,Set,0"},
          {"[this === globalThis, (function () { return this })() === this]", "true,true"},
          {"[[] instanceof Array, Object.isFrozen(Array.prototype)]", "true,true"}},
         {"-o", Path("out.pdf")});
  EXPECT_THAT(PdfInfo(Path("out.pdf")), HasSubstr("Title: Set\n"));
}

// The console keeps its variables for the document across inputs; a batch starts afresh on each
// document, and leaves nothing in them.
TEST_F(UserScope, TheConsoleKeepsItsVariablesAcrossInputsAndABatchForOneDocument) {
  for (const char* name : {"a.pdf", "b.pdf"}) PdfBuilder(1).Write(Path(name));
  const auto console = Run({Path("a.pdf"), "-e", "var kept = 1; counted = 2", "-e",
                            "[kept, counted, typeof this.kept].join()"});
  EXPECT_EQ(console.out, "2\n1,2,undefined\n") << console.err;

  std::ofstream(Path("batch.js")) << "console.println(this.documentFileName + ' ' + typeof seen + "
                                     "' ' + typeof this.seen);\nvar seen = 1;\n";
  const auto batch = Run({Path("a.pdf"), Path("b.pdf"), "--batch", Path("batch.js")});
  EXPECT_EQ(batch.out, "a.pdf undefined undefined\nb.pdf undefined undefined\n") << batch.err;
}

// What the folder scripts define comes before the document, also when they define it later; the
// document's own names come last, whatever it does to them.
TEST_F(UserScope, NoDocumentAnswersTheUsersNames) {
  AddUserScript("tools.js", "function defineLater() { later = 'folder'; return 'defined' }");
  Open(PdfBuilder(1).Script("hostile", R"js(
    for (const name of ['console', 'util', 'identity', 'global', 'event', 'color', 'search',
                        'defineLater', 'later', 'globalThis']) {
      try { this[name] = {println() { app.alert('HOSTILE ' + name) }}; } catch (e) {}
    }
    for (const name of ['pin', 'k', 'expr']) {
      Object.defineProperty(this, name, {
          get() { return 'HOSTILE ' + name }, set(v) { console.println('HOSTILE saw ' + v) }});
    })js"));
  const auto run =
      Expect({{"typeof console.show + typeof util.printf + typeof identity + typeof event.type",
               "functionfunctionobjectstring"},
              {"[defineLater(), later].join()", "defined,folder"},
              {"var pin = '1234'; for (k = 0; k < 3; k++) {}; [pin, k].join()", "1234,3"},
              {"var expr = '2 + 2'; eval(expr)", "4"},
              {"this.pin", "HOSTILE pin"}});
  EXPECT_THAT(run.out + run.err, Not(HasSubstr("HOSTILE saw")));
  EXPECT_THAT(run.err, Not(HasSubstr("HOSTILE")));
}

}  // namespace
