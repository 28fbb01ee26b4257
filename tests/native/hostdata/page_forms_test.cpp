// Forms made from pages, and the content and matrices that place them.
#include "hostdata/pdf/page_forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/stream.h"
#include "foundation/atoms.h"
#include "hostdata/cos/cos_doc.h"
#include "hostdata/cos/dictionaries.h"
#include "pdf/document.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "support/process.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/document.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

constexpr QSFixed kOne = kFixedOne;

// Forms are made in target_ from pages of source documents that are opened as needed. The tests
// need not close those sources themselves: the destructor closes the target and then whatever is
// still open.
class PageForms : public testing::Test {
 protected:
  PageForms() { target_.create(); }
  ~PageForms() override {
    target_.close();
    host::CloseRemainingDocuments();
  }

  PDDoc Open(const std::string& path) { return host::OpenDocument(path, PasswordPrompt::kNever); }
  // Uses the same file name each time, so a second call in one test overwrites the file that the
  // first document was opened from.
  PDDoc Open(const PdfBuilder& pdf) {
    pdf.Write(folder_ / "source.pdf");
    return Open(folder_ / "source.pdf");
  }
  CosObj Parse(const std::string& syntax) {
    return host::HandleOf(*target_.get(), QPDFObjectHandle::parse(&target_.get()->pdf(), syntax));
  }
  static std::string Syntax(CosObj object) { return host::ObjectOf(object).unparseResolved(); }
  // Reads the decoded content, so the expected text does not depend on how the stream is stored.
  static std::string DataOf(CosObj stream) {
    return host::ReadAll(Owned<QSStm, HostUtility_CloseStream>(
                             HostObjects_OpenStream(stream, CosStreamForm::kDecoded))
                             .get());
  }

  // A one-page document whose page, of the source page's size, draws the form.
  void SaveAsPage(CosObj form, CosObj sourcePage, const std::string& path) {
    // The page and the page tree refer to each other, as parent and kid, so both have to be
    // indirect.
    const CCosDict page = target_.newDict(kIndirect);
    const CCosDict pages = target_.newDict(kIndirect);
    const CCosDict root = target_.getRoot();
    root.put(Type_K, target_.newName(HostKernel_AtomFromString("Catalog"), kDirect));
    root.put(HostKernel_AtomFromString("Pages"), pages);
    pages.put(Type_K, target_.newName(HostKernel_AtomFromString("Pages"), kDirect));
    const CCosArray kids = target_.newArray(kDirect);
    kids.put(0, page);
    pages.put(children_K, kids);
    pages.put(HostKernel_AtomFromString("Count"), target_.newInteger(1, kDirect));

    QSFixedRect box;
    PICosGetRect(sourcePage, CropBox_K, box);
    // An empty rectangle stands for a missing CropBox, and the MediaBox is used instead.
    if (box == QSFixedRect{}) PICosGetRect(sourcePage, MediaBox_K, box);
    page.put(Type_K, target_.newName(HostKernel_AtomFromString("Page"), kDirect));
    page.put(parent_K, pages);
    PICosPutRect(target_.get(), page, MediaBox_K, box);
    // The form of an upright page is moved back exactly where its box was.
    QSFixedMatrix matrix;
    PICosGetMatrix(form, Matrix_K, matrix);
    // The content below undoes only the move in the form's matrix, not a turn, so this helper
    // suits upright pages alone.
    EXPECT_EQ(matrix.a, kOne);
    char content[100];
    // The move is fixed point, so it is divided by 65536: an h of -306 * 65536 is written as
    // 306.00000. Five decimals are finer than one fixed-point step.
    std::snprintf(content, sizeof content, "q 1 0 0 1 %.5f %.5f cm /FRM Do Q", -matrix.h / 65536.0,
                  -matrix.v / 65536.0);
    const CQSStm source(content, std::strlen(content));
    page.put(Contents_K, target_.newStream(source, CCosDict(), CosStreamForm::kDecoded));
    const CCosDict resources = target_.newDict(kDirect);
    const CCosDict forms = target_.newDict(kDirect);
    forms.put(FRM_K, form);
    resources.put(XObject_K, forms);
    page.put(Resources_K, resources);
    target_.save(CQSPathName(path.c_str(), false), "%PDF-1.7");
  }

