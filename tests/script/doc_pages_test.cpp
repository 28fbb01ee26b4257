// Reading and changing pages: boxes, labels, rotations, deletion, copies and moves.
#include <gmock/gmock.h>

#include <regex>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// The pages' texts as pdftotext reads them, one a line.
std::string PageTexts(const std::string& path) {
  std::string text = PdfText(path);
  std::string lines;
  for (char c : text) {
    // A form feed closes a page and becomes a bar, so a blank page leaves a bar with nothing
    // before it and the last page has its bar too. Line breaks are dropped. "Page 3||Page 2|"
    // therefore stands for three pages, the second of them blank.
    if (c == '\f')
      lines += '|';
    else if (c != '\n')
      lines += c;
  }
  return lines;
}

// The number of the object that a key of a saved page refers to, as in "/Thumb 12 0 R".
std::string ReferenceOf(const std::string& path, int page, const std::string& key) {
  // Pages count from 0 here and from 1 in qpdf's list, so page 0 is looked up as "page 1: ". A
  // page or key that is not found gives an empty string, and so does a reference whose generation
  // is not 0.
  const std::string pages = RunProgram({"qpdf", "--show-pages", path}).out;
  std::smatch found;
  const std::regex pageLine("page " + std::to_string(page + 1) + ": (\\d+) 0 R");
  if (!std::regex_search(pages, found, pageLine)) return {};
  // A match holds iterators into the string it was found in, so the searched texts are named
  // variables that outlive it. The page's object number is used here before the search below fills
  // the match again.
  const std::string dictionary = RunProgram({"qpdf", "--show-object=" + found[1].str(), path}).out;
  // The key goes into the pattern as it stands, so it must hold no character with a meaning of its
  // own in a regular expression.
  const std::regex reference(key + " (\\d+) 0 R");
  return std::regex_search(dictionary, found, reference) ? found[1].str() : std::string();
}

// Keeps the path that a run saves to and the path that the checks read in one place: a test passes
// Save() to Expect and then inspects Saved().
class DocPages : public ScriptTest {
 protected:
  std::string Saved() const { return Path("out.pdf"); }
  Arguments Save() const { return {"-o", Saved()}; }
};

TEST_F(DocPages, BoxesAreShownRotatedAndFallBackToTheMediaBox) {
  // Boxes read as left, top, right, bottom, measured from the lower left corner of the crop box as
  // the page is shown. On page 0 the trim box gives 50-10, 360-20, 250-10, 60-20, so
  // 40,340,240,40. Page 1 is turned by 90 degrees, which takes a point x,y to y-20,310-x: the
  // media corner 0,0 lands on -20,310 and 612,792 on 772,-302. Page 2 has neither box and answers
  // with its media box.
  Open(PdfBuilder(3)
           .Page(0, "/CropBox [10 20 310 420] /TrimBox [50 60 250 360]")
           .Page(1, "/Rotate 90 /CropBox [10 20 310 420]"));
  Expect({{"getPageBox()", "0,400,300,0"},
          {"getPageBox('Trim')", "40,340,240,40"},
          {"getPageBox('Trim', 2)", "0,792,612,0"},
          {"getPageBox('Crop', 1)", "0,300,400,0"},
          {"getPageBox('Media', 1)", "-20,310,772,-302"},
          {"getPageBox('BBox', 2)[0] > 60 && getPageBox('BBox', 2)[0] < 80", "true"},
          {"getPageBox('crop')", Throws("TypeError", "cBox")},
          {"getPageBox('Crop', 3)", Throws("TypeError", "nPage")}});
}

