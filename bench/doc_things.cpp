// What the things in documents cost: a large attachment in and out, against writing and reading
// its file, and lists of attachments and bookmarks, which should grow no faster than their length.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "document.h"
#include "tezra/unicode.h"
#include "viewer/answers.h"

namespace {

constexpr size_t kAttachmentSize = 16 << 20;

std::string Bytes() {
  std::string bytes(kAttachmentSize, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  return bytes;
}

void AttachmentFileOnly(benchmark::State& state) {
  const TempFolder folder;
  const std::string bytes = Bytes();
  for (auto _ : state) {
    WriteFile(folder / "in.bin", bytes);
    benchmark::DoNotOptimize(ReadFile(folder / "in.bin"));
  }
}

void AttachmentInAndOut(benchmark::State& state) {
  const Document document{PdfBuilder(1)};
  WriteFile(document.Path("in.bin"), Bytes());
  const std::u16string in = FromUtf8("importDataObject('big', '" + document.Path("in.bin") + "')");
  for (auto _ : state) {
    host::QueueAnswer(document.Path("out.bin"));
    if (!document.Run(state, in + u"; exportDataObject('big')")) break;
  }
  if (std::filesystem::file_size(document.Path("out.bin")) != kAttachmentSize) {
    state.SkipWithError("The exported file differs.");
  }
}

PdfBuilder WithAttachments(int count) {
  PdfBuilder pdf(1);
  std::string names;
  for (int i = 0; i < count; ++i) {
    const std::string file = pdf.AddStream("data " + std::to_string(i), "/Type /EmbeddedFile");
    const std::string name = PdfString("file " + std::to_string(100000 + i));
    names += name + " << /Type /Filespec /F " + name + " /EF << /F " + file + " >> >> ";
  }
  pdf.Names("/EmbeddedFiles << /Names [" + names + "] >>");
  return pdf;
}

// One level of bookmarks under the root, linked both ways. The items follow the root, so their
// numbers are known before they are added.
PdfBuilder WithBookmarks(int count) {
  const int rootNumber = std::stoi(PdfBuilder(1).AddObject(""));
  const auto reference = [](int number) { return std::to_string(number) + " 0 R"; };
  PdfBuilder pdf(1);
  const std::string root =
      pdf.AddObject("<< /Type /Outlines /First " + reference(rootNumber + 1) + " /Last " +
                    reference(rootNumber + count) + " /Count " + std::to_string(count) + " >>");
  for (int i = 1; i <= count; ++i) {
    std::string item = "<< /Title (Bookmark " + std::to_string(i) + ") /Parent " + root;
    if (i > 1) item += " /Prev " + reference(rootNumber + i - 1);
    if (i < count) item += " /Next " + reference(rootNumber + i + 1);
    pdf.AddObject(item + " >>");
  }
  return pdf.Catalog("/Outlines " + root);
}

void List(benchmark::State& state, PdfBuilder (*make)(int), int count, const char* script) {
  const Document document{make(count)};
  const std::u16string list = FromUtf8(script);
  // The first listing also reads each object from the file, once for the document's life.
  if (!document.Run(state, list)) return;
  for (auto _ : state) {
    if (!document.Run(state, list)) break;
  }
}

BENCHMARK(AttachmentFileOnly)->Name("attachment/reference");
BENCHMARK(AttachmentInAndOut)->Name("attachment/16 MB in and out");

// A listing finds the objects of the last one while they are not yet collected, and makes the
// others anew.
constexpr char kListAttachments[] = "dataObjects.length";
BENCHMARK_CAPTURE(List, , WithAttachments, 500, kListAttachments)
    ->Name("attachment list/reference");
BENCHMARK_CAPTURE(List, , WithAttachments, 5000, kListAttachments)
    ->Name("attachment list/ten times as many");
constexpr char kListBookmarks[] = "bookmarkRoot.children.length";
BENCHMARK_CAPTURE(List, , WithBookmarks, 500, kListBookmarks)->Name("bookmark list/reference");
BENCHMARK_CAPTURE(List, , WithBookmarks, 5000, kListBookmarks)
    ->Name("bookmark list/ten times as many");
// The same while a script holds the objects of the last listing.
constexpr char kListHeldBookmarks[] = "globalThis.kept = bookmarkRoot.children; kept.length";
BENCHMARK_CAPTURE(List, , WithBookmarks, 500, kListHeldBookmarks)
    ->Name("held bookmark list/reference");
BENCHMARK_CAPTURE(List, , WithBookmarks, 5000, kListHeldBookmarks)
    ->Name("held bookmark list/ten times as many");

}  // namespace
