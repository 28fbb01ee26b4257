// Colour conversion rules, output intents, colour profiles and a document's requirements.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class Colour : public ScriptTest {
 protected:
  // An ICC profile's header, which is all that the viewer reads of it.
  void AddProfile(const std::string& file, const char (&space)[5]) const {
    // The profiles lie in the home folder of the test's run.
    std::filesystem::create_directories(Path("home/ColorProfiles"));
    std::string header(128, '\0');
    // The array of five characters makes the compiler insist on four letters and the closing zero,
    // so shorter names are padded, as in "RGB ". Exactly four bytes are replaced and the header
    // keeps its 128 bytes. Offset 16 holds the profile's colour space, and offset 36 the signature
    // that marks an ICC profile.
    header.replace(16, 4, space);
    header.replace(36, 4, "acsp");
    std::ofstream(Path("home/ColorProfiles/" + file), std::ios::binary) << header;
  }
};

using Requirements = ScriptTest;

TEST_F(Colour, RulesReachTheHostFieldByField) {
  AddProfile("sRGB.icc", "RGB ");
  // A constant that was overwritten and then deleted has its own value 32 again, while one deleted
  // untouched is gone. The two actions then set different fields, so that a field passed on in the
  // wrong place would show in the host's line.
  const auto run = Expect({
      {"var a = getColorConvertAction(); [a.matchAttributesAll, a.matchAttributesAny, "
       "a.matchIntent, a.action, a.convertProfile, a.embed, a.constants.renderingIntents.Any, "
       "a.constants.renderingIntents.Document, a.constants.spaceFlags.CMYKSpace]",
       "0,-1,-1,0,,true,-1,-1,1024"},
      {"a.constants.objectFlags.ObjText = 1; delete a.constants.objectFlags.ObjText;"
       "delete a.constants.renderingIntents.Any;"
       "[a.constants.objectFlags.ObjText, 'Any' in a.constants.renderingIntents]",
       "32,false"},
      {"Object.assign(a, {action: a.constants.actions.Convert, convertProfile: 'sRGB',"
       "  matchAttributesAll: a.constants.objectFlags.ObjText, colorantName: 'Gold',"
       "  preserveBlack: true});"
       "var b = Object.assign(getColorConvertAction(), {convertProfile: 'Unknown', alias: 'Ink',"
       "  isProcessColor: true, embed: false});"
       "colorConvertPage(1, [a, b], [])",
       "null"},
      {"colorConvertPage(0, [a])", Throws("MissingArgError", "inkActions")},
      {"colorConvertPage(0, 1, [])", Throws("TypeError", "actions")},
      {"colorConvertPage(0, [null], [])", Throws("TypeError")},
      {"colorConvertPage(7, [], [])", Throws("RaiseError")},
  });
  // Pages count from 0 for scripts and from 1 here, so page 1 is told as page 2. ObjText, 32,
  // appears as 0x20 and an unset -1 as 0xffffffff. The profile sRGB is found in the folder;
  // Unknown is not and arrives as an empty name.
  EXPECT_THAT(run.err,
              HasSubstr("Colour conversion of document.pdf page 2: actions=["
                        "{attributesAll=0x20 attributesAny=0xffffffff spacesAll=0x0 "
                        "spacesAny=0xffffffff intent=-1 action=1 convertIntent=-1 "
                        "profile=\"sRGB\" embed=1 preserveBlack=1 blackPoint=0 colorant=\"Gold\" "
                        "alias=\"\" process=0} "
                        "{attributesAll=0x0 attributesAny=0xffffffff spacesAll=0x0 "
                        "spacesAny=0xffffffff intent=-1 action=0 convertIntent=-1 profile=\"\" "
                        "embed=0 preserveBlack=0 blackPoint=0 colorant=\"\" alias=\"Ink\" "
                        "process=1}] inks=[] (recorded, not carried out)"));
}