// The rows run in order on one document, so each sees what the earlier ones changed.
TEST_F(DocPages, SettingBoxesWritesUserSpace) {
  Open(PdfBuilder(4)
           .Page(1, "/Rotate 90")
           .Page(2, "/TrimBox [0 0 100 100]")
           .Page(3, "/CropBox [0 0 9 9]"));
  // A call without a rectangle takes the box away, after which the page falls back to 0,792,612,0.
  // The bare setPageBoxes() means the crop box and reaches as far as page 3, whose box of 9 by 9
  // goes. A rectangle of two numbers is refused, and BBox can be read but not set.
  Expect({{"setPageBoxes('Crop', 1, 1, [0, 300, 200, 0]); getPageBox('Crop', 1)", "0,300,200,0"},
          {"setPageBoxes('Trim', 2); getPageBox('Trim', 2)", "0,792,612,0"},
          {"setPageBoxes('Art', 0, 0, [1, 2]);", Throws("TypeError", "rBox")},
          {"setPageBoxes('BBox')", Throws("TypeError", "cBox")},
          {"setPageBoxes('Media'); getPageBox('Media', 0)", "0,792,612,0"},
          {"setPageBoxes(); getPageBox('Crop', 3)", "0,792,612,0"}},
         Save());
  ExpectValidPdf(Saved());
  // Reading the saved file shows that the removed trim box stayed away and that the refused art
  // box left nothing behind.
  ExpectInFile(Saved(),
               {{"getPageBox('Trim', 2)", "0,792,612,0"}, {"getPageBox('Art', 0)", "0,792,612,0"}});
}

TEST_F(DocPages, RotationsAndTheirErrors) {
  // Ranges include their end, so 1 to 2 turns two pages. With a start alone just that page turns,
  // which is why page 4 still reads 0 after the save. A turn of -90 is kept as 270, and 45 is
  // refused because it is no multiple of 90.
  Expect({{"setPageRotations(1, 2, 90); [0, 1, 2, 3].map(n => getPageRotation(n))", "0,90,90,0"},
          {"setPageRotations({nStart: 3, nRotate: -90}); getPageRotation(3)", "270"},
          {"setPageRotations({nRotate: 45})", Throws("TypeError", "nRotate")},
          {"setPageRotations(2, 9)", Throws("TypeError", "nEnd")},
          {"getPageRotation(5)", Throws("TypeError", "nPage")}},
         Save());
  EXPECT_THAT(PdfInfo(Saved()), HasSubstr("Pages: 5"));
  // Page 2 still has its 90, so the call whose range ended at 9 changed nothing before it was
  // refused.
  ExpectInFile(Saved(), {{"[0, 1, 2, 3, 4].map(n => getPageRotation(n))", "0,90,90,270,0"}});
}

// Pages that their file packs into streams of objects, with what they inherit, read as the file
// holds them until they change, and then as changed.
TEST_F(DocPages, PackedPagesReadAsTheirFileHoldsThemAndThenAsChanged) {
  const auto page = PdfBuilder::PageReference;
  PdfBuilder pdf(4);
  // The rotation and the crop box stand on the root of the tree. Pages 0 and 3 inherit both, page
  // 1 overrides both, and page 2 inherits both and adds a trim box.
  pdf.PageTree("/Count 4 /Kids [" + page(0) + ' ' + page(1) + ' ' + page(2) + ' ' + page(3) +
               "] /Rotate 180 /CropBox [10 20 310 420]")
      .Page(1, "/Rotate 90 /CropBox [0 0 200 300]")
      .Page(2, "/TrimBox [50 60 250 360]")
      .Catalog("/PageLabels << /Nums [0 << /S /A >>] >>")
      .Write(Path("packed.pdf"));
  // The test is about packed pages, so it stops here if qpdf could not pack them.
  ASSERT_EQ(RunProgram({"qpdf", "--object-streams=generate", "--replace-input", Path("packed.pdf")})
                .status,
            0);
  const std::string report =
      "[0, 1, 2, 3].map(n => [getPageLabel(n), getPageRotation(n), getPageBox('Crop', n), "
      "getPageBox('Trim', n)].join(' ')).join(' | ')";
  // At 180 degrees a point x,y shows at 310-x,420-y, so the trim box of page 2 reads
  // 60,360,260,60, and the media box that stands in for a missing one reads -302,420,310,-372. The
  // new crop box of page 0 keeps the corner at 310,420, so its media box reads the same
  // afterwards. Page 3 turns to 90 and follows the other mapping, y-20,310-x.
  ExpectInFile(Path("packed.pdf"),
               {{report,
                 "A 180 0,400,300,0 -302,420,310,-372 | B 90 0,200,300,0 0,200,792,-412 | "
                 "C 180 0,400,300,0 60,360,260,60 | D 180 0,400,300,0 -302,420,310,-372"},
                // The last page read is the first to change.
                {"setPageRotations(3, 3, 90); setPageBoxes('Crop', 0, 0, [0, 100, 200, 0]); "
                 "setPageLabels(2, ['r']); " +
                     report,
                 "A 180 0,100,200,0 -302,420,310,-372 | B 90 0,200,300,0 0,200,792,-412 | "
                 "iii 180 0,400,300,0 60,360,260,60 | iv 90 0,300,400,0 -20,310,772,-302"}});
}

