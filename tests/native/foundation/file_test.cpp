// Paths, files and streams, through the real host and on real files.
#include "foundation/file.h"

#include <gtest/gtest.h>

#include "core/folders.h"
#include "foundation/host_error.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

class Files : public testing::Test {
 protected:
  // Names a path inside this test's own temporary folder. The file need not exist.
  CQSPathName Path(std::string_view name) { return CQSPathName((folder_ / name).c_str(), false); }

  TempFolder folder_;
};

TEST_F(Files, RelativePathsStartInAFolderOrBesideAFile) {
  // Resolves a relative path against a base. Adopt takes over the host's path, so it is released
  // with the temporary object.
  const auto resolve = [](const char* relative, const CQSPathName& base) {
    return CQSPathName::Adopt(HostUtility_PathFromDIPath(nullptr, relative, base.get()), nullptr)
        .diPath();
  };
  // A base that names a file stands for the folder around it, while one with a trailing slash is
  // itself the starting folder. A path with a leading slash ignores the base, and its ".." stops
  // at the root.
  EXPECT_EQ(resolve("./x/../b", Path("a.pdf")), folder_ / "b");
  EXPECT_EQ(resolve("b", Path("new/")), folder_ / "new/b");
  EXPECT_EQ(resolve("/../b", Path("a.pdf")), "/b");
  EXPECT_EQ(Path("a").getParent().diPath(), folder_ / "");
  // The "%41" is part of the file name here, so its percent sign is itself escaped. The accented
  // letter is escaped as its two UTF-8 bytes.
  EXPECT_EQ(CQSPathName("/a b/é#?%41", true).urlPath(), "file:///a%20b/%C3%A9%23%3F%2541");

  // The 10 units include the zero. Cut off there, the text would name "/a.sh" although it ends in
  // ".pdf", so both ways of making a path refuse it.
  const CQSText withZero(std::u16string_view(u"/a.sh\0.pdf", 10));
  EXPECT_FALSE(CQSPathName(withZero.get(), false));
  EXPECT_EQ(HostUtility_PathFromDIPathText(nullptr, withZero.get(), nullptr), nullptr);
  CQSPathName escaping = Path("");
  // Appending may not climb out of the folder: the path becomes invalid instead.
  escaping.appendFile("../x");
  EXPECT_FALSE(escaping);
}

TEST_F(Files, SiblingsEqualityAndPdfRecognition) {
  // The path is passed by value, so only this copy changes. A null part is kept, only the last
  // extension is replaced, and a folder without a file name gets "*" as its name.
  const auto replaced = [](CQSPathName path, const char* baseName, const char* extension) {
    path.replaceParts(baseName, extension);
    return path.diPath();
  };
  EXPECT_EQ(replaced(Path("a.b.pdf"), nullptr, "fdf"), folder_ / "a.b.fdf");
  EXPECT_EQ(replaced(Path("a.pdf"), "new", nullptr), folder_ / "new.pdf");
  EXPECT_EQ(replaced(Path(""), nullptr, "js"), folder_ / "*.js");

  // The same file reached through another file system counts as equal, whichever side it stands
  // on.
  const CQSPathName alternate(Path("a").get(), HostUtility_GetAlternateFileSystem());
  EXPECT_TRUE(alternate == Path("a"));
  EXPECT_FALSE(Path("b") == alternate);

  // The header may follow other bytes, and the extension matches in either case. The second file
  // has the right extension but no version after its header, so it fails once the content is
  // looked at.
  WriteFile(folder_ / "a.PDF", "junk%PDF-1.4");
  WriteFile(folder_ / "b.pdf", "%PDF-");
  EXPECT_TRUE(Path("a.PDF").isPDF(true, CQSPathName::PdfKind::kPdf));
  EXPECT_FALSE(Path("a.PDF").isPDF(false, CQSPathName::PdfKind::kFdf));
  EXPECT_FALSE(Path("b.pdf").isPDF(true, CQSPathName::PdfKind::kEither));
}

TEST_F(Files, ReplacingIsAllOrNothingAndKeepsLinkAndMode) {
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  WriteFile(folder_ / "target", "the old bytes");
  fs::permissions(folder_ / "target", mode);
  fs::create_symlink("target", folder_ / "link");

  // The file is closed at the end of this statement without its replacement being completed, so
  // the 7 bytes are discarded and the old content stays.
  HostUtility_WriteFile(OpenFile(Path("link"), QSFileMode::kReplace).get(), "dropped", 7);
  EXPECT_EQ(ReadWholeFile(Path("link")), "the old bytes");
  // Writing through the link must change the file it points to and keep that file's permissions.
  ReplaceWholeFile(Path("link"), "new");
  EXPECT_EQ(ReadFile(folder_ / "target"), "new");
  EXPECT_EQ(fs::status(folder_ / "target").permissions(), mode);
  // Only the target and the link may remain, with no intermediate file beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), {}), 2);

  const QSErrorCode code = CatchHostError([&] { ReplaceWholeFile(Path("no/file"), ""); });
  char message[256];
  // The code alone is enough to get back the full message with the path and the system's reason.
  EXPECT_EQ(HostUtility_GetErrorString(code, message, sizeof message),
            "Cannot write " + folder_ / "no/file" + ": No such file or directory.");
  // A device has to raise an error here instead of passing for an empty file.
  EXPECT_NE(CatchHostError([] { ReadWholeFile(CQSPathName("/dev/null", false)); }), kNoError);
}

