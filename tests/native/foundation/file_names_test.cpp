// Lines of host files, markers in C streams, DOS names, and names split and put together.
#include "foundation/file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/file.h"
#include "foundation/path_name.h"
#include "support/files.h"

namespace {

// Searches the text as a stream and returns what was written to the output. The output starts as
// "unchanged", so an expected empty result proves that it was really cleared. The size must not
// exceed the 64 bytes of the buffer.
std::string Found(const std::string& text, const char* start, const char* end, uint16_t size,
                  int expected = 1) {
  FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  char out[64] = "unchanged";
  EXPECT_EQ(miFfind(stream, start, end, out, size), expected) << text;
  std::fclose(stream);
  return out;
}

TEST(FileNames, LinesSkipEmptyOnesAndTellWhereToGoOn) {
  TempFolder folder;
  WriteFile(folder / "lines", "\r\nabc\n\nde");
  WriteFile(folder / "ends", "\r\n\n");
  const auto lines = OpenFile(CQSPathName((folder / "lines").c_str(), false), QSFileMode::kRead);
  TZStr out = TZStrNewImpl("old", TZEncoding::kLanguage);
  // The leading break is skipped, "abc" takes bytes 2 to 4 and its break byte 5, so reading goes
  // on at 6. From there the empty line at byte 6 is skipped and "de" ends with the file at 9.
  EXPECT_EQ(QSFileGetLine(lines.get(), out, 0), 6);
  EXPECT_EQ(TZStrView(out), "abc");
  EXPECT_EQ(QSFileGetLine(lines.get(), out, 6), 9);
  EXPECT_EQ(TZStrView(out), "de");
  // At the end the result is -1 and the text is emptied, so the line read before does not linger.
  EXPECT_EQ(QSFileGetLine(lines.get(), out, 9), -1);
  EXPECT_EQ(TZStrView(out), "");

  const auto ends = OpenFile(CQSPathName((folder / "ends").c_str(), false), QSFileMode::kRead);
  // A file of nothing but line breaks has no line to give.
  EXPECT_EQ(QSFileGetLine(ends.get(), out, 0), -1);
  TZStrDelete(out);
}

TEST(FileNames, MarkersAreFoundWhereverAPartialMatchBreaks) {
  EXPECT_EQ(Found("xx BEGIN hello END yy", "BEGIN", "END", 64), " hello ");
  // The size includes the terminator, so 3 characters are kept. The end marker is still found and
  // the call succeeds.
  EXPECT_EQ(Found("xx BEGIN hello END yy", "BEGIN", "END", 4), " he");
  // The second "B" breaks the first match but starts a new one. In the body, "EN" followed by
  // another "N" turns out not to be the marker and has to go to the output.
  EXPECT_EQ(Found("BBEGINxENNEND", "BEGIN", "END", 64), "xENN");
  // After "ABAB" fails to match "ABAC", its last two letters already count as the beginning of the
  // next try. Starting afresh behind them would miss the marker.
  EXPECT_EQ(Found("ABABACdata!ABAB!!AB!C", "ABAC", "AB!C", 64), "data!ABAB!!");
  // Spaces inside a marker are passed over, while those of the body are kept.
  EXPECT_EQ(Found("B E G I Nbody E ND", "BEGIN", "END", 64), "body ");
  EXPECT_EQ(Found("no marker here", "BEGIN", "END", 64, 0), "");
  // Without an end marker the call fails, yet the output holds everything after the start marker.
  EXPECT_EQ(Found("BEGIN open to the end", "BEGIN", "END", 64, 0), " open to the end");
}

TEST(FileNames, DosNamesKeepToEightAndThree) {
  for (const char* valid : {"README.TXT", "DOCS/README.TXT", "", "A{}~`!#(.)&$", "C:"}) {
    EXPECT_TRUE(miIsValidDOSDIPath(valid)) << valid;
  }
  // In turn: nine characters before the dot, four after it, a leading slash, and a character that
  // is not allowed.
  for (const char* invalid : {"READMEFIL.TXT", "README.TEXT", "/README.TXT", "READ*ME.TXT"}) {
    EXPECT_FALSE(miIsValidDOSDIPath(invalid)) << invalid;
  }
  EXPECT_TRUE(miIsValidDOSPath("C:/DOCS/README.TXT"));
  EXPECT_FALSE(miIsValidDOSPath("ABC/README.TXT"));
  EXPECT_FALSE(miIsValidDOSChar('*'));
  EXPECT_FALSE(miIsValidDOSChar('\0'));
}

TEST(FileNames, SplitAndDerive) {
  char path[] = "a/b/c.d";
  char *folder, *name, *extension;
  miFNBreak(path, &folder, &name, &extension);
  EXPECT_STREQ(folder, "a/b");
  EXPECT_STREQ(name, "c");
  EXPECT_STREQ(extension, "d");
  char bare[] = "c";
  // The pointers still hold the parts of the first path, so the missing ones must be set to null
  // explicitly.
  miFNBreak(bare, &folder, &name, &extension);
  EXPECT_EQ(folder, nullptr);
  EXPECT_STREQ(name, "c");
  EXPECT_EQ(extension, nullptr);

  // A null argument keeps that part of the original name, and anything else replaces it. An empty
  // name, as in "/x/", stays empty and still gets the extension.
  const auto derived = [](const char* from, const char* folder, const char* name,
                          const char* extension) {
    char out[64];
    miFNDerive(from, folder, name, extension, out);
    return std::string(out);
  };
  EXPECT_EQ(derived("/x/y.pdf", nullptr, nullptr, "fdf"), "/x/y.fdf");
  EXPECT_EQ(derived("y.pdf", nullptr, "z", nullptr), "z.pdf");
  EXPECT_EQ(derived("/x/README", nullptr, nullptr, nullptr), "/x/README");
  EXPECT_EQ(derived("/x/", nullptr, nullptr, "txt"), "/x/.txt");
  EXPECT_EQ(derived("y", "/out", nullptr, nullptr), "/out/y");
}

TEST(FileNames, PathsAsDeviceIndependentText) {
  TZStr out = TZStrNewImpl("old", TZEncoding::kLanguage);
  const CQSPathName path("/tmp/some file.pdf", false);
  miQSPathNameToString(path.get(), nullptr, out);
  EXPECT_EQ(TZStrView(out), "/tmp/some file.pdf");
  // A null path empties the text instead of leaving the previous one in it.
  miQSPathNameToString(nullptr, nullptr, out);
  EXPECT_EQ(TZStrView(out), "");
  TZStrDelete(out);
}

}  // namespace