TEST_F(DocPages, LabelsAreNumberedInTheirStyle) {
  // Without a start number a range carries on from the page's own number: page 2 begins at 3, in
  // decimals when no style is given. A given start number counts for the first page of the range,
  // so 3 in style A makes page 4 a C. With five pages, index 5 is refused.
  Expect({{"getPageLabel(2)", "3"},
          {"setPageLabels(0, ['r', 'Intro ']); setPageLabels(2); "
           "[0, 1, 2, 3].map(n => getPageLabel(n))",
           "Intro i,Intro ii,3,4"},
          {"setPageLabels(4, ['A', '', 3]); getPageLabel(4)", "C"},
          {"setPageLabels(5)", Throws("TypeError", "nPage")}},
         Save());
  ExpectInFile(Saved(), {{"getPageLabel(1) + '/' + getPageLabel(4)", "Intro ii/C"}});
}

// Labels are as long as a document asks only up to a point, and never wrap round.
TEST_F(DocPages, LabelsOfHugeNumbersAreBounded) {
  // Each thousand of a roman number is one m, so this start would need 9000000000000 of them. The
  // label is cut at 1000 characters instead. The decimal range starts at the largest signed 64-bit
  // number, so its second page shows whether the sum is made without overflow.
  Open(
      PdfBuilder(4).Catalog("/PageLabels << /Nums [0 << /S /r /St 9000000000000000 >> "
                            "2 << /S /D /St 9223372036854775807 >>] >>"));
  Expect(
      {{"[0, 1].map(n => getPageLabel(n).length + getPageLabel(n).slice(0, 3))", "1000mmm,1000mmm"},
       {"[2, 3].map(n => getPageLabel(n))", "9223372036854775807,9223372036854775808"}});
}