TEST_F(Colour, AListThatGrowsWhileItIsReadKeepsItsLength) {
  const auto run =
      Expect({{"var a = getColorConvertAction(), list = [a];"
               "Object.defineProperty(a, 'embed', {get() { list.push(a); return 1 }});"
               "[colorConvertPage(0, list, []), list.length]",
               ",2"}});
  EXPECT_THAT(run.err, HasSubstr("actions=[{"));
  EXPECT_THAT(run.err, HasSubstr("process=0}] inks=[]"));
  // No second action follows the first, though the list held two by then.
  EXPECT_THAT(run.err, Not(HasSubstr("process=0} {")));
}

TEST_F(Colour, OutputIntentsNeedAKnownProfileOfAPrintingSpace) {
  AddProfile("Coated FOGRA39.icc", "CMYK");
  AddProfile("Lab.icm", "Lab ");
  // Lab is listed with the other profile, so it is its colour space that is refused and not its
  // name. Names go without their .icc or .icm ending.
  const auto run = Expect({
      {"embedOutputIntent('Coated FOGRA39')", "undefined"},
      {"embedOutputIntent('Lab')", Throws("GeneralError")},
      {"embedOutputIntent('Missing')", Throws("GeneralError")},
      {"app.printColorProfiles", "Coated FOGRA39,Lab"},
  });
  EXPECT_THAT(run.err, HasSubstr("Output intent of document.pdf: profile=\"Coated FOGRA39\" "
                                 "space=\"CMYK\" (recorded, not embedded)"));
  // Without the folder the property is undefined, not an empty list.
  std::filesystem::remove_all(Path("home/ColorProfiles"));
  Expect({{"typeof app.printColorProfiles", "undefined"}});
}

TEST_F(Colour, ADocumentThatMayNotBeChangedIsNotConverted) {
  // The profile exists, so that the refusal below comes from the document's permissions and not
  // from an unknown name.
  AddProfile("Coated FOGRA39.icc", "CMYK");
  Open(PdfBuilder(2).Encrypt("", "owner", {"--modify=none"}));
  Expect({
      {"colorConvertPage(0, [getColorConvertAction()], [])", Throws("NotAllowedError")},
      {"embedOutputIntent('Coated FOGRA39')", Throws("NotAllowedError")},
      {"addRequirement('EnableJavaScripts')", Throws("NotAllowedError")},
  });
}

// The number of requirements of scripts in the saved file.
int CountRequirements(const std::string& path) {
  // Object streams are turned off so that each dictionary stands as plain text in the output,
  // where it can be searched for.
  const ProcessResult shown = RunProgram({"qpdf", "--qdf", "--object-streams=disable", path, "-"});
  int count = 0;
  // The step past the start of a match keeps the next search from finding the same one again.
  for (size_t at = 0; (at = shown.out.find("/S /EnableJavaScripts", at)) != std::string::npos;
       ++at) {
    ++count;
  }
  return count;
}

TEST_F(Requirements, ScriptsStateOnlyWhatThePlugInMeets) {
  // Adding the same requirement twice is no error and must leave one entry in the file.
  Expect({{"addRequirement('EnableJavaScripts'); addRequirement('EnableJavaScripts')", "undefined"},
          {"addRequirement('OCInteract')", Throws("TypeError", "cType")}},
         {"-o", Path("one.pdf")});
  EXPECT_EQ(CountRequirements(Path("one.pdf")), 1);
  ExpectValidPdf(Path("one.pdf"));

  // This starts from the saved file, so the requirement must also be found and removed after a
  // reload.
  ExpectInFile(Path("one.pdf"), {{"removeRequirement('EnableJavaScripts')", "undefined"}},
               {"-o", Path("none.pdf")});
  EXPECT_EQ(CountRequirements(Path("none.pdf")), 0);
  // Removing what is not there is no error either.
  Expect({{"removeRequirement('EnableJavaScripts')", "undefined"}});

  // Here both calls are refused. The first names a type that gave a TypeError above, so the right
  // to call is checked before the argument.
  ExpectInDocument({{"addRequirement('OCInteract')", Throws("NotAllowedError")},
                    {"removeRequirement('EnableJavaScripts')", Throws("NotAllowedError")}});
}

}  // namespace