  std::string Render(const std::string& path, int page) {
    // The counter gives each image its own name, so two renderings in one test do not overwrite
    // each other.
    const std::string image = folder_ / ("page" + std::to_string(rendered_++));
    // At 60 pixels to the inch a letter page is 510 by 660 pixels, one byte each in gray. With
    // -singlefile the output name gets no page number, so the image is found under exactly this
    // name.
    const ProcessResult run =
        RunProgram({"pdftoppm", "-r", "60", "-gray", "-f", std::to_string(page), "-l",
                    std::to_string(page), "-singlefile", path, image});
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadFile(image + ".pgm");
  }

  // How many bytes of two images of one size differ, and by how much at most.
  static std::pair<int, int> Differences(const std::string& a, const std::string& b) {
    EXPECT_EQ(a.size(), b.size());
    int count = 0, most = 0;
    // Images of unequal size already fail the check above; the loop then stays within the shorter
    // one.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      // Without the casts a signed char would make 0xFF count as -1, and white against black would
      // differ by 1 instead of 255.
      const int difference = std::abs(static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]));
      if (difference == 0) continue;
      ++count;
      most = std::max(most, difference);
    }
    return {count, most};
  }

  TempFolder folder_;
  CCosDoc target_;
  int rendered_ = 0;
};

TEST_F(PageForms, APageOfARealFileRendersTheSameAsAForm) {
  const std::string original = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";
  const PDDoc doc = Open(original);
  constexpr int kPage = 3;
  // Pages count from 0 here but from 1 in pdftoppm, so page 3 of the file has index 2.
  const PDPage page = HostDocument_AcquirePage(doc, kPage - 1);
  const CosObj form = QFPDFormFromPage(target_.get(), page);
  ASSERT_EQ(HostObjects_GetType(form), CosType::kStream);
  EXPECT_TRUE(DataOf(form).starts_with("q\n"));
  EXPECT_TRUE(DataOf(form).ends_with("Q\n"));

  const std::string saved = folder_ / "form.pdf";
  // The page's box is read from the source document, so this has to come before the documents are
  // closed. What is rendered afterwards depends on the saved file alone.
  SaveAsPage(form, HostDocument_PageGetObject(page), saved);
  host::CloseRemainingDocuments();
  EXPECT_EQ(RunProgram({"qpdf", "--check", saved}).status, 0);
  const std::string expected = Render(original, kPage);
  // Guards against two empty or nearly empty images passing as equal.
  ASSERT_GT(expected.size(), 1000);
  // The form's box is the bounds of what the page draws, whose edges fall inside pixels: a few
  // pixels there may be a shade lighter.
  const auto [count, most] = Differences(Render(saved, 1), expected);
  EXPECT_LT(count, 100);
  EXPECT_LT(most, 64);
}