// A sound tree is read through its nodes' counts until every page is needed; the numbers must be
// those of the whole list, also where a node that holds as many pages as kids holds a node.
TEST_F(DocPages, PagesOfNestedTreesAreFoundThroughTheirCounts) {
  const auto page = [](int number) { return PdfBuilder::PageReference(number); };
  // In the second shape the middle node has a count of 2 and two kids, as a flat list would, yet
  // one kid is itself a node. Taking equal numbers as proof of a flat list would mistake that node
  // for page 1.
  const struct {
    std::string shape;
    std::vector<std::pair<std::string, std::vector<int>>> nodes;  // source, the pages under it
  } shapes[] = {
      {"nested",
       {{"/Count 3 /Kids [" + page(0) + ' ' + page(1) + ' ' + page(2) + "]", {0, 1, 2}},
        {"/Count 2 /Kids [" + page(3) + ' ' + page(4) + "]", {3, 4}}}},
      {"hidden",
       {{"/Count 1 /Kids [" + page(1) + "]", {1}},
        {"/Count 2 /Kids [" + page(0) + " @inner]", {0}},
        {"/Count 3 /Kids [" + page(2) + ' ' + page(3) + ' ' + page(4) + "]", {2, 3, 4}}}},
  };
  for (const auto& [shape, nodes] : shapes) {
    SCOPED_TRACE(shape);
    PdfBuilder pdf(5);
    std::vector<std::string> references;
    for (const auto& [source, pages] : nodes) {
      std::string node = source;
      // The placeholder stands for the node made just before, so an inner node must be listed
      // right ahead of the one that holds it. Its reference is taken off the list, or the root
      // would name it as a kid a second time. The 6 is the length of "@inner".
      if (const size_t at = node.find("@inner"); at != node.npos) {
        node.replace(at, 6, references.back());
        references.pop_back();
      }
      references.push_back(pdf.AddObject("<< /Type /Pages " + node + " /Parent 2 0 R >>"));
      // A page points to the node directly above it, which is why the table lists for a node only
      // its own pages and not those of a node inside it.
      for (int number : pages) pdf.Parent(number, references.back());
    }
    std::string kids;
    for (const std::string& reference : references) kids += reference + ' ';
    pdf.PageTree("/Count 5 /Kids [" + kids + "]").Catalog("/OpenAction [" + page(3) + " /Fit]");
    pdf.Write(Path("tree.pdf"));
    RunProgram({"qpdf", "--object-streams=generate", "--replace-input", Path("tree.pdf")});
    // Pages are asked for from the back: 4, then 1, then 0. Word 1 of "Page 5" is 5, so the words
    // give the page numbers. The opening action sets pageNum to 3. Joining both outputs makes any
    // message on the error stream fail the comparison.
    const ProcessResult result = Run(
        {Path("tree.pdf"), "-e",
         "[numPages, pageNum, getPageNthWord(4, 1), getPageNthWord(1, 1), getPageNthWord(0, 1)]"});
    EXPECT_EQ(result.out + result.err, "5,3,5,2,1\n");
  }
}

TEST_F(DocPages, DeletingKeepsAPageAndMendsTheOutline) {
  PdfBuilder pdf(4);
  // The outline item and the opening action both lead to page 2, "Page 3" by its text, which the
  // test later deletes.
  const std::string item =
      pdf.AddObject("<< /Title (Third) /Dest [" + PdfBuilder::PageReference(2) + " /Fit] >>");
  Open(pdf.Catalog("/Outlines " + pdf.AddObject("<< /First " + item + " /Last " + item + " >>") +
                   " /OpenAction << /S /GoTo /D [" + PdfBuilder::PageReference(2) + " /Fit] >>"));
  // Deleting 0 to 3 would leave no page and is refused. Without arguments page 0 goes, so the old
  // page 2 moves to index 1, and that is the one the last call removes.
  Expect({{"deletePages(0, 3)", Throws("TypeError", "nEnd")},
          {"deletePages(4)", Throws("TypeError", "nStart")},
          {"deletePages(); numPages", "3"},
          {"deletePages({nStart: 1}); numPages", "2"}},
         Save());
  ExpectValidPdf(Saved());
  EXPECT_EQ(PageTexts(Saved()), "Page 2|Page 4|");
  const ProcessResult json = RunProgram({"qpdf", "--json", "--json-key=outlines", Saved()});
  // The outline item stays with its title, and its destination becomes null instead of pointing to
  // a page that is gone.
  EXPECT_THAT(json.out, HasSubstr("Third"));
  EXPECT_THAT(json.out, HasSubstr("\"dest\": null"));
  // Nor does opening the document lead to the page that went.
  EXPECT_THAT(RunProgram({"qpdf", "--show-object=1", Saved()}).out, Not(HasSubstr("/OpenAction")));
}

// The names of deleted pages go with them, and so do the pages' objects.
TEST_F(DocPages, DeletedPagesLoseTheirNames) {
  PdfBuilder pdf(4);
  // The names are in sorted order, as a name tree needs them. One has null in place of a page, and
  // it is expected to go along with the names of the deleted pages.
  pdf.Names("/Pages << /Names [(back) " + PdfBuilder::PageReference(3) + " (cover) " +
            PdfBuilder::PageReference(0) + " (inner) " + PdfBuilder::PageReference(1) +
            " (none) null] >>");
  Open(pdf);
  Expect({{"deletePages(0, 1); numPages", "2"}}, Save());
  ExpectValidPdf(Saved());
  // Unpacked output lets names and page texts be found by plain search. qpdf writes just the
  // objects that can still be reached, so finding "(Page 1)" would mean that something still leads
  // to that page.
  const std::string saved =
      RunProgram({"qpdf", "--qdf", "--object-streams=disable", Saved(), "-"}).out;
  EXPECT_THAT(saved, HasSubstr("(back)"));
  for (const char* gone : {"(cover)", "(inner)", "(none)", "(Page 1)", "(Page 2)"}) {
    EXPECT_EQ(saved.find(gone), std::string::npos) << gone;
  }
}

