// Page content as elements: what each one is, what it draws, and the content written back.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/fixed.h"
#include "core/stream.h"
#include "foundation/host_error.h"
#include "foundation/stream.h"
#include "pdf/cos_document.h"
#include "pdf/document.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/content_builder.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

// Parses page content into elements, checks the box of each and writes the content back. The two
// table tests go through ListPages, which makes every case a page of one PDF file, opens that file
// and collects boxes and rewritten text per page. The last test needs no file: it builds a path by
// hand, adds it to content held in memory and writes the result into another document. Content
// objects are released by hand, while documents are closed when the fixture ends.
constexpr QSFixed kOne = kFixedOne;

// Shared by every page of the fixture.
constexpr char kResources[] =
    "/Font << /Plain << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    " /Measured << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /FirstChar 65"
    " /Widths [500 1000] /FontDescriptor << /FontBBox [0 -200 1000 800] >> >>"
    " /Wide << /Type /Font /Subtype /Type0 /Encoding /Identity-H /DescendantFonts [<<"
    " /Subtype /CIDFontType2 /DW 1000 /W [1 [600]] /FontDescriptor << /FontBBox [0 -100 600 900]"
    " >> >>] >>"
    " /Drawn << /Type /Font /Subtype /Type3 >> >>"
    " /ExtGState << /Thick << /LW 4 >> >>";

// Gives the box as "left bottom right top", or a word for its two special forms: the widest
// possible range means that no bound is known, and a left edge beyond the right one means that
// nothing is drawn.
std::string Bounds(ContentObject element) {
  QSFixedRect r;
  HostContentInspector_GetElementBBox(element, &r);
  if (r.left == INT32_MIN && r.right == INT32_MAX) return "all";
  if (r.left > r.right) return "none";
  return host::FixedToText(r.left) + ' ' + host::FixedToText(r.bottom) + ' ' +
         host::FixedToText(r.right) + ' ' + host::FixedToText(r.top);
}