TEST_F(PageForms, TheFormDrawsEachContentStreamBetweenASaveAndARestore) {
  PdfBuilder pdf(2);
  const std::string first = pdf.AddStream("0 0 m");
  const std::string second = pdf.AddStream("1 1 l\n");
  // The nested array is followed in order, while the number and the string among the streams are
  // passed over.
  pdf.Page(0, "/Contents [" + first + " [" + second + " 7] (stray)] /Rotate 90");
  pdf.Page(1, "/Contents null");
  const PDDoc doc = Open(pdf);

  const CosObj form = QFPDFormFromPage(target_.get(), HostDocument_AcquirePage(doc, 0));
  // The first stream lacks a final newline and gets one, which keeps its last operator apart from
  // what follows. The second has one already and gets no other.
  EXPECT_EQ(DataOf(form), "q\n0 0 m\n1 1 l\nQ\n");
  EXPECT_EQ(Syntax(HostObjects_DictGet(form, BBox_K)), "[ 0 0 612 792 ]");
  EXPECT_EQ(Syntax(HostObjects_DictGet(form, Name_K)), "/FRM");
  EXPECT_EQ(HostObjects_GetDocument(HostObjects_DictGet(form, Resources_K)), target_.get());
  // The turn by 270 degrees follows the move of the box's centre to the origin.
  QSFixedMatrix matrix;
  PICosGetMatrix(form, Matrix_K, matrix);
  // The centre (306, 396) is moved to the origin first and then turned with a factor of 0xFFFF,
  // one step short of 1. So h is -396 * 0xFFFF, which is -396 * 0x10000 + 0x18C, and v is 306 *
  // 0xFFFF, which is 306 * 0x10000 - 0x132.
  EXPECT_EQ(matrix,
            (QSFixedMatrix{0, -0xFFFF, 0xFFFF, 0, -396 * kOne + 0x18C, 306 * kOne - 0x132}));

  // The background is drawn from the top left corner downwards, so this box becomes 0 10 20 -10
  // re: left, top, width, and a height of bottom minus top.
  const QSFixedRect box{.left = 0, .top = 10 * kOne, .right = 20 * kOne, .bottom = 0};
  // Starts at a value that is no count, so the 0 checked below shows that the call wrote it.
  int32_t flattened = -1;
  const CosObj boxed = QFPDFormFromPageEx(target_.get(), HostDocument_AcquirePage(doc, 1), true,
                                          &box, true, &flattened);
  // The white background covers the box, under all that the page draws.
  EXPECT_EQ(DataOf(boxed), "q\nq /DeviceGray cs 1 sc 0 10 20 -10 re f Q\nQ\n");
  EXPECT_EQ(Syntax(HostObjects_DictGet(boxed, BBox_K)), "[ 0 0 20 10 ]");
  EXPECT_EQ(flattened, 0);
}

TEST_F(PageForms, ABoxTakesOutWhatLiesWhollyOutsideIt) {
  PdfBuilder pdf(1);
  // Against the box from 0 to 50, the first square lies inside, the second meets it only at the
  // point (50, 50), and the text at (100, 100) lies outside.
  pdf.Page(0, "/Contents " + pdf.AddStream("0 0 1 rg 10 10 20 20 re f 50 50 10 10 re f\n"
                                           "BT /F1 12 Tf 100 100 Td (Gone) Tj ET"));
  const PDDoc doc = Open(pdf);
  const QSFixedRect box{.left = 0, .top = 50 * kOne, .right = 50 * kOne, .bottom = 0};
  const CosObj form = QFPDFormFromPageEx(target_.get(), HostDocument_AcquirePage(doc, 0), true,
                                         &box, false, nullptr);
  // The white background comes first; the square that touches the box at a corner stays.
  EXPECT_EQ(DataOf(form),
            "q\nq /DeviceGray cs 1 sc 0 50 50 -50 re f Q\n0 0 1 rg\n10 10 20 20 re f\n"
            "50 50 10 10 re f\nQ\n");
  EXPECT_EQ(Syntax(HostObjects_DictGet(form, BBox_K)), "[ 0 0 50 50 ]");
  // The resources are copies, whole.
  const CosObj resources = HostObjects_DictGet(form, Resources_K);
  EXPECT_EQ(HostObjects_GetDocument(resources), target_.get());
  // The font stays in the resources even though the text that used it is gone from the content.
  EXPECT_NE(Syntax(resources).find("/Helvetica"), std::string::npos);

  // Without the host's content tables, the box only bounds the form.
  const auto* inspector = std::exchange(gHostContentInspectorHFT, nullptr);
  const CosObj plain = QFPDFormFromPageEx(target_.get(), HostDocument_AcquirePage(doc, 0), true,
                                          &box, false, nullptr);
  // The table is global, so it is put back right after the call; otherwise later tests would run
  // without it as well.
  gHostContentInspectorHFT = inspector;
  EXPECT_TRUE(DataOf(plain).ends_with("(Gone) Tj ET\nQ\n")) << DataOf(plain);
  // The white background is missing here too, although the same argument asked for it, and the
  // operators keep the layout of the source stream instead of standing one to a line.
  EXPECT_TRUE(DataOf(plain).starts_with("q\n0 0 1 rg")) << DataOf(plain);
  EXPECT_EQ(Syntax(HostObjects_DictGet(plain, BBox_K)), "[ 0 0 50 50 ]");
}

