// Page transitions of presentations.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using DocTransitions = ScriptTest;

TEST_F(DocTransitions, WrittenAndReadBack) {
  Open(PdfBuilder(3).Page(2, "/Hid true /Dur 4 /Trans << /S /Wipe /Di 90 /D 2 >>"));
  Expect({{"getPageTransition(0)", "-1,Replace,1"},
          {"getPageTransition(2)", "4,WipeUp,2"},
          {"setPageTransitions(0, 0, [2, 'Replace']); getPageTransition(0)", "2,Replace,1"},
          {"setPageTransitions(1, 1, [3, 'SplitVerticalOut', 0.5]); getPageTransition(1)",
           "3,SplitVerticalOut,0.5"},
          {"setPageTransitions(0, 1, [1, 'Sideways'])", Throws("TypeError", "aTrans")},
          {"getPageTransition(1)", "3,SplitVerticalOut,0.5"},
          {"getPageTransition(3)", Throws("TypeError", "nPage")}},
         {"-o", Path("out.pdf")});
  ExpectValidPdf(Path("out.pdf"));
  ExpectInFile(Path("out.pdf"),
               {{"getPageTransition(1)", "3,SplitVerticalOut,0.5"},
                {"setPageTransitions(2); getPageTransition(2)", "-1,Replace,1"}},
               {"-o", Path("plain.pdf")});
  const std::string json = RunProgram({"qpdf", "--json", Path("plain.pdf")}).out;
  EXPECT_THAT(json, HasSubstr("/Split"));
  EXPECT_THAT(json, Not(HasSubstr("/Hid")));
  EXPECT_THAT(json, Not(HasSubstr("/Wipe")));
}

}  // namespace
