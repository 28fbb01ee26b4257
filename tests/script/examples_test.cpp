// The examples do what their comments say.
#include <gmock/gmock.h>

#include <sstream>

#include "support/script_test.h"

namespace {

using testing::MatchesRegex;

// Runs an example script against a copy of the sample, so that whatever the script does to its
// document leaves the examples folder as it was. Output also insists on status 0 and a silent
// standard error, so its callers need to check only the printed text or the files written.
class Examples : public ScriptTest {
 protected:
  // What the script prints for a copy of the sample document.
  std::string Output(const std::string& script, Arguments arguments = {}) const {
    // The copy is made anew at each call, so no call sees what an earlier script left behind.
    WriteFile(sample_, ReadFile(SourceDir() / "examples/sample.pdf"));
    // The caller's arguments go in front, which puts a definition such as the `var site` of
    // RebaseLinks ahead of the script.
    arguments.insert(arguments.end(), {sample_, "-s", SourceDir() / "examples" / script});
    const ProcessResult run = Run(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    return run.out;
  }

  // Only the path is set here; the file does not exist until Output has run.
  const std::string sample_ = Path("sample.pdf");
};

TEST_F(Examples, Describe) {
  // MatchesRegex has to match the whole text, so an extra or missing line fails too.
  EXPECT_THAT(Output("describe.js"),
              MatchesRegex("File: +sample.pdf\nPages: +5\nSize: +[0-9]+ bytes\n"
                           "Encryption: none\nIdentifier: [0-9A-F]{32}\n"));
}

TEST_F(Examples, Backup) {
  const std::string line = Output("backup.js");
  ASSERT_THAT(line, MatchesRegex("Saved /.*/sample-[-0-9]{10}.pdf\n"));
  // Takes the path out of the line, from the first slash up to the newline: "Saved /t/s.pdf\n" has
  // 15 characters and its slash at 6, so 15 - 6 - 1 = 8 characters are taken. The assertion above
  // must come first, as without a slash substr would throw.
  const std::string copy = line.substr(line.find('/'), line.size() - line.find('/') - 1);
  EXPECT_EQ(PdfText(copy), PdfText(sample_));
}

TEST_F(Examples, RebaseLinks) {
  Output("rebase-links.js", {"-e", "var site = 'https://example.org/'", "-o", Path("out.pdf")});
  ExpectInFile(Path("out.pdf"), {{"baseURL", "https://example.org/"}});
}

// How many pixels of the first page, drawn small, are clearly red.
int RedPixels(const std::string& path) {
  // Given no name for its output, pdftoppm writes the image to standard output. At 20 dots per
  // inch a page of 8.5 by 11 inches becomes 170 by 220 pixels.
  const ProcessResult drawn = RunProgram({"pdftoppm", "-r", "20", "-f", "1", "-l", "1", path});
  std::istringstream image(drawn.out);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  image >> magic >> width >> height >> maximum;
  // A single whitespace byte parts the header from the raw pixels. Left unread, it would shift
  // each colour value by one place.
  image.get();
  int red = 0;
  for (int i = 0; i < width * height; ++i) {
    const int r = image.get(), g = image.get(), b = image.get();
    // Red must exceed both others by more than 40: (200, 150, 150) counts, while (200, 170, 100),
    // white and the greys do not.
    if (r > g + 40 && r > b + 40) ++red;
  }
  return red;
}

// The manuals of two installed packages, copied into the test's folder.
class ExamplesOnManuals : public ScriptTest {
 protected:
  std::string Copy(const std::string& source, const std::string& name) const {
    WriteFile(Path(name), ReadFile(source));
    return Path(name);
  }
  ProcessResult RunExample(const std::string& document, const std::string& script,
                           Arguments more = {}) const {
    // Unlike Output, this leaves the status and the messages for the caller to check.
    Arguments arguments{document};
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.insert(arguments.end(), {"-s", SourceDir() / "examples" / script});
    return Run(arguments);
  }

  const std::string tasn1_ = Copy("/usr/share/doc/libtasn1-doc/libtasn1.pdf", "libtasn1.pdf");
  const std::string mime_ =
      Copy("/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf", "mime.pdf");
};

TEST_F(ExamplesOnManuals, StampDraft) {
  for (const std::string& manual : {tasn1_, mime_}) {
    const std::string stamped = Path("stamped.pdf");
    const ProcessResult run = RunExample(manual, "stamp-draft.js", {"-o", stamped});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectValidPdf(stamped);
    // The 20 characters from "Pages:" on cover the label, its padding and the count, so stamping
    // must not change the number of pages.
    EXPECT_EQ(PdfInfo(stamped).substr(PdfInfo(stamped).find("Pages:")).substr(0, 20),
              PdfInfo(manual).substr(PdfInfo(manual).find("Pages:")).substr(0, 20));
    // Readers of words leave slanted text out, so the stamp is looked for in the drawn page.
    EXPECT_GT(RedPixels(stamped), 100);
    // With no red in the manual itself, the red counted above can only come from the stamp.
    EXPECT_EQ(RedPixels(manual), 0);
  }
}

TEST_F(ExamplesOnManuals, SplitPages) {
  const ProcessResult run = RunExample(mime_, "split-pages.js");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, testing::HasSubstr("Wrote " + Path("mime-17.pdf") + "\n"));
  for (int page : {1, 9, 17}) {
    const std::string part = Path("mime-" + std::to_string(page) + ".pdf");
    ExpectValidPdf(part);
    EXPECT_THAT(PdfInfo(part), testing::HasSubstr("Pages: 1\n"));
    // Equal values for -f and -l select one page, and "-" sends its text to standard output.
    const ProcessResult original = RunProgram(
        {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), mime_, "-"});
    EXPECT_EQ(PdfText(part), original.out);
  }
}

TEST_F(ExamplesOnManuals, FindWord) {
  const ProcessResult run = RunExample(tasn1_, "find-word.js", {"-e", "var word = 'Libtasn1'"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The list runs T-1, T-2, 1, so pages are told by their labels and not by their position.
  EXPECT_THAT(run.out, MatchesRegex("Libtasn1: T-1, T-2, 1, .*\n"));
  const ProcessResult none = RunExample(mime_, "find-word.js", {"-e", "var word = 'zebra'"});
  EXPECT_EQ(none.out, "zebra: on no page\n");
}

}  // namespace