TEST_F(PageForms, AFormWithinABoxOfARealPageDrawsWhatIsInsideAsBefore) {
  const std::string original = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";
  const PDDoc doc = Open(original);
  constexpr int kPage = 3;
  const PDPage page = HostDocument_AcquirePage(doc, kPage - 1);
  // The top half of the page: the title and the first entries of the contents.
  const QSFixedRect box{.left = 0, .top = 792 * kOne, .right = 612 * kOne, .bottom = 396 * kOne};
  const CosObj form = QFPDFormFromPageEx(target_.get(), page, true, &box, false, nullptr);
  ASSERT_EQ(HostObjects_GetType(form), CosType::kStream);
  // The entries that lie wholly below are gone; the one that the edge cuts stays.
  const std::string whole = DataOf(QFPDFormFromPage(target_.get(), page));
  // Shows that the word is in the page's content at all; otherwise its absence from the smaller
  // form would prove nothing.
  EXPECT_NE(whole.find("(Concept)"), std::string::npos);
  EXPECT_EQ(DataOf(form).find("(Concept)"), std::string::npos);
  EXPECT_NE(DataOf(form).find("(DER)"), std::string::npos);

  const std::string saved = folder_ / "form.pdf";
  SaveAsPage(form, HostDocument_PageGetObject(page), saved);
  host::CloseRemainingDocuments();
  EXPECT_EQ(RunProgram({"qpdf", "--check", saved}).status, 0);
  // At 60 pixels to the inch, the top half is 330 rows of 510 pixels.
  const std::string expected = Render(original, kPage);
  const std::string drawn = Render(saved, 1);
  ASSERT_EQ(drawn.size(), expected.size());
  // The pixels are the last 510 * 660 bytes of the file, so whatever comes before them is the
  // header.
  const size_t header = expected.size() - 510 * 660;
  // Stops two rows short of the box's edge at row 330, and the check for white starts two rows
  // after it, since pixels along the edge may come out blended.
  const size_t half = 328 * 510;
  // Glyphs placed through the form's matrix may be a shade off at a few pixels.
  const auto [count, most] = Differences(drawn.substr(header, half), expected.substr(header, half));
  EXPECT_LT(count, 50);
  EXPECT_LE(most, 2);
  // What lies below is gone.
  EXPECT_EQ(drawn.substr(header + 332 * 510).find_first_not_of('\xFF'), std::string::npos);
  // The original does draw something down there, so the white area in the form is due to the box.
  EXPECT_NE(expected.substr(header + 332 * 510).find_first_not_of('\xFF'), std::string::npos);
}

TEST_F(PageForms, APageOfADocumentThatForbidsCopiesGivesNoForm) {
  const PDDoc doc = Open(PdfBuilder(1).Encrypt("", "owner", {"--extract=n"}));
  EXPECT_FALSE(HasPermmissionToBeSourceForCosAppearance(doc));
  // A refusal shows as the null object, not as an error.
  EXPECT_EQ(QFPDFormFromPage(target_.get(), HostDocument_AcquirePage(doc, 0)), CosObj());
  // With no document there is nothing to forbid the copy, so the answer is yes.
  EXPECT_TRUE(HasPermmissionToBeSourceForCosAppearance(nullptr));
}