TEST_F(DocPages, PagesMadeFromTemplatesGoWhereOnlySpawningIsAllowed) {
  // Assembly is refused, filling in is allowed; pages 2 and 3 were made from the template.
  const std::vector<std::string> rights = {"--assemble=n", "--modify-other=n"};
  // The two documents differ in one thing, the name under which page 0 is registered as the
  // template "form". The marks on pages 2 and 3 are the same in both.
  const auto document = [&](bool withTemplate) {
    PdfBuilder pdf(4);
    pdf.Catalog("/AcroForm << /Fields [] >>").Page(2, "/TemplateInstantiated /form");
    pdf.Page(3, "/TemplateInstantiated /form");
    if (withTemplate)
      pdf.Names("/Pages << /Names [(form) " + PdfBuilder::PageReference(0) + "] >>");
    return pdf.Encrypt("", "owner", rights);
  };
  Open(document(true));
  // The range 1 to 2 holds page 1, which did not come from a template, so the whole call is
  // refused. Going from page 3 to page 2 keeps the indexes valid between the calls.
  Expect({{"deletePages(1, 2)", Throws("NotAllowedError")},
          {"deletePages(3); numPages", "3"},
          {"deletePages(2); numPages", "2"}});
  Open(document(false));
  // The mark on a page is not enough: with no template registered under that name, the same pages
  // may not be deleted.
  Expect({{"deletePages(2, 3)", Throws("NotAllowedError")}});
}

TEST_F(DocPages, NewAndMovedPages) {
  Open(PdfBuilder(3));
  // From 1,2,3 a blank page goes to the end, one to the front, and one asked for at 10 to the end:
  // _,1,2,3,_,_. movePage(1) sends "Page 1" last, giving _,2,3,_,_,1, and movePage(2, -1) puts
  // "Page 3" first, giving 3,_,2,_,_,1. With six pages, 6 is no place to move after.
  Expect({{"newPage(); numPages", "4"},
          {"newPage(0, 200, 100); getPageBox('Media', 0)", "0,100,200,0"},
          {"newPage(10); numPages", "6"},
          {"movePage(1); movePage(2, -1); numPages", "6"},
          {"movePage(0, 6)", Throws("TypeError", "nAfter")}},
         Save());
  ExpectValidPdf(Saved());
  EXPECT_EQ(PageTexts(Saved()), "Page 3||Page 2|||Page 1|");
}

TEST_F(DocPages, PagesOfOtherFilesAreCopied) {
  const std::string source = Path("source.pdf");
  PdfBuilder(3).Text(0, "Other 1").Text(1, "Other 2").Text(2, "Other 3").Write(source);
  Open(PdfBuilder(3));
  // Place -1 is ahead of the first page, and with no range one page is copied, the first. After
  // the second call the pages are O1,1,2,3,O2,O3, with O for "Other". Replacing from page 5 has
  // room for one page, so of the three offered "Other 1" goes in and the count stays 6.
  Expect({{"insertPages()", Throws("MissingArgError", "cPath")},
          {"insertPages(-1, 'source.pdf'); numPages", "4"},
          {"insertPages({nPage: 3, cPath: 'source.pdf', nStart: 1, nEnd: 2}); numPages", "6"},
          {"replacePages(5, 'source.pdf', 0, 2); numPages", "6"},
          {"insertPages(0, 'source.pdf', 3)", Throws("TypeError", "nStart")},
          {"insertPages(0, '   ')", Throws("TypeError", "cPath")},
          {"insertPages(0, 'missing.pdf')", Throws("RaiseError", "missing.pdf")}},
         Save());
  // With its source gone, the saved file must hold the copied pages itself.
  std::filesystem::remove(source);
  ExpectValidPdf(Saved());
  EXPECT_EQ(PageTexts(Saved()), "Other 1|Page 1|Page 2|Page 3|Other 2|Other 1|");
  // An untrusted document may not read other files.
  ExpectInDocument({{"insertPages(0, 'document.pdf')", Throws("NotAllowedError")},
                    {"replacePages(0, 'document.pdf')", Throws("NotAllowedError")}});
}

