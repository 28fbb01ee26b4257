// Page transitions of presentations.
#include <gmock/gmock.h>

#include <cctype>
#include <string>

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

// Each style's handler names a page's transition from its entries, reading absent ones as PDF
// does, and writes only the entries of the transition chosen.
TEST_F(DocTransitions, StylesReadAndWriteTheirOwnEntries) {
  Open(PdfBuilder(5)
           .Page(0, "/Trans << /S /Split >>")
           .Page(1, "/Trans << /S /Glitter /Di 315 >>")
           .Page(2, "/Trans << /S /Wipe /Di 90 /Dm /V /M /O >>")
           .Page(3, "/Trans << /S /Spin /D 3 >>")
           .Page(4, "/Trans << /S /Fly /Di /None /SS 0.5 >>"));
  Expect({{"getPageTransition(0)", "-1,SplitHorizontalIn,1"},
          {"getPageTransition(1)", "-1,GlitterDownRight,1"},
          {"getPageTransition(2)", "-1,WipeUp,1"},
          // A style that the viewer has no handler for is named by itself.
          {"getPageTransition(3)", "-1,Spin,3"},
          {"getPageTransition(4)", "-1,FlyRight,1"},
          {"setPageTransitions(2, 2, [5, 'BoxOut']); getPageTransition(2)", "5,BoxOut,1"},
          {"setPageTransitions(0, 0, [0, 'Replace', 0.5]); getPageTransition(0)", "-1,Replace,0.5"},
          {"setPageTransitions(1, 1, [2, 'Wipe']); getPageTransition(1)", "2,WipeRight,1"}},
         {"-o", Path("out.pdf")});
  std::string json = RunProgram({"qpdf", "--json", Path("out.pdf")}).out;
  std::erase_if(json, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  // Nothing of the style before is left: the box has no dimension or direction of the wipe, the
  // wipe no direction of the glitter.
  EXPECT_THAT(json, HasSubstr(R"("/Trans":{"/M":"/O","/S":"/Box","/Type":"/Trans"})"));
  EXPECT_THAT(json, HasSubstr(R"("/Trans":{"/S":"/Wipe","/Type":"/Trans"})"));
  EXPECT_THAT(json, HasSubstr(R"("/Trans":{"/D":0.5,"/S":"/R","/Type":"/Trans"})"));
}

}  // namespace