std::string Repeated(std::string_view text, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

class ContentElements : public testing::Test {
 protected:
  // ListPages leaves its document open. The body of the destructor runs before the members are
  // destroyed, so the document is closed while its folder still exists.
  ~ContentElements() override { host::CloseRemainingDocuments(); }

  struct Listed {
    std::vector<std::string> bounds;  // Of each element.
    std::string written;              // The content written back whole.
  };

  // Each case is the content of one page of a real file.
  std::vector<Listed> ListPages(const std::vector<std::string>& cases) {
    PdfBuilder pdf(static_cast<int>(cases.size()));
    // The matrix maps x to 2x + 5 and keeps y, so the 10 by 10 box covers 5 to 25 across and 0 to
    // 10 up, which is the bound expected of "/Fm Do".
    const std::string form = pdf.AddStream("0 0 10 10 re f",
                                           "/Type /XObject /Subtype /Form /BBox [0 0 10 10]"
                                           " /Matrix [2 0 0 1 5 0]");
    // An image fills the unit square, so "50 0 0 20 100 100 cm" places it from 100 to 150 across
    // and from 100 to 120 up.
    const std::string image =
        pdf.AddStream("\xFF",
                      "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray"
                      " /BitsPerComponent 8");
    const std::string resources = std::string(" /Resources << ") + kResources +
                                  " /XObject << /Fm " + form + " /Im " + image + " >> >>";
    // The pages share the form, the image and the fonts; only the content stream is their own.
    for (size_t i = 0; i < cases.size(); ++i) {
      pdf.Page(static_cast<int>(i), "/Contents " + pdf.AddStream(cases[i]) + resources);
    }
    pdf.Write(folder_ / "cases.pdf");
    const PDDoc doc = host::OpenDocument(folder_ / "cases.pdf", PasswordPrompt::kNever);

    std::vector<Listed> pages;
    for (size_t i = 0; i < cases.size(); ++i) {
      const CosObj page = HostDocument_PageGetObject(HostDocument_AcquirePage(doc, int32_t(i)));
      const ContentObject content =
          HostContentInspector_ContentFromObjects(Get(page, "Contents"), Get(page, "Resources"));
      // This reference points into the vector and is good only until the next page is added, so it
      // must not outlive the pass.
      Listed& listed = pages.emplace_back();
      // There is no count to ask for here: the first index without an element ends the list.
      for (int32_t index = 0;; ++index) {
        const ContentObject element = HostContentInspector_GetElement(content, index);
        if (!element) break;
        listed.bounds.push_back(Bounds(element));
      }
      CosObj written, copied;
      // The new stream goes into scratch_ and not into the opened document, and it can still be
      // read after content has been released.
      HostContentBuilder_ContentToObjects(content, 0, &scratch_, &written, &copied);
      HostContentInspector_Release(content);
      listed.written = DataOf(written);
    }
    return pages;
  }

  static CosObj Get(CosObj dictionary, const char* key) {
    return HostObjects_DictGet(dictionary, HostKernel_AtomFromString(key));
  }

  // Opens the decoded form, so compressed content reads as plain text. The temporary owner closes
  // the stream once ReadAll has returned.
  static std::string DataOf(CosObj stream) {
    return host::ReadAll(Owned<QSStm, HostUtility_CloseStream>(
                             HostObjects_OpenStream(stream, CosStreamForm::kDecoded))
                             .get());
  }

  TempFolder folder_;
  _t_CosDoc scratch_;
};

// The numbers follow from the operators. "2 0 0 2 10 10 cm" doubles and then shifts by 10, so 0 to
// 5 becomes 10 to 20. The thick stroke is 4 wide; half of that times the default miter limit of 10
// is 20, which widens the line from 0 to 10 into -20 to 30. In the open group the shift by 100
// still holds for the second square, whose top at 6 sets the height. The last case opens 100000
// groups and closes 99999, so one "Q" is added.
TEST_F(ContentElements, EachElementIsBoundedInUserSpace) {
  // Each case: the content, then each element with its bounds.
  const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>
      cases = {
          {"0 0 m 10 20 l 5 5 5 5 re f", {{"0 0 m 10 20 l 5 5 5 5 re f", "0 0 10 20"}}},
          // The transformation holds for what follows; state operators stay, whatever the box.
          {"2 0 0 2 10 10 cm 0 0 5 5 re f",
           {{"2 0 0 2 10 10 cm", "all"}, {"0 0 5 5 re f", "10 10 20 20"}}},
          // Strokes reach half the width times the miter limit beyond the path.
          {"/Thick gs 0 0 m 10 0 l S", {{"/Thick gs", "all"}, {"0 0 m 10 0 l S", "-20 -20 30 20"}}},
          // A group is bounded by what it draws; one that the data leaves open is closed.
          {"q 2 0 0 2 0 0 cm Q 0 0 1 1 re f q 1 0 0 1 100 0 cm 0 0 1 1 re f q 0 g Q 0 5 1 1 re f",
           {{"q 2 0 0 2 0 0 cm Q", "none"},
            {"0 0 1 1 re f", "0 0 1 1"},
            {"q 1 0 0 1 100 0 cm 0 0 1 1 re f q 0 g Q 0 5 1 1 re f\nQ", "100 0 101 6"}}},
          // A clip holds beyond its path; a path that is never painted is left alone.
          {"0 0 10 10 re W n 0 0 1 1 re", {{"0 0 10 10 re W n", "all"}, {"0 0 1 1 re", "all"}}},
          {"/Fm Do 50 0 0 20 100 100 cm /Im Do /Missing Do",
           {{"/Fm Do", "5 0 25 10"},
            {"50 0 0 20 100 100 cm", "all"},
            {"/Im Do", "100 100 150 120"},
            {"/Missing Do", "all"}}},
          {"BI /W 1 /H 1 /BPC 8 /CS /G ID \xFF EI 0 0 m",
           {{"BI /W 1 /H 1 /BPC 8 /CS /G ID \xFF EI", "0 0 1 1"}, {"0 0 m", "all"}}},
          {"/Sh sh 1 2 3 frobnicate", {{"/Sh sh", "all"}, {"1 2 3 frobnicate", "all"}}},
          // Groups nested too deeply to follow are left alone.
          {Repeated("q ", 100000) + "0 0 1 1 re f" + Repeated(" Q", 99999),
           {{Repeated("q ", 100000) + "0 0 1 1 re f" + Repeated(" Q", 99999) + "\nQ", "all"}}},
      };
  std::vector<std::string> contents;
  for (const auto& [content, elements] : cases) contents.push_back(content);
  const std::vector<Listed> pages = ListPages(contents);
  for (size_t i = 0; i < cases.size(); ++i) {
    std::vector<std::string> bounds;
    std::string written;
    for (const auto& [text, bound] : cases[i].second) {
      bounds.push_back(bound);
      // Elements are written one to a line, and the "Q" that closes an open group belongs to that
      // group's text.
      written += text + '\n';
    }
    // Comparing the whole lists also catches an element too many or too few.
    EXPECT_EQ(pages[i].bounds, bounds) << cases[i].first;
    EXPECT_EQ(pages[i].written, written) << cases[i].first;
  }
}

// At 10 points the widths 500 and 1000 advance by 5 and 10. B therefore starts at 105 and ends at
// 115; in the second case the -1000 moves it 10 further, to 125. A alone still reaches 110,
// because the font's box is wider than its advance. In the wide font, code 1 has its own width of
// 600 and code 2 falls back to 1000, which gives 16.
TEST_F(ContentElements, TextIsBoundedByItsFontsWidthsAndBoxes) {
  // In the third case each quote operator first moves down by the leading of 20, so the lines sit
  // at 180 and 160, and the rise of 2 lifts them to 182 and 162. With 3 below and 10 above the
  // baseline, the box runs from 159 to 192.
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Each glyph spans its width and the font's box, which reaches 1000 wide and -300 to 1000.
      {"BT /Measured 10 Tf 100 200 Td (AB) Tj ET", "100 197 115 210"},
      {"BT /Measured 10 Tf 100 200 Td [(A) -1000 (B)] TJ ET", "100 197 125 210"},
      {"BT /Measured 10 Tf 2 Ts 1 0 0 1 100 200 Tm 20 TL (A) ' (B) ' ET", "100 159 110 192"},
      // Without widths or a box, each character is taken wide and tall.
      {"BT /Plain 10 Tf (A) Tj ET", "-5 -5 15 15"},
      {"BT /Wide 10 Tf <00010002> Tj ET", "0 -3 16 10"},
      // Glyphs of their own making, a font that is not there, and text that clips.
      {"BT /Drawn 10 Tf (A) Tj ET", "all"},
      {"BT /Gone 10 Tf (A) Tj ET", "all"},
      {"BT /Measured 10 Tf 7 Tr (A) Tj ET", "all"},
      {"BT /Measured 10 Tf 100 200 Td (A) Tj", "100 197 110 210"},
  };
  std::vector<std::string> contents;
  for (const auto& [content, bounds] : cases) contents.push_back(content);
  const std::vector<Listed> pages = ListPages(contents);
  for (size_t i = 0; i < cases.size(); ++i) {
    // The vector holds exactly one string, so each text object must come out as a single element.
    EXPECT_EQ(pages[i].bounds, std::vector{cases[i].second}) << cases[i].first;
  }
  // A text object that the data leaves open is closed.
  EXPECT_EQ(pages.back().written, cases.back().first + "\nET\n");
}