TEST_F(DocPages, ExtractedPagesMakeADocumentOrAFile) {
  // Without a path the call returns a new document, whose page 0 is "Page 2". With a path it
  // writes a file and returns null. The variable part lives on to the last row, which extracts
  // from the extracted document.
  Expect({{"var part = extractPages(1, 2); [part.numPages, part.getPageNthWord(0, 1)]", "2,2"},
          {"extractPages({cPath: 'part.pdf', nStart: 4}) === null", "true"},
          {"extractPages(0, 0, 'part.txt')", Throws("NotAllowedError")},
          {"part.extractPages(0, 0, '" + Path("copy.pdf") + "') === null", "true"}});
  ExpectValidPdf(Path("part.pdf"));
  EXPECT_EQ(PageTexts(Path("part.pdf")), "Page 5|");
  EXPECT_EQ(PageTexts(Path("copy.pdf")), "Page 2|");
  ExpectInDocument({{"extractPages(0, 0, 'x.pdf')", Throws("NotAllowedError")}});
}

TEST_F(DocPages, ExtractingOverAFileAsksFirst) {
  // Without an answer the question is declined, and the document's own file stays whole.
  const ProcessResult declined = Expect(
      {{"extractPages(0, 1, path)",
        Throws("GeneralError", "The user declined to replace the file " + Path("document.pdf"))}});
  EXPECT_THAT(declined.err, HasSubstr("already exists. Do you want to replace it?"));
  EXPECT_EQ(PageTexts(Path("document.pdf")), "Page 1|Page 2|Page 3|Page 4|Page 5|");

  // The same question is now answered with Yes, so the file of one page is replaced by two.
  // Extracting copies, so the document still has its five pages.
  PdfBuilder(1).Write(Path("other.pdf"));
  Expect({{"extractPages(3, 4, '" + Path("other.pdf") + "'); numPages", "5"}}, {"--answer", "Yes"});
  EXPECT_EQ(PageTexts(Path("other.pdf")), "Page 4|Page 5|");
}

TEST_F(DocPages, ThumbnailsShowThePageInTheColoursOfTheirPalette) {
  Expect({{"addWatermarkFromText({cText: 'O', nFontSize: 600, aColor: ['RGB', 1, 0, 0]}); "
           "addThumbnails(0)",
           "undefined"}},
         Save());
  const std::string thumbnail = ReferenceOf(Saved(), 0, "/Thumb");
  const std::string pixels =
      RunProgram({"qpdf", "--show-object=" + thumbnail, "--filtered-stream-data", Saved()}).out;
  // Palette entries 180 and 215 are pure red and white; the rest are where they blend, or the text.
  const auto count = [&](uint8_t index) { return std::ranges::count(pixels, char(index)); };
  ASSERT_FALSE(pixels.empty());
  EXPECT_GT(count(215), pixels.size() / 2);
  EXPECT_GT(count(180), pixels.size() / 20);
  // A fatal check stops at the first bad pixel instead of reporting every one.
  for (const char pixel : pixels) ASSERT_LT(uint8_t(pixel), 226);
}

