// Pop-up menus over a document's page, chosen from with --answer.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;

using PopUpMenus = ScriptTest;

TEST_F(PopUpMenus, AnswerTheItemChosen) {
  // The first row's return value holds a NUL, which `escape` shows as %00: the value is not cut
  // there. In an array the first string is the submenu's title, so answering c finds an entry
  // inside Sub. The fourth row answers with y, which is disabled, and gets null. In the last row
  // the entry without a `cName` ends the list, so the menu shows x alone.
  const auto run = Expect(
      {
          {"escape(app.popUpMenuEx({cName: 'w', cReturn: 'x\\0y'}, {cName: 'v'}))", "x%00y"},
          {"app.popUpMenu('a', '-', ['Sub', 'b', 'c'], ['single'])", "c"},
          {"app.popUpMenuEx({cName: 'x', cReturn: '1'}, {cName: 'y', bEnabled: false},"
           " {cName: 'z', bMarked: true, oSubMenu: [{cName: 'deep'}]})",
           "1"},
          {"app.popUpMenuEx({cName: 'x'}, {cName: 'y', bEnabled: false})", "null"},
          {"app.popUpMenuEx({cName: 'x'}, {bMarked: true}, {cName: 'never'})", "null"},
      },
      {"--answer", "w", "--answer", "c", "--answer", "x", "--answer", "y"});
  EXPECT_THAT(run.err, HasSubstr("Pop-up menu: a, -, Sub [b, c] -> c\n"));
  EXPECT_THAT(run.err, HasSubstr("Pop-up menu: x, y (off), z [x] [deep] -> x\n"));
  EXPECT_THAT(run.err, HasSubstr("Pop-up menu: x -> (none)\n"));
  ExpectInFile("", {{"app.popUpMenu('a')", "null"}});
}

TEST_F(PopUpMenus, AnEntryThatCannotBeReadEndsItsList) {
  // The list that ends is the one holding the bad entry. In the first row b is lost with it; in
  // the second Sub keeps x and loses y, but the outer menu goes on to c.
  const auto run =
      Expect({{"var bad = {get length() { throw 1 }}; app.popUpMenu('a', bad, 'b')", "a"},
              {"app.popUpMenu(['Sub', 'x', {get length() { throw 1 }}, 'y'], 'c')", "c"},
              {"var list = [{cName: 'p'}]; Object.defineProperty(list, 1, {get() { throw 1 }});"
               "list.push({cName: 'q'}); app.popUpMenuEx({cName: 'S', oSubMenu: list})",
               "p"}},
             {"--answer", "a", "--answer", "c", "--answer", "p"});
  EXPECT_THAT(run.err, HasSubstr("Pop-up menu: a -> a\n"));
  EXPECT_THAT(run.err, HasSubstr("Pop-up menu: Sub [x], c -> c\n"));
  EXPECT_THAT(run.err, HasSubstr("Pop-up menu: S [p] -> p\n"));
}

TEST_F(PopUpMenus, MenuThatHoldsItselfOrTooMuchIsRefused) {
  // The length 2 ** 32 - 1 is the largest that an array can have, though it holds one real entry.
  // The object and the array that contain themselves are stopped by the limit on depth, while two
  // submenus side by side are accepted and give null for want of an answer.
  Expect({
      {"var long = ['T']; long.length = 2 ** 32 - 1; app.popUpMenu(long)",
       Throws("GeneralError", "too many entries")},
      {"app.popUpMenu(['T', 'a'], ['U', 'b'])", "null"},
      {"var o = {cName: 'loop'}; o.oSubMenu = o; app.popUpMenuEx(o)",
       Throws("GeneralError", "nested too deeply")},
      {"var a = ['T']; a.push(a); app.popUpMenu(a)", Throws("GeneralError", "nested too deeply")},
  });
}

}  // namespace