TEST_F(ContentElements, BuiltPathsAreWrittenWithTheRestAndTheResourcesAreCopied) {
  const CosObj resources =
      host::HandleOf(scratch_, QPDFObjectHandle::parse(&scratch_.pdf(), "<< /ProcSet [/PDF] >>"));
  const OwnedStream source(host::NewMemoryStream("0 0 1 1 re f\n9 9 1 1 re f"));
  const CosObj contents =
      HostObjects_NewStream(&scratch_, source.get(), CosStreamForm::kDecoded, {});
  const ContentObject content = HostContentInspector_ContentFromObjects(contents, resources);

  const ContentObject path = HostContentBuilder_NewPath();
  // The rectangle starts at y 10 with a height of -10. Its box is put in order, 0 to 10, but the
  // operands are written back as given.
  HostContentBuilder_AddPathSegment(path, PathSegment::kRectangle, 0, 10 * kOne, 20 * kOne,
                                    -10 * kOne, 0, 0);
  // The point 0.5 0 lies inside the rectangle's box, so it leaves the bounds alone.
  HostContentBuilder_AddPathSegment(path, PathSegment::kMoveTo, kOne / 2, 0, 0, 0, 0, 0);
  HostContentBuilder_SetPathPaintOp(path, kPathFill | kPathEvenOdd);
  const ContentObject rgb = HostContentBuilder_ColorSpaceFromName("DeviceRGB");
  ContentGraphicStateRec state;
  // The set bits say which fields of the record count. Both the colour space and the colour are
  // marked, or they would not be written with the path.
  state.set = kStateFillSpace | kStateFillColor;
  state.fillSpace = rgb;
  state.fill[0] = kOne;
  state.fill[2] = kOne / 4;
  HostContentBuilder_SetGraphicState(path, &state);
  // The path must keep its own hold on the colour space, as /DeviceRGB is still written after this
  // release.
  HostContentInspector_Release(rgb);
  EXPECT_EQ(Bounds(path), "0 0 20 10");
  // Position -1 puts the path in front of the first element. That moves the second rectangle of
  // the source to index 2, the one removed next. From here on only content is released, not the
  // path.
  HostContentBuilder_AddElement(content, -1, path);
  HostContentBuilder_RemoveElement(content, 2);

  // Misuse raises and changes nothing.
  EXPECT_NE(CatchHostError([&] { HostContentBuilder_AddElement(content, 0, path); }), kNoError);
  // Two elements are left, so index 2 is one past the last. The call before this one is refused
  // for a path that is already in content.
  EXPECT_NE(CatchHostError([&] { HostContentBuilder_RemoveElement(content, 2); }), kNoError);
  EXPECT_NE(CatchHostError([&] { HostContentBuilder_ColorSpaceFromName("Pattern"); }), kNoError);
  EXPECT_EQ(HostContentInspector_GetElement(content, 2), nullptr);

  _t_CosDoc destination;
  CosObj written, copied;
  // The resources belong to scratch_, so writing into another document has to copy them there; the
  // copy is then checked to belong to destination.
  HostContentBuilder_ContentToObjects(content, kContentCompressed, &destination, &written, &copied);
  HostContentInspector_Release(content);
  EXPECT_EQ(host::ObjectOf(written).getDict().getKey("/Filter").unparse(), "/FlateDecode");
  // The colour is set between "q" and "Q", so it does not carry over to the rectangle that
  // follows.
  EXPECT_EQ(DataOf(written),
            "q /DeviceRGB cs 1 0 0.25 sc 0 10 20 -10 re 0.5 0 m f* Q\n0 0 1 1 re f\n");
  EXPECT_EQ(HostObjects_GetDocument(copied), &destination);
  EXPECT_EQ(host::ObjectOf(copied).unparseResolved(), "<< /ProcSet [ /PDF ] >>");
}

}  // namespace
