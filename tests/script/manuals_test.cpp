// The manuals of Debian's documentation packages, as other programs wrote them: every Info entry,
// bookmark title and attachment name that other readers show reads the same in scripts, and is
// shown the same again after a script set each to itself and saved the file.
#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>

#include "support/script_test.h"

namespace {

// A JavaScript string literal of any text.
std::string Literal(const std::string& text) {
  std::string literal = "'";
  for (const char c : text) {
    if (c == '\n') {
      literal += "\\n";
    } else {
      if (c == '\'' || c == '\\') literal += '\\';
      literal += c;
    }
  }
  return literal + "'";
}

// The lines of a text, each without its line feed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// What other readers show of a file's text, each as one string.
struct Shown {
  std::string info;         // pdfinfo: every Info entry that is text, dates in local time.
  std::string isoInfo;      // The same with dates as ISO 8601, in their own zone.
  std::string titles;       // qpdf: the bookmarks' titles, depth first.
  std::string attachments;  // pdfdetach: the attachments' names.
  std::string names;        // qpdf: the Info entries that are names, such as /Trapped.
};

Shown ShownBy(const std::string& path) {
  const auto run = [](const std::vector<std::string>& command) {
    const ProcessResult result = RunProgram(command);
    EXPECT_EQ(result.status, 0) << command.front() << ": " << result.err;
    return result.out;
  };
  return {run({"pdfinfo", "-custom", path}), run({"pdfinfo", "-custom", "-isodates", path}),
          run({"bash", "-c",
               "qpdf --json --json-key=outlines \"$0\" | jq -r '.. | .title? // empty'", path}),
          run({"pdfdetach", "-list", path}),
          run({"bash", "-c",
               "qpdf --json --json-key=qpdf \"$0\" | jq -r '.qpdf[1] as $o"
               " | $o[\"obj:\" + $o.trailer.value[\"/Info\"]].value | to_entries[]"
               " | select(.value | startswith(\"/\")) | .key + \" \" + .value'",
               path})};
}

class Manuals : public ScriptTest, public testing::WithParamInterface<std::string> {
 protected:
  // The manual, unpacked where it came compressed.
  std::string Manual() const {
    const std::string path = Path(std::filesystem::path(GetParam()).stem());
    if (GetParam().ends_with(".gz")) {
      const ProcessResult unpacked = RunProgram({"gzip", "-dc", GetParam()});
      EXPECT_EQ(unpacked.status, 0) << unpacked.err;
      WriteFile(path, unpacked.out);
    } else {
      WriteFile(path, ReadFile(GetParam()));
    }
    return path;
  }
};

// Each entry's text as pdfinfo gives it, in a script: [[key, text], ...].
std::string InfoEntries(const std::string& isoInfo) {
  std::string entries = "[";
  for (const std::string& line : Lines(isoInfo)) {
    const size_t colon = line.find(':');
    const size_t value = line.find_first_not_of(' ', colon + 1);
    entries += "[" + Literal(line.substr(0, colon)) + ", " +
               Literal(value == std::string::npos ? "" : line.substr(value)) + "], ";
  }
  return entries + "]";
}

// The names of pdfdetach's list, without its count and numbers.
std::string AttachmentNames(const std::string& list) {
  std::string names;
  for (const std::string& line : Lines(list)) {
    if (const size_t colon = line.find(": "); colon != std::string::npos) {
      names += line.substr(colon + 2) + '\n';
    }
  }
  return names;
}

// pdfinfo's lines but ModDate, which every save of a changed document sets to its moment.
std::string WithoutModDate(const std::string& info) {
  std::string kept;
  for (const std::string& line : Lines(info)) {
    if (!line.starts_with("ModDate:")) kept += line + '\n';
  }
  return kept;
}

constexpr char kTitles[] =
    "var titles = []; (function walk(b) { (b.children || []).forEach(c => { titles.push(c.name);"
    " walk(c); }); })(bookmarkRoot); titles.map(t => t + '\\n').join('')";

// A date is the moment that pdfinfo shows; any other entry its text.
constexpr char kMismatchedEntries[] =
    "shown.filter(([key, text]) => { const v = info[key]; return v instanceof Date"
    " ? v.getTime() != Date.parse(text.replace(/([+-]\\d\\d)$/, '$1:00')) : String(v) != text; })"
    ".map(([key]) => key).join()";

constexpr char kEachSetToItself[] =
    "Object.keys(info).filter(k => k != 'ContactEmail' && k != 'Authors')"
    ".forEach(k => { info[k] = info[k]; });"
    "(function walk(b) { (b.children || []).forEach(c => { c.name = c.name; walk(c); }); })"
    "(bookmarkRoot); 'done'";

TEST_P(Manuals, ReadAndWriteTheirTextAsOtherReadersShowIt) {
  const std::string manual = Manual();
  const Shown shown = ShownBy(manual);
  const std::string saved = Path("saved.pdf");
  ExpectInFile(manual,
               {{"var shown = " + InfoEntries(shown.isoInfo) + "; " + kMismatchedEntries, ""},
                {kTitles, shown.titles},
                {"(dataObjects || []).map(d => d.name + '\\n').join('')",
                 AttachmentNames(shown.attachments)},
                {kEachSetToItself, "done"}},
               {"-o", saved});
  ExpectValidPdf(saved);
  const Shown again = ShownBy(saved);
  EXPECT_EQ(WithoutModDate(again.info), WithoutModDate(shown.info));
  EXPECT_EQ(again.titles, shown.titles);
  EXPECT_EQ(again.attachments, shown.attachments);
  EXPECT_EQ(again.names, shown.names);
}

INSTANTIATE_TEST_SUITE_P(Debian, Manuals,
                         testing::Values("/usr/share/doc/libtasn1-doc/libtasn1.pdf",
                                         "/usr/share/doc/nettle-dev/nettle.pdf.gz",
                                         "/usr/share/doc/bzip2/manual.pdf.gz",
                                         "/usr/share/doc/valgrind/valgrind_manual.pdf.gz",
                                         "/usr/share/doc/gnucobol3/gnucobol.pdf.gz"));

}  // namespace
