// The examples do what their comments say.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::MatchesRegex;

class Examples : public ScriptTest {
 protected:
  // What the script prints for a copy of the sample document.
  std::string Output(const std::string& script, Arguments arguments = {}) const {
    WriteFile(sample_, ReadFile(SourceDir() / "examples/sample.pdf"));
    arguments.insert(arguments.end(), {sample_, "-s", SourceDir() / "examples" / script});
    const ProcessResult run = Run(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    return run.out;
  }

  const std::string sample_ = Path("sample.pdf");
};

TEST_F(Examples, Describe) {
  EXPECT_THAT(Output("describe.js"),
              MatchesRegex("File: +sample.pdf\nPages: +5\nSize: +[0-9]+ bytes\n"
                           "Encryption: none\nIdentifier: [0-9A-F]{32}\n"));
}

TEST_F(Examples, Backup) {
  const std::string line = Output("backup.js");
  ASSERT_THAT(line, MatchesRegex("Saved /.*/sample-[-0-9]{10}.pdf\n"));
  const std::string copy = line.substr(line.find('/'), line.size() - line.find('/') - 1);
  EXPECT_EQ(PdfText(copy), PdfText(sample_));
}

TEST_F(Examples, RebaseLinks) {
  Output("rebase-links.js", {"-e", "var site = 'https://example.org/'", "-o", Path("out.pdf")});
  ExpectInFile(Path("out.pdf"), {{"baseURL", "https://example.org/"}});
}

}  // namespace