TEST_F(PageForms, APageDictionaryAloneGetsALetterBoxUnlessItInheritsOne) {
  const CosObj page = Parse("<< /Contents null >>");
  const CosObj form = QFPDFormFromCoPage(target_.get(), page);
  EXPECT_EQ(Syntax(HostObjects_DictGet(form, BBox_K)), "[ 0 0 612 792 ]");
  // An upright page is only moved, by half its width and height, which puts the centre of the box
  // at the origin: 612 / 2 is 306 and 792 / 2 is 396.
  EXPECT_EQ(Syntax(HostObjects_DictGet(form, Matrix_K)), "[ 1 0 0 1 -306 -396 ]");

  const CosObj parent = Parse("<< /MediaBox [0 0 200 100] /Rotate -90 >>");
  HostObjects_DictPut(page, parent_K, parent);
  const CosObj inherited = QFPDFormFromCoPage(target_.get(), page);
  EXPECT_EQ(Syntax(HostObjects_DictGet(inherited, BBox_K)), "[ 0 0 200 100 ]");
  QSFixedMatrix matrix;
  PICosGetMatrix(inherited, Matrix_K, matrix);
  // The inherited turn of -90 goes the opposite way from the 90 degrees tested earlier, where b
  // was negative. Here the factor is exactly 1, not 0xFFFF.
  EXPECT_EQ(matrix.b, kOne);
}

TEST_F(PageForms, AnnotationsDrawnInRenderAsOnThePage) {
  PdfBuilder pdf(1);
  const std::string appearance =
      pdf.AddStream("0 g 0 0 50 30 re f", "/Type /XObject /Subtype /Form /BBox [0 0 50 30]");
  const std::string annotation = "/Type /Annot /Subtype /Square /AP << /N " + appearance + " >>";
  // Both annotations use one appearance, but flag 2 hides the second. The page reports both, and
  // only the first is counted as drawn in.
  pdf.Page(0, "/Annots [<< " + annotation + " /Rect [400 100 450 130] >> << " + annotation +
                  " /Rect [10 10 60 40] /F 2 >>]");
  pdf.Write(folder_ / "annotated.pdf");
  const PDDoc doc = Open(folder_ / "annotated.pdf");
  const PDPage page = HostDocument_AcquirePage(doc, 0);
  EXPECT_EQ(HostDocument_PageGetNumAnnots(page), 2);

  int32_t flattened = -1;
  const CosObj form = QFPDFormFromPageEx(target_.get(), page, false, nullptr, true, &flattened);
  ASSERT_EQ(HostObjects_GetType(form), CosType::kStream);
  EXPECT_EQ(flattened, 1);
  const std::string data = DataOf(form);
  EXPECT_TRUE(data.starts_with("q\n")) << data;
  // The page's content is closed with its own restore before the annotation's save, so no graphics
  // state left by the page reaches the annotation.
  EXPECT_NE(data.find("Q\nq\n"), std::string::npos) << data;
  EXPECT_NE(data.find(" Do"), std::string::npos) << data;
  // The box holds the page's text and the drawn annotation, but not the hidden one.
  QSFixedRect box;
  PICosGetRect(form, BBox_K, box);
  EXPECT_LE(box.left, 73 * kOne);
  // The hidden annotation begins at 10, 10, so it would pull the left and bottom edges out to 10
  // if it were counted. Instead the bottom at 100 and the right at 450 are those of the visible
  // one.
  EXPECT_GT(box.left, 60 * kOne);
  EXPECT_EQ(box.bottom, 100 * kOne);
  EXPECT_EQ(box.right, 450 * kOne);
  EXPECT_GT(box.top, 720 * kOne);
  EXPECT_LT(box.top, 740 * kOne);

  const std::string saved = folder_ / "form.pdf";
  SaveAsPage(form, HostDocument_PageGetObject(page), saved);
  host::CloseRemainingDocuments();
  EXPECT_EQ(RunProgram({"qpdf", "--check", saved}).status, 0);
  const std::string expected = Render(folder_ / "annotated.pdf", 1);
  // Unlike the page from the real file, this one must match in every pixel.
  EXPECT_EQ(Differences(Render(saved, 1), expected), std::make_pair(0, 0));

  // Without flattening, the annotation is not in the form.
  const PDDoc again = Open(folder_ / "annotated.pdf");
  // The fixture closes only target_, so this second target has to be closed by the test itself.
  CCosDoc other;
  other.create();
  const CosObj plain = QFPDFormFromPageEx(other.get(), HostDocument_AcquirePage(again, 0), false,
                                          nullptr, false, &flattened);
  // The count held 1 from the earlier call, so it is set to 0 even when flattening is not asked
  // for.
  EXPECT_EQ(flattened, 0);
  EXPECT_EQ(DataOf(plain).find(" Do"), std::string::npos);
  other.close();
}

