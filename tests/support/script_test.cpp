// Turns rows into one script, runs it in tezra-host and compares what it answers.
#include "support/script_test.h"

#include <algorithm>
#include <cstdio>

namespace {

// The report is each row's outcome between two marks. An outcome is a value, or an error's name
// and message, each behind the error mark.
constexpr std::string_view kRowMark = "\x1E#row#";
// The "#" also ends the hex escape before it, as it is no hex digit.
constexpr std::string_view kErrorMark = "\x1E#error#";

// The variable that collects it; being lexical, it is no property of the document.
const std::string kReport = "testReport$";

// Makes a JavaScript literal. Control characters, quotes and backslashes become escapes, such as
// \x0A for a line break, which would otherwise end the literal; UTF-8 bytes pass unchanged.
std::string Quoted(std::string_view text) {
  std::string literal = "\"";
  for (const unsigned char byte : text) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    literal += byte < ' ' || byte == '"' || byte == '\\' ? escape : std::string(1, byte);
  }
  return literal + '"';
}

// Calls no function but `eval`, so that rows are free to replace the standard ones.
std::string ScriptOf(const auto& rows) {
  // Each row is a string for `eval` in its own `try`, so even a syntax error spoils that row
  // alone. The report opens with a mark, which separates it from what was printed before.
  const std::string rowMark = Quoted(kRowMark);
  const std::string errorMark = Quoted(kErrorMark);
  std::string script = "let " + kReport + " = " + rowMark + ";\n";
  for (const auto& row : rows) {
    script += "try { " + kReport + " += `${eval(" + Quoted(row.script) + ")}` } catch (e) { " +
              kReport + " += `${" + errorMark + "}${e?.name}${" + errorMark +
              "}${e?.extMessage ?? e?.message ?? e}` } " + kReport + " += " + rowMark + ";\n";
  }
  // The bare variable comes last, so that its value is the result of the script.
  return script + kReport;
}

// Empty parts are kept, so n marks give n + 1 parts; Check and ParseOutcome rely on this count.
std::vector<std::string> Split(std::string_view text, std::string_view mark) {
  std::vector<std::string> parts;
  for (size_t at; (at = text.find(mark)) != text.npos; text.remove_prefix(at + mark.size())) {
    parts.emplace_back(text.substr(0, at));
  }
  parts.emplace_back(text);
  return parts;
}

// An error has two marks and so three parts: an empty one, the name and the message. Another count
// means a plain value.
Outcome ParseOutcome(const std::string& report) {
  const auto parts = Split(report, kErrorMark);
  return parts.size() == 3 ? Throws(parts[1], parts[2]) : report;
}

std::string Describe(const Outcome& outcome) {
  return (outcome.errorName.empty() ? "" : "throws " + outcome.errorName + ' ') + '"' +
         outcome.text + '"';
}

// A value must be equal, but an error's text need only contain the expected one, so an empty text
// accepts whatever message comes.
bool Matches(const Outcome& actual, const Outcome& expected) {
  if (actual.errorName != expected.errorName) return false;
  return expected.errorName.empty() ? actual.text == expected.text
                                    : actual.text.find(expected.text) != std::string::npos;
}

// Compares the report with the rows, and takes it out of the result.
ProcessResult Check(const auto& rows, ProcessResult result) {
  EXPECT_EQ(result.status, 0) << result.err;
  const auto parts = Split(result.out, kRowMark);
  // Rows add one mark each to the opening one: 2 rows give 3 marks and 4 parts. The first and last
  // part are output around the report, and row i is in part i + 1.
  if (parts.size() != rows.size() + 2) {
    ADD_FAILURE() << "The rows did not run to their end.\n" << result.out << result.err;
    return result;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const Outcome actual = ParseOutcome(parts[i + 1]);
    if (Matches(actual, rows[i].expected)) continue;
    ADD_FAILURE() << "Row " << i + 1 << ": " << rows[i].script
                  << "\n  expected: " << Describe(rows[i].expected)
                  << "\n    actual: " << Describe(actual);
  }
  // The condition counts as 1 or 0, which drops the line break that follows the report, if there
  // is one.
  result.out = parts.front() + parts.back().substr(parts.back().starts_with('\n'));
  return result;
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A failed status is recorded but does not stop the test, and the output is still answered.
std::string OutputOf(const std::vector<std::string>& command) {
  const ProcessResult result = RunProgram(command);
  EXPECT_EQ(result.status, 0) << testing::PrintToString(command) << '\n'
                              << result.out << result.err;
  return result.out;
}

}  // namespace

Outcome Throws(std::string name, std::string text) {
  Outcome outcome(std::move(text));
  outcome.errorName = std::move(name);
  return outcome;
}

// The builder is copied, so later changes to the argument have no effect here.
void ScriptTest::Open(const PdfBuilder& pdf) { pdf_ = pdf; }

std::string ScriptTest::Document() const {
  const std::string path = Path("document.pdf");
  pdf_.Write(path);
  return path;
}

ProcessResult ScriptTest::Expect(const std::vector<Row>& rows,
                                 const Arguments& extraArguments) const {
  return ExpectInFile(Document(), rows, extraArguments);
}

ProcessResult ScriptTest::ExpectInDocument(const std::vector<Row>& rows,
                                           const Arguments& extraArguments) const {
  const std::string path = Path("document.pdf");
  // The script goes into a copy, so pdf_ stays free of it for later runs. The rows run when the
  // document opens; "-e" then just reads the variable they filled. "~" sorts after names that
  // begin with a letter or digit.
  PdfBuilder(pdf_).Script("~rows", ScriptOf(rows)).Write(path);
  return Check(rows, Run(Joined({path, "-e", kReport}, extraArguments)));
}

ProcessResult ScriptTest::ExpectInFile(const std::string& path, const std::vector<Row>& rows,
                                       const Arguments& extraArguments) const {
  Arguments arguments = {"-e", ScriptOf(rows)};
  if (!path.empty()) arguments.push_back(path);
  return Check(rows, Run(Joined(arguments, extraArguments)));
}

ProcessResult ScriptTest::Run(const Arguments& arguments) const {
  // The home folder lies in the test's own folder, where AddUserScript puts its scripts, so tests
  // do not see each other's.
  return RunProgram(Joined({BuildDir() / "bin/tezra-host", "--home", Path("home")}, arguments));
}

void ScriptTest::AddUserScript(const std::string& name, const std::string& text) const {
  WriteFile(Path("home/JavaScripts/" + name), text);
}

void ExpectValidPdf(const std::string& path, const std::string& password) {
  OutputOf({"qpdf", "--check", "--password=" + password, path});
}

std::string PdfText(const std::string& path, const std::string& password) {
  return OutputOf({"pdftotext", "-upw", password, path, "-"});
}

std::string PdfInfo(const std::string& path, const std::string& password) {
  std::string lines = OutputOf({"pdfinfo", "-upw", password, path});
  const auto repeatsBlank = [](char a, char b) { return a == ' ' && b == ' '; };
  // pdfinfo aligns its values with runs of blanks. The predicate holds for two blanks alone, so
  // doubled letters and digits survive.
  lines.erase(std::unique(lines.begin(), lines.end(), repeatsBlank), lines.end());
  return lines;
}