TEST_F(DocPages, ThumbnailsAndWebLinks) {
  // The two addresses end in punctuation that belongs to the sentence, and the second has no
  // scheme.
  Open(PdfBuilder(3).Text(1, "See https://example.org/menu, or (www.example.com).\nNo link."));
  Expect({{"addWeblinks()", "2"},
          {"addThumbnails(0, 1)", "undefined"},
          {"addThumbnails(0, 3)", Throws("TypeError", "nEnd")}},
         Save());
  ExpectValidPdf(Saved());
  const std::string json = RunProgram({"qpdf", "--json", Saved()}).out;
  EXPECT_THAT(json, HasSubstr("https://example.org/menu\""));
  EXPECT_THAT(json, HasSubstr("http://www.example.com\""));
  EXPECT_THAT(json, HasSubstr("/Thumb"));
  const std::string thumbnail = ReferenceOf(Saved(), 1, "/Thumb");
  ASSERT_FALSE(thumbnail.empty());
  EXPECT_THAT(RunProgram({"qpdf", "--show-object=" + thumbnail, Saved()}).out,
              HasSubstr("/ColorSpace [ /Indexed /DeviceRGB 255 <000000000033"));
  // The clean-up runs on the saved file and writes to another one, so that the last checks see a
  // file from which links and thumbnails were removed rather than one that never had them.
  ExpectInFile(Saved(), {{"removeWeblinks(1)", "2"}, {"removeThumbnails()", "undefined"}},
               {"-o", Path("bare.pdf")});
  const std::string bare = RunProgram({"qpdf", "--json", Path("bare.pdf")}).out;
  EXPECT_THAT(bare, Not(HasSubstr("/Thumb")));
  EXPECT_THAT(bare, Not(HasSubstr("example.org")));
}

// A link is made once, and not over one that the author made to the same address.
TEST_F(DocPages, WebLinksAreNotMadeTwice) {
  ExpectInFile("/usr/share/doc/libtasn1-doc/libtasn1.pdf",
               {{"addWeblinks()", "6"}, {"addWeblinks()", "0"}}, Save());
  ExpectValidPdf(Saved());
  const std::string json = RunProgram({"qpdf", "--json", Saved()}).out;
  // Counts the links to an address, whoever made them. qpdf's JSON marks text strings with "u:",
  // and the closing quote keeps longer addresses from being counted.
  const auto count = [&](const std::string& text) {
    size_t found = 0;
    for (size_t at = json.find(text); at != json.npos; at = json.find(text, at + 1)) ++found;
    return found;
  };
  EXPECT_EQ(count("\"u:http://fsf.org/\""), 1);
  EXPECT_EQ(count("\"u:https://www.gnu.org/gethelp/\""), 3);

  PdfBuilder pdf(1);
  pdf.Text(0, "See https://example.org/menu and https://example.org/other");
  // Both links of the author lie over the text, but only the first has the address found there. It
  // keeps a second link from being made, while the one that leads elsewhere does not, so one link
  // is added.
  pdf.Page(0,
           "/Annots [<< /Type /Annot /Subtype /Link /Rect [90 710 300 735] "
           "/A << /S /URI /URI (https://example.org/menu) >> >> "
           "<< /Type /Annot /Subtype /Link /Rect [250 710 500 735] "
           "/A << /S /URI /URI (https://example.org/elsewhere) >> >>]");
  Open(pdf);
  Expect({{"addWeblinks()", "1"}});
}

TEST_F(DocPages, ARealManualIsCut) {
  const std::string manual = Path("manual.pdf");
  WriteFile(manual, ReadFile("/usr/share/doc/libtasn1-doc/libtasn1.pdf"));
  // Deleting 1 to n-2 leaves the first and last pages. The script then copies page 5 from its own
  // path: the open document has just two pages, but the file on disk still has them all, so the
  // copy works and makes three.
  const ProcessResult run =
      Run({manual, "-e", "var n = numPages; deletePages(1, n - 2); numPages", "-e",
           "movePage(0); insertPages(0, path, 5); numPages", "-o", Saved()});
  EXPECT_EQ(run.out, "2\n3\n") << run.err;
  ExpectValidPdf(Saved());
  EXPECT_THAT(PdfInfo(Saved()), HasSubstr("Pages: 3"));
}

}  // namespace