TEST_F(PageForms, AnnotationsAreDrawnInOnlyWhenVisibleWithAnAppearance) {
  // An appearance is required, and flags 2 (hidden) and 32 (no view) rule an annotation out. One
  // with IRT is a reply and stays out, also when RT is absent, because R is the default; with RT
  // as Group it belongs to a group and is drawn.
  const struct {
    const char* annotation;
    bool flattened;
  } cases[] = {
      {"<< /AP << >> >>", true},
      {"<< /AP << >> /F 2 >>", false},
      {"<< /AP << >> /F 32 >>", false},
      {"<< /F 4 >>", false},
      {"<< /AP << >> /IRT << >> >>", false},
      {"<< /AP << >> /IRT << >> /RT /R >>", false},
      {"<< /AP << >> /IRT << >> /RT /Group >>", true},
  };
  for (const auto& [annotation, flattened] : cases) {
    EXPECT_EQ(ShouldFlattenAnnot(nullptr, Parse(annotation), false), flattened) << annotation;
  }
}

TEST_F(PageForms, WrappersNamesAndStamps) {
  // The wrapper moves by half the page's box, 612 / 2 and 792 / 2, which undoes the move that puts
  // a form's centre at the origin.
  EXPECT_EQ(QFCreateWrapperContents(Parse("<< /MediaBox [0 0 612 792] >>"), "Name"),
            "q 1 0 0 1 306 396 cm /Name Do Q");
  std::string text;
  // The number sign is escaped as well, as #23; left alone, it would be read as the start of an
  // escape. Spaces, parentheses and bytes beyond ASCII also become a number sign and two hex
  // digits.
  QFWriteEscapedName(text, HostKernel_AtomFromString("A#B c(d)\xE9"));
  EXPECT_EQ(text, "/A#23B#20c#28d#29#E9");

  const CosObj form = Parse("<< /BBox [0 0 20 10] >>");
  // The stamp is the same form, changed in place: its new Matrix entry is read back below.
  EXPECT_EQ(QFPDFormMakeStampAppearance(form, 90, nullptr), form);
  QSFixedMatrix matrix;
  PICosGetMatrix(form, Matrix_K, matrix);
  QSFixedRect box{.left = 0, .top = 10 * kOne, .right = 20 * kOne, .bottom = 0};
  // The box of 20 by 10 is turned to 10 by 20, and the matrix also moves it so that its lower left
  // corner is at the origin again.
  HostUtility_TransformFixedRect(&box, &matrix, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.bottom, 0);
  // A quarter turn scales by 0xFFFF / 0x10000.
  EXPECT_NEAR(box.right, 10 * kOne, 32);
  // A length of 20 units loses 20 fixed-point steps at that scale, which is within the 32 allowed.
  EXPECT_NEAR(box.top, 20 * kOne, 32);
}

}  // namespace
