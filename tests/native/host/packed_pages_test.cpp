// What reading the pages of a file that packs them into streams of objects keeps of the file.
#include <gtest/gtest.h>
#include <malloc.h>

#include "opened_files.h"
#include "support/process.h"
#include "tezra/host/document.h"

#ifdef __SANITIZE_ADDRESS__
// The sanitizer's allocator, which serves every allocation in its place, keeps this account.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
// NOLINTEND(bugprone-reserved-identifier)
#endif

namespace {

using PackedPages = OpenedFiles;

// The bytes of the heap in use.
size_t HeapInUse() {
#ifdef __SANITIZE_ADDRESS__
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Each page shares its stream of objects with a large array that nothing reads, which libqpdf
// would read and keep for any page of that stream.
TEST_F(PackedPages, ReadingEveryPageKeepsNoneOfTheOtherObjectsOfItsStream) {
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

  const size_t before = HeapInUse();
  for (int32_t number = 0; number < kPages; ++number) {
    const PDPage page = HostDocument_AcquirePage(doc, number);
    EXPECT_EQ(HostDocument_PageGetRotate(page), 90);
    EXPECT_EQ(HostDocument_PageGetCropBox(page).right, 612 << 16);
    HostDocument_ReleasePage(page);
  }
  // The arrays as objects take many times what their numbers take as text.
  EXPECT_LT(HeapInUse() - before, 2 * kPages * numbers.size());
}

}  // namespace
