// The fixture for tests that run scripts in the real tezra-host, on real files.
//
//   using Pages = ScriptTest;
//
//   TEST_F(Pages, Rotation) {
//     Open(PdfBuilder(3).Page(1, "/Rotate 90"));
//     Expect({{"[0, 1, 2].map(n => getPageRotation(n))", "0,90,0"},
//             {"setPageRotations({nRotate: 45})", Throws("TypeError", "nRotate")}},
//            {"-o", Path("out.pdf")});
//     ExpectValidPdf(Path("out.pdf"));
//   }
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/pdf_builder.h"
#include "support/process.h"

// What a script is expected to give: a value, as String() writes it, or an error.
struct Outcome {
  Outcome(const char* value) : text(value) {}
  Outcome(std::string value) : text(std::move(value)) {}

  std::string text;
  std::string errorName;
};

// An error of that name whose "extMessage", or without one its message, contains the text.
Outcome Throws(std::string name, std::string text = {});

class ScriptTest : public testing::Test {
 protected:
  using Arguments = std::vector<std::string>;

  struct Row {
    std::string script;
    Outcome expected;
  };

  // Sets the document of the runs that follow, in place of PdfBuilder's five pages.
  void Open(const PdfBuilder& pdf);
  // Writes that document afresh as Path("document.pdf"), and answers this path.
  std::string Document() const;

  // Runs the rows in order, in one process, as console input in the document; they share their
  // `var`s. The process must end with status 0. Answers what else it printed.
  ProcessResult Expect(const std::vector<Row>& rows, const Arguments& extraArguments = {}) const;
  // The same from the last document-level script of the document, which is not trusted.
  ProcessResult ExpectInDocument(const std::vector<Row>& rows,
                                 const Arguments& extraArguments = {}) const;
  // The same as console input in any file, or for an empty path in no document.
  ProcessResult ExpectInFile(const std::string& path, const std::vector<Row>& rows,
                             const Arguments& extraArguments = {}) const;

  // Runs tezra-host with just these arguments, and Path("home") as the user's folder.
  ProcessResult Run(const Arguments& arguments) const;

  // Adds a folder-level script, such as "tools.js".
  void AddUserScript(const std::string& name, const std::string& text) const;
  // An absolute path in the test's own folder.
  std::string Path(const std::string& name) const { return folder_ / name; }

 private:
  TempFolder folder_;
  PdfBuilder pdf_;
};

// What other programs make of a saved file: qpdf --check, pdftotext and pdfinfo.
void ExpectValidPdf(const std::string& path, const std::string& password = {});
// Each page's text ends with a form feed.
std::string PdfText(const std::string& path, const std::string& password = {});
// Lines such as "Pages: 5", with one blank after the colon.
std::string PdfInfo(const std::string& path, const std::string& password = {});