TEST_F(Files, LinesKeepBlanksWhereverABlockEnds) {
  // With 1023 characters the "\r" is byte 1023 and the "\n" byte 1024. A reader that works in
  // blocks of 1024 bytes gets the pair in two pieces and must still see one break.
  const std::string longLine(1023, 'x');
  WriteFile(folder_ / "in", longLine + "\r\na\n\nb\n\rc");
  std::vector<CTZStr> lines;
  CQSFile file;
  file.readStringVector(Path("in"), lines);
  file.writeStringVector(Path("in"), lines, /*append=*/false);
  // Only the last line, "c", is left to append, which explains the second "c" in the expected
  // content.
  lines.erase(lines.begin(), lines.end() - 1);
  file.writeStringVector(Path("in"), lines, /*append=*/true);
  EXPECT_EQ(ReadFile(folder_ / "in"), longLine + "\na\n\nb\nc\nc\n");

  file.open(Path("out"), QSFileMode::kWriteOrCreate);
  // The "\r\n" is written as a single "\n", so the file has 2 bytes and position 3 lies beyond its
  // end.
  EXPECT_EQ(file.appendString("x\r\n"), 2u);
  EXPECT_EQ(CatchHostError([&] { file.setPos(3); }), kErrorEndOfFile);
  file.close();
}

// A line is bytes of its own length, even where they begin as marked text would.
TEST_F(Files, LinesThatBeginAsMarkedTextAreWrittenAsTheyWereRead) {
  // The literal is split because a hexadecimal escape would take the following "a" as another
  // digit. The length is given because the text contains a zero byte.
  const std::string lines = std::string(
      "\xFE\xFF"
      "a\n\xFE\xFF"
      "a\0b\n",
      10);
  WriteFile(folder_ / "in", lines);
  std::vector<CTZStr> read;
  CQSFile file;
  file.readStringVector(Path("in"), read);
  file.writeStringVector(Path("in"), read, /*append=*/false);
  // What follows the last break counts as one more, empty line. Writing ends each line with a
  // break, hence the extra one.
  EXPECT_EQ(ReadFile(folder_ / "in"), lines + '\n');
}

TEST_F(Files, SpecialFolderIsMadeOnRequestAndListedInOrder) {
  host::SetFolders(folder_ / "application", folder_ / "user");
  CQSPathName scripts;
  const auto find = [&](bool create) {
    return scripts.initSpecialFolder(QVSpecialCategory::kUser, QVSpecialFolder::kJavaScript,
                                     create);
  };
  // Without the request the missing folder is only reported. The next call creates it.
  EXPECT_EQ(find(false), kErrorFileNotFound);
  ASSERT_EQ(find(true), kNoError);
  // The files are made out of order, so the expected "abc" shows that the listing sorts them.
  for (const std::string name : {"b", "c", "a"})
    WriteFile(folder_ / "user/JavaScripts/" + name, "");

  std::string names;
  QSPathName item;
  const QSFolderIterator walk = HostUtility_FirstFolderItem(nullptr, scripts.get(), &item);
  // The first item is already filled in when the loop begins, so it is used before the next one is
  // fetched. Each item is adopted and thereby released.
  do {
    names += CQSPathName::Adopt(item, nullptr).getFilename();
  } while (HostUtility_NextFolderItem(nullptr, walk, &item));
  HostUtility_EndFolderItems(nullptr, walk);
  EXPECT_EQ(names, "abc");
}

TEST_F(Files, TemporaryFileIsPrivateAndLeavesNothing) {
  // Only the last part of the suggested name is used, so the file stays inside the temporary
  // folder. A name that ends in a slash leaves nothing to use and gives an invalid path.
  const CQSPathName path = miCreateQSTempFile("../../a.txt");
  ReplaceWholeFile(path, "x");
  EXPECT_EQ(path.getFilename(), "a.txt");
  EXPECT_EQ(fs::status(host::TemporaryFolder()).permissions(), fs::perms::owner_all);
  EXPECT_FALSE(miCreateQSTempFile("folder/"));
  EXPECT_FALSE(fs::is_empty(host::TemporaryFolder()));
  miDestroyTempFile(path);
  // Destroying the file must also remove whatever was created around it.
  EXPECT_TRUE(fs::is_empty(host::TemporaryFolder()));
}

TEST(Streams, ShortReadsAreJoinedAndFailuresRaise) {
  // Delivers a single byte per call, however many are asked for, and reports a failure once the
  // counter is used up.
  const auto trickle = [](char* buffer, size_t, void* left) -> size_t {
    *buffer = 'x';
    return --*static_cast<int*>(left) >= 0 ? 1 : kStreamProcFailed;
  };
  int left = 4;
  char buffer[4];
  const OwnedStream stream(HostUtility_NewProcReadStream(trickle, &left));
  // Two items of two bytes take four calls, which bring the counter from 4 to 0. The next read
  // therefore fails, and ReadAll must raise that instead of returning a shorter text.
  EXPECT_EQ(HostUtility_ReadStream(buffer, 2, 2, stream.get()), 2u);
  EXPECT_EQ(CatchHostError([&] { ReadAll(stream.get()); }), kErrorFileRead);
  EXPECT_EQ(CatchHostError([&] { HostUtility_WriteStream("x", 1, 1, stream.get()); }),
            kErrorFileWrite);

  // Zero bytes are content like others and must not end the reading.
  const std::string bytes(10000, '\0');
  EXPECT_EQ(ReadAll(OwnedStream(HostUtility_OpenMemoryStream(bytes.data(), bytes.size())).get()),
            bytes);
}

}  // namespace
