// Reading pages as laid out: what it costs after changes, and that it follows them.
#include <gmock/gmock.h>

#include <qpdf/QPDFPageObjectHelper.hh>

#include "opened_files.h"
#include "pdf/document.h"
#include "pdf/reading.h"
#include "pdf/words.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"
#include "tezra/unicode.h"

namespace {

using Reading = OpenedFiles;

// The page's words and the corner of its first, as "word word ... @ x,y".
std::string Words(PDDoc doc, int32_t page) {
  std::string text;
  const std::vector<_t_PDWord> words = host::ReadWords(doc, page);
  for (const _t_PDWord& word : words) text += ToUtf8(word.text) + " ";
  if (!words.empty()) {
    text += "@ " + std::to_string(words[0].quad.tl.h >> 16) + "," +
            std::to_string(words[0].quad.tl.v >> 16);
  }
  return text;
}

void Change(PDDoc doc, const std::function<void(QPDF&)>& change) {
  change(host::CosDocOf(doc).pdf());
  host::CosDocOf(doc).NoteChange();
}

TEST_F(Reading, APageIsReadAloneOrManyFromTheFileAndAgainOnlyAfterAChange) {
  PdfBuilder pdf(40);
  pdf.Text(3, "Fourth page").Text(4, "Fifth page").Page(4, "/Rotate 90");
  const PDDoc doc = Open(pdf);
  uint64_t before = host::ReadingsLoaded();
  const auto laidOut = [&] {
    return host::ReadingsLoaded() - std::exchange(before, host::ReadingsLoaded());
  };
  const std::string fourth = Words(doc, 3), fifth = Words(doc, 4);
  EXPECT_THAT(fourth, testing::StartsWith("Fourth page @ 72,"));
  EXPECT_EQ(Words(doc, 3), fourth);
  EXPECT_EQ(laidOut(), 3);
  for (int32_t page = 10; page < 40; ++page) {
    EXPECT_EQ(Words(doc, page), "Page " + std::to_string(page + 1) + " @ 72,728");
  }
  EXPECT_EQ(Words(doc, 3), fourth);
  EXPECT_EQ(Words(doc, 4), fifth);
  EXPECT_EQ(laidOut(), host::kPagesReadAlone - 3 + 1);

  Change(doc, [](QPDF& pdf) {
    pdf.getTrailer().getKey("/Info").replaceKey("/Title", QPDFObjectHandle::newString("New"));
  });
  EXPECT_EQ(Words(doc, 4), fifth);
  EXPECT_EQ(Words(doc, 4), fifth);
  EXPECT_EQ(Words(doc, 3), fourth);
  EXPECT_EQ(laidOut(), 2);

  HostDocument_DeletePages(doc, 0, 0, nullptr, nullptr);
  EXPECT_EQ(Words(doc, 2), fourth);
  EXPECT_EQ(laidOut(), 1);

  // What a page inherits from the nodes above it, and a change of its content.
  Change(doc, [doc](QPDF& pdf) {
    QPDFObjectHandle page = host::PagesOf(doc)[2];
    pdf.getRoot().getKey("/Pages").replaceKey("/Resources", page.getKey("/Resources"));
    page.removeKey("/Resources");
    QPDFPageObjectHelper(page).addPageContents(
        QPDFObjectHandle::newStream(&pdf, "BT /F1 12 Tf 72 600 Td (Added) Tj ET"), false);
  });
  EXPECT_EQ(Words(doc, 2), "Fourth page Added " + fourth.substr(fourth.find('@')));
  EXPECT_EQ(laidOut(), 1);
}

// The count of a tree that is read through its nodes' counts is kept between changes, and must
// follow each one: an edit of the tree's objects as a plug-in makes it, and changes of pages.
TEST_F(Reading, ThePageCountAndTheLastPageFollowChangesOfTheTree) {
  const PDDoc doc = Open(PdfBuilder(5));
  ASSERT_TRUE(doc->pagesUnlisted);
  const CosDoc objects = HostDocument_GetCosDocument(doc);
  const auto atom = HostKernel_AtomFromString;
  const CosObj root = HostObjects_DictGet(HostObjects_GetRoot(objects), atom("Pages"));
  const auto last = [&] {
    const int32_t count = HostDocument_GetPageCount(doc);
    return std::to_string(count) + ": " + Words(doc, count - 1);
  };
  EXPECT_EQ(last(), "5: Page 5 @ 72,728");
  HostObjects_ArrayRemoveNth(HostObjects_DictGet(root, atom("Kids")), 4);
  HostObjects_DictPut(root, atom("Count"), HostObjects_NewInteger(objects, kDirect, 4));
  EXPECT_EQ(last(), "4: Page 4 @ 72,728");
  EXPECT_TRUE(doc->pagesUnlisted);

  // A copy of one of its own pages, which draws with the font that the tree's root gives it.
  HostDocument_InsertPages(doc, 3, doc, 0, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(last(), "5: Page 1 @ 72,728");
  HostDocument_DeletePages(doc, 3, 4, nullptr, nullptr);
  EXPECT_EQ(last(), "3: Page 3 @ 72,728");
}

// Words read from the whole file are placed by poppler's own boxes and turns of the page, and those
// read alone by the document's: both in user space alike.
TEST_F(Reading, CroppedAndTurnedPagesReadFromTheFileAsAlone) {
  const int32_t first = host::kPagesReadAlone;
  PdfBuilder pdf(first + 3);
  pdf.Page(first, "/Rotate 90")
      .Page(first + 1, "/Rotate 270 /CropBox [36 36 560 760]")
      .Page(first + 2, "/Rotate -180 /CropBox [600 780 20 30]");
  const PDDoc doc = Open(pdf);
  for (int32_t page = 0; page < first; ++page) Words(doc, page);
  std::vector<std::string> fromTheFile;
  for (int32_t page = first; page < first + 3; ++page) {
    fromTheFile.push_back(Words(doc, page));
    EXPECT_EQ(fromTheFile.back(), "Page " + std::to_string(page + 1) + " @ 72,728");
  }
  Change(doc, [](QPDF& pdf) {
    pdf.getTrailer().getKey("/Info").replaceKey("/Title", QPDFObjectHandle::newString("New"));
  });
  for (int32_t page = first; page < first + 3; ++page) {
    EXPECT_EQ(Words(doc, page), fromTheFile[page - first]);
  }
}

// As a link's text drawn twice, for the screen and in another colour for print.
TEST_F(Reading, OptionalContentThatIsOffIsNotRead) {
  PdfBuilder pdf(2 + host::kPagesReadAlone);
  const std::string print = pdf.AddObject("<< /Type /OCG /Name (Print) >>");
  const std::string content = pdf.AddStream(
      "BT /F1 12 Tf 72 720 Td (Shown) Tj ET /OC /Print BDC BT /F1 12 Tf 72 600 Td (Print) Tj ET "
      "EMC BT /F1 12 Tf 72 500 Td (Also) Tj ET");
  pdf.Page(1, "/Contents " + content +
                  " /Resources << /Font << /F1 << /Type /Font /Subtype "
                  "/Type1 /BaseFont /Helvetica >> >> /Properties << /Print " +
                  print + " >> >>");
  pdf.Catalog("/OCProperties << /OCGs [" + print + "] /D << /OFF [" + print + "] >> >>");
  const PDDoc doc = Open(pdf);
  EXPECT_THAT(Words(doc, 1), testing::StartsWith("Shown Also @"));
  for (int32_t page = 2; page < 2 + host::kPagesReadAlone; ++page) Words(doc, page);
  EXPECT_THAT(Words(doc, 1), testing::StartsWith("Shown Also @"));
  Change(doc, [](QPDF& pdf) {
    pdf.getTrailer().getKey("/Info").replaceKey("/Title", QPDFObjectHandle::newString("New"));
  });
  EXPECT_THAT(Words(doc, 1), testing::StartsWith("Shown Also @"));
}

TEST_F(Reading, APageThatLeadsToGreatDepthIsRead) {
  // A chain of objects deeper than a recursion's stack.
  constexpr int kDepth = 100'000;
  PdfBuilder pdf(1);
  const int first = std::stoi(PdfBuilder(1).AddObject(""));
  for (int i = 1; i < kDepth; ++i) {
    pdf.AddObject("<< /Next " + std::to_string(first + i) + " 0 R >>");
  }
  pdf.AddObject("<< >>");
  const PDDoc doc =
      Open(pdf.Text(0, "Deep").Page(0, "/PieceInfo " + std::to_string(first) + " 0 R"));
  EXPECT_THAT(Words(doc, 0), testing::StartsWith("Deep @"));
}

}  // namespace
