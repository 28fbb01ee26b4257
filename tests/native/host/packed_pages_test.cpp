// What reading the pages of a file that packs them into streams of objects keeps of the file.
#include <gtest/gtest.h>
#include <malloc.h>

#include "opened_files.h"
#include "support/process.h"
#include "tezra/host/document.h"

namespace {

using PackedPages = OpenedFiles;

// Each page shares its stream of objects with a large array that nothing reads, which libqpdf
// would read and keep for any page of that stream.
TEST_F(PackedPages, ReadingEveryPageKeepsNoneOfTheOtherObjectsOfItsStream) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "The sanitizer's allocator keeps its own account of the heap.";
#endif
  constexpr int kPages = 50;
  std::string numbers;
  for (int i = 0; i < 4000; ++i) numbers += std::to_string(i) + ' ';
  PdfBuilder pdf(kPages);
  for (int page = 0; page < kPages; ++page) {
    pdf.Page(page,
             "/Rotate 90 /PieceInfo << /Unread " + pdf.AddObject("[" + numbers + "]") + " >>");
  }
  const std::string path = folder_ / "packed.pdf";
  pdf.Write(path);
  ASSERT_EQ(RunProgram({"qpdf", "--object-streams=generate", "--replace-input", path}).status, 0);
  const PDDoc doc = host::OpenDocument(path, PasswordPrompt::kNever);

  const size_t before = mallinfo2().uordblks;
  for (int32_t number = 0; number < kPages; ++number) {
    const PDPage page = HostDocument_AcquirePage(doc, number);
    EXPECT_EQ(HostDocument_PageGetRotate(page), 90);
    EXPECT_EQ(HostDocument_PageGetCropBox(page).right, 612 << 16);
    HostDocument_ReleasePage(page);
  }
  // The arrays as objects take many times what their numbers take as text.
  EXPECT_LT(mallinfo2().uordblks - before, 2 * kPages * numbers.size());
}

}  // namespace
