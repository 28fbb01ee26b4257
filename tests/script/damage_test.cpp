// Damaged documents, and saves that are cut short by a kill or a full disk: the host gives a result
// or a clear error, and a file that it replaces is either the old one or the new one, never a
// mixture. TEZRA_SWEEP_SEED and TEZRA_SWEEP_ROUNDS set the damage (docs/testing.md).
#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/script_test.h"
#include "support/seeded.h"

namespace fs = std::filesystem;

namespace {

// Reaching it is a hang.
constexpr char kTimeLimit[] = "120";

constexpr char kRealDocument[] = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";

// Each kind of damage, made with the test's own random numbers.
using Damage = std::string (*)(std::string bytes, std::mt19937& random);

size_t Below(std::mt19937& random, size_t bound) {
  return std::uniform_int_distribution<size_t>(0, bound - 1)(random);
}

std::string FlipBytes(std::string bytes, std::mt19937& random) {
  for (size_t count = 1 + Below(random, 16); count-- > 0;) {
    bytes[Below(random, bytes.size())] ^= static_cast<char>(1 + Below(random, 255));
  }
  return bytes;
}

// The cross-reference table and the trailer are at the end, where a few flips do most harm.
std::string FlipBytesNearTheEnd(std::string bytes, std::mt19937& random) {
  const size_t tail = std::min<size_t>(bytes.size(), 2048);
  for (size_t count = 1 + Below(random, 8); count-- > 0;) {
    bytes[bytes.size() - 1 - Below(random, tail)] ^= static_cast<char>(1 + Below(random, 255));
  }
  return bytes;
}

std::string Truncate(std::string bytes, std::mt19937& random) {
  bytes.resize(Below(random, bytes.size()));
  return bytes;
}

std::string DeleteRange(std::string bytes, std::mt19937& random) {
  const size_t start = Below(random, bytes.size());
  return bytes.erase(start, 1 + Below(random, 4096));
}

constexpr Damage kDamages[] = {FlipBytes, FlipBytesNearTheEnd, Truncate, DeleteRange};

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// What a run must give: the script's value; or a failure of the script, which the script's error
// explains; or, when a file cannot be read or written, exit status 2 and one line of the host's
// that names one of the files and the cause. Before it may come a document's own errors, and the
// host's warnings that a damaged file is read as repaired.
void ExpectResultOrClearError(const ProcessResult& result, const std::vector<std::string>& files,
                              const std::string& what) {
  SCOPED_TRACE(what + ": status " + std::to_string(result.status) + '\n' + result.err);
  for (const char* report : {"Sanitizer", "runtime error:"}) {
    EXPECT_EQ(result.err.find(report), std::string::npos);
  }
  std::vector<std::string> ownLines;
  for (const std::string& line : LinesOf(result.err)) {
    if (line.starts_with("tezra-host: ") && !line.starts_with("tezra-host: warning: ")) {
      ownLines.push_back(line);
    }
  }
  const auto namesFileAndCause = [&](const std::string& line) {
    return std::ranges::any_of(files, [&](const std::string& file) {
      const size_t at = line.find(file);
      return at != line.npos &&
             line.find_first_not_of(":0123456789 ", at + file.size()) != line.npos;
    });
  };
  switch (result.status) {
    case 0:
      EXPECT_EQ(std::ranges::count(result.out, '\n'), 1) << result.out;
      break;
    case 1:
      EXPECT_EQ(result.out, "");
      EXPECT_THAT(result.err, testing::ContainsRegex("[A-Za-z]+Error: [^\n]*\n[^\n]*Console"));
      break;
    case 2:
      ASSERT_THAT(ownLines, testing::SizeIs(1));
      EXPECT_TRUE(result.err.ends_with(ownLines[0] + '\n'));
      EXPECT_TRUE(namesFileAndCause(ownLines[0])) << ownLines[0];
      break;
    default:
      ADD_FAILURE() << "an exit status that no run may give";
  }
}

class Damaged : public ScriptTest, public testing::WithParamInterface<std::string> {
 protected:
  const Seeded seeded_ = SeededFromEnvironment();
};

// Reads what scripts read most, then saves what is left.
TEST_P(Damaged, GivesAResultOrAClearError) {
  std::string original = ReadFile(GetParam());
  if (GetParam() == "fixture") {
    PdfBuilder(4)
        .Info("Title", "Damaged")
        .Script("init", "var opened = numPages")
        .Catalog("/Outlines << /Type /Outlines /Count 0 >>")
        .Write(Path("fixture.pdf"));
    original = ReadFile(Path("fixture.pdf"));
  }
  ASSERT_FALSE(original.empty());
  std::mt19937 random(seeded_.seed);
  const std::string damaged = Path("damaged.pdf");
  const std::string saved = Path("saved.pdf");
  for (uint32_t round = 0; round < 3 * seeded_.rounds; ++round) {
    for (const Damage damage : kDamages) {
      WriteFile(damaged, damage(original, random));
      fs::remove(saved);
      const ProcessResult result =
          RunProgram({"timeout", "-s", "KILL", kTimeLimit, BuildDir() / "bin/tezra-host", "--home",
                      Path("home"), damaged, "-e",
                      "[numPages, info.Title, bookmarkRoot.children?.length, getPageNthWord(0, 0),"
                      " getPageBox('Crop', numPages - 1)].join()",
                      "-o", saved});
      ExpectResultOrClearError(result, {damaged, saved},
                               GetParam() + " round " + std::to_string(round));
      // Damage inside a page's content is kept as it was; the rest must read back. A run that
      // fails saves nothing.
      if (result.status == 0) {
        EXPECT_NE(PdfInfo(saved).find("Pages:"), std::string::npos);
      } else {
        EXPECT_FALSE(fs::exists(saved)) << result.err;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Damaged,
    testing::Values(kRealDocument, "/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf",
                    "fixture"));

using DamagedPages = ScriptTest;

// A few bytes of the compressed objects that hold pages: libqpdf repairs the tree, and so do we.
// How many pages libqpdf lists, whatever the tree's own count says.
std::string PagesListedByQpdf(const std::string& path) {
  const std::string listing = RunProgram({"qpdf", "--show-pages", path}).out;
  size_t pages = 0;
  for (size_t at = 0; (at = listing.find("page ", at)) != std::string::npos; at += 5) {
    pages += at == 0 || listing[at - 1] == '\n';
  }
  return std::to_string(pages) + '\n';
}

TEST_F(DamagedPages, OpenWithThePagesThatOtherReadersFind) {
  std::string bytes = ReadFile(kRealDocument);
  const size_t data = bytes.find("stream", bytes.find("/ObjStm")) + 8;
  for (size_t i = 0; i < 5; ++i) bytes[data + 50 + 7 * i] ^= 0x55;
  const std::string damaged = Path("damaged.pdf");
  WriteFile(damaged, bytes);
  ASSERT_EQ(PagesListedByQpdf(damaged), "36\n");
  // And a page that stands where a node of pages should, with a child that is missing.
  PdfBuilder().Page(1, "/Kids [99 0 R]").Write(Path("gap.pdf"));
  // And a count of pages that is no number, in a file whose cross-references are lost.
  PdfBuilder(3).Write(Path("count.pdf"));
  std::string count = ReadFile(Path("count.pdf"));
  count.replace(count.find("/Count 3"), 8, "/Count()");
  count.replace(count.find("startxref"), 9, "startxraf");
  WriteFile(Path("count.pdf"), count);

  // A save keeps the tree as repaired, for every reader.
  const std::string saved = Path("saved.pdf");
  for (const std::string& path : {damaged, Path("gap.pdf"), Path("count.pdf")}) {
    const std::string pages = PagesListedByQpdf(path);
    const ProcessResult result = Run({path, "-e", "numPages", "-o", saved});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, pages) << path;
    EXPECT_THAT(result.err,
                testing::MatchesRegex("tezra-host: warning: [^\n]* is damaged; [^\n]*\n"));
    EXPECT_THAT(PdfInfo(saved), testing::HasSubstr("Pages: " + pages)) << path;
  }
}

// libqpdf finds no pages under a root that cannot be read, but the pages are still there: they
// name the lost root as their parent. A save must not drop them.
TEST_F(DamagedPages, ALostRootIsMadeAgainOfThePagesUnderIt) {
  const std::string damaged = Path("damaged.pdf");
  const std::string saved = Path("saved.pdf");
  // What the pages inherit is lost with the root, so they carry their own fonts.
  const std::string font =
      "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
  PdfBuilder(3).Page(0, font).Page(1, font + " /Rotate 90").Page(2, font).Write(damaged);
  std::string bytes = ReadFile(damaged);
  bytes.replace(bytes.find("<< /Type /Pages"), 2, "##");
  WriteFile(damaged, bytes);
  ASSERT_EQ(PagesListedByQpdf(damaged), "0\n");

  const ProcessResult result =
      Run({damaged, "-e", "[numPages, getPageNthWord(2, 1), getPageRotation(1)]", "-o", saved});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "3,3,90\n");
  EXPECT_THAT(result.err,
              testing::HasSubstr("its page tree is lost; its 3 pages are found by their objects"));
  EXPECT_THAT(PdfInfo(saved), testing::HasSubstr("Pages: 3"));
  EXPECT_THAT(RunProgram({"pdftotext", "-f", "3", "-l", "3", saved, "-"}).out,
              testing::StartsWith("Page 3"));

  // With no page that names the root, there is nothing to find, and the run says so.
  for (size_t at = 0; (at = bytes.find("/Parent", at)) != std::string::npos;) {
    bytes.replace(at, 7, "/Parenz");
  }
  WriteFile(damaged, bytes);
  EXPECT_THAT(Run({damaged, "-e", "numPages"}).err, testing::HasSubstr("its pages are missing"));
}

// Trees that libqpdf would list with pages missing, or refuse: each opens with the pages that are
// there, in their order, says what was lost, and is saved so.
TEST_F(DamagedPages, TreesOfOtherShapesOpenWithEveryPageThatIsThere) {
  std::string kids;
  for (int page = 0; page < 5; ++page) kids += PdfBuilder::PageReference(page) + ' ';
  PdfBuilder(5).PageTree("/Count 5 /Kids [2 0 R " + kids + "]").Write(Path("itself.pdf"));
  PdfBuilder(5).PageTree("/Count 6 /Kids [" + kids + "99 0 R]").Write(Path("missing.pdf"));
  PdfBuilder(5).PageTree("/Count 8 /Kids [" + kids + "]").Write(Path("counted.pdf"));
  PdfBuilder(5).Catalog("/Extra 4294967296 0 R").Write(Path("number.pdf"));
  // The highest number that libqpdf reads, in a file that is otherwise sound.
  PdfBuilder(5).Catalog("/Extra 2147483647 0 R").Write(Path("highest.pdf"));
  // Kids that are no pages, which other readers pass over.
  PdfBuilder(5).PageTree("/Count 5 /Kids [null " + kids + "]").Write(Path("null-kid.pdf"));
  PdfBuilder(5).PageTree("/Count 5 /Kids [" + kids + "42 true]").Write(Path("number-kids.pdf"));
  // The node that holds the last two pages cannot be read, but they still name it.
  PdfBuilder lost(5);
  const std::string node =
      lost.AddObject("<< /Type /Pages /Count 2 /Kids [" + PdfBuilder::PageReference(3) + ' ' +
                     PdfBuilder::PageReference(4) + "] /Parent 2 0 R >>");
  lost.Parent(3, node).Parent(4, node);
  lost.PageTree("/Count 5 /Kids [" + kids.substr(0, kids.find(PdfBuilder::PageReference(3))) +
                node + "]");
  lost.Write(Path("node.pdf"));
  std::string bytes = ReadFile(Path("node.pdf"));
  // Or it lost its /Kids.
  const size_t at = bytes.find("<< /Type /Pages /Count 2 /Kids");
  std::string withoutKids = bytes;
  WriteFile(Path("kids.pdf"), withoutKids.replace(at, 30, "<< /Type /Pagez /Count 2 /Kidz"));
  WriteFile(Path("node.pdf"), bytes.replace(at, 2, "##"));

  const struct {
    std::string file;
    std::string pages;
    std::string told;
  } cases[] = {
      {"itself.pdf", "5", "its page tree holds a node of pages within itself; 1 place is left out"},
      {"missing.pdf", "6", "the first: 1 page cannot be read and is left empty"},
      {"counted.pdf", "5",
       "the first: 3 of the 8 pages that it counts cannot be read and are lost"},
      {"node.pdf", "5", "1 node of its page tree cannot be read; their pages are found"},
      {"kids.pdf", "5", "1 node of its page tree cannot be read; their pages are found"},
      {"number.pdf", "5", "refers to an object number that no file can hold"},
      {"highest.pdf", "5", "refers to an object number that no file can hold"},
      {"null-kid.pdf", "5", "1 entry of its page tree is neither a page nor a node of pages"},
      {"number-kids.pdf", "5", "2 entries of its page tree are neither a page nor a node of pages"},
  };
  const std::string saved = Path("saved.pdf");
  for (const auto& [file, pages, told] : cases) {
    SCOPED_TRACE(file);
    fs::remove(saved);
    const ProcessResult result =
        Run({Path(file), "-e", "[numPages, getPageNthWord(4, 1)]", "-o", saved});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, pages + ",5\n");
    EXPECT_THAT(result.err, testing::HasSubstr(told));
    EXPECT_THAT(PdfInfo(saved), testing::HasSubstr("Pages: " + pages));
    EXPECT_EQ(RunProgram({"pdftotext", saved, "/dev/null"}).err, "");
    EXPECT_THAT(RunProgram({"pdftotext", "-f", "5", "-l", "5", saved, "-"}).out,
                testing::StartsWith("Page 5"));
  }
  // Such a number would keep every edit from making objects.
  for (const char* file : {"number.pdf", "highest.pdf"}) {
    EXPECT_EQ(Run({Path(file), "-e", "newPage(); numPages"}).out, "6\n") << file;
  }
}

// The first trailer of a linearised file leads to the cross-reference table at its end, so the
// file is whole without its last pointer to that table. An update that lost its end is refused
// (CommandLine.NamesTheFileThatCannotBeOpened).
TEST_F(DamagedPages, ALinearisedFileThatLostItsLastPointerOpensWhole) {
  PdfBuilder(6).Write(Path("plain.pdf"));
  ASSERT_EQ(RunProgram({"qpdf", "--linearize", "--object-streams=disable", Path("plain.pdf"),
                        Path("linear.pdf")})
                .status,
            0);
  const std::string bytes = ReadFile(Path("linear.pdf"));
  const std::string damaged = Path("damaged.pdf");
  const std::string saved = Path("saved.pdf");
  WriteFile(damaged, bytes.substr(0, bytes.rfind("startxref")));
  const ProcessResult result =
      Run({damaged, "-e", "[numPages, getPageNthWord(5, 1)]", "-o", saved});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "6,6\n");
  EXPECT_THAT(PdfInfo(saved), testing::HasSubstr("Pages: 6"));
  EXPECT_EQ(RunProgram({"pdftotext", saved, "/dev/null"}).err, "");
}

class DamagedSettings : public ScriptTest {
 protected:
  const Seeded seeded_ = SeededFromEnvironment();
};

// The persistent globals and the preferences, damaged in turn.
TEST_F(DamagedSettings, GiveAResultOrAClearError) {
  ASSERT_EQ(Run({"-e",
                 "global.mark = 'kept'; global.setPersistent('mark', true);"
                 "identity.name = 'kept'; undefined"})
                .status,
            0);
  const std::vector<std::string> files = {Path("home/JavaScripts/glob.js"),
                                          Path("home/JavaScripts/glob.settings.js"),
                                          Path("home/preferences.txt")};
  std::vector<std::string> originals;
  for (const std::string& file : files) originals.push_back(ReadFile(file));
  std::mt19937 random(seeded_.seed);
  for (uint32_t round = 0; round < seeded_.rounds; ++round) {
    for (size_t i = 0; i < files.size(); ++i) {
      for (const Damage damage : kDamages) {
        const std::string damaged = damage(originals[i], random);
        WriteFile(files[i], damaged);
        const std::string what = files[i] + " round " + std::to_string(round);
        const ProcessResult result = Run({"-e", "[typeof global.mark, identity.name].join()"});
        ExpectResultOrClearError(result, {files[i]}, what);
        // What another file holds survives; a variable of a damaged line is lost, and the user
        // told. A file of preferences that cannot be read stops the run.
        const bool gotOwn = result.out.starts_with("string,");
        if (result.status != 0) {
          EXPECT_EQ(i, 2) << what << '\n' << result.err;
        } else if (i == 0 && !gotOwn) {
          // Unless what is left assigns nothing, or another name.
          if (damaged.find("global.mark=") != std::string::npos) {
            EXPECT_THAT(result.err, testing::ContainsRegex("glob.js: lines? [0-9, and]+ cannot be "
                                                           "read; the file as it was is kept as"))
                << what << '\n'
                << result.err;
          }
        } else {
          EXPECT_TRUE(gotOwn) << what << '\n' << result.out << result.err;
        }
        if (result.status == 0 && i != 2) {
          EXPECT_TRUE(result.out.ends_with(",kept\n")) << what << '\n' << result.out;
        }
        WriteFile(files[i], originals[i]);
      }
    }
  }
}

// A file that is being replaced, with what it held before.
std::string PagesLine(const std::string& path) {
  const std::string info = PdfInfo(path);
  const size_t start = info.find("Pages:");
  return start == info.npos ? info : info.substr(start, info.find('\n', start) - start);
}

class Replaced : public ScriptTest {
 protected:
  std::string Host() const { return BuildDir() / "bin/tezra-host"; }
  // No temporary file is left beside the target, but for one that a kill cut short.
  std::vector<std::string> Leftovers(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().starts_with(".tezra-")) {
        names.push_back(entry.path().filename());
      }
    }
    return names;
  }

  const Seeded seeded_ = SeededFromEnvironment();
  std::mt19937 random_{seeded_.seed};

  // Runs the command once to its end, and answers how long it took: the kills fall within that
  // time, which the sanitizers stretch.
  std::chrono::milliseconds Duration(const std::vector<std::string>& command) const {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunProgram(command).status, 0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  }

  std::chrono::milliseconds RandomDelay(std::chrono::milliseconds most) {
    return std::chrono::milliseconds(Below(random_, most.count() + 1));
  }
};

// A document is either the one-page file it was or a whole copy of the real document.
TEST_F(Replaced, DocumentKilledWhileSaving) {
  const std::string target = Path("target.pdf");
  PdfBuilder(1).Write(target);
  const std::string old = ReadFile(target);
  const std::string pages = PagesLine(kRealDocument);
  const std::vector<std::vector<std::string>> saves = {
      {Host(), "--home", Path("home"), kRealDocument, "-o", target},
      {Host(), "--home", Path("home"), kRealDocument, "-e",
       "for (let i = 0; i < 200; ++i) saveAs({cPath: '" + target + "', bCopy: true})"}};
  const std::chrono::milliseconds durations[] = {Duration(saves[0]), Duration(saves[1])};
  fs::remove(target);
  PdfBuilder(1).Write(target);
  for (uint32_t round = 0; round < 4 * seeded_.rounds; ++round) {
    RunProgramKilledAfter(saves[round % 2], RandomDelay(durations[round % 2]));
    // A kill may leave a whole copy beside the target, never a part of one.
    for (const std::string& left : Leftovers(Path(""))) {
      ExpectValidPdf(Path(left));
      EXPECT_EQ(PagesLine(Path(left)), pages) << "round " << round;
      fs::remove(Path(left));
    }
    const std::string now = ReadFile(target);
    if (now == old) continue;
    ExpectValidPdf(target);
    EXPECT_EQ(PagesLine(target), pages) << "round " << round;
  }

  // The next run that writes into the folder removes what killed writes left there, whatever
  // their target, and only that.
  const std::vector<std::string> kept = {".tezra-" + std::to_string(getpid()) + "-1-target.pdf",
                                         ".tezra-999999999-x-other.pdf", ".tezra-notes"};
  WriteFile(Path(".tezra-999999999-1-target.pdf"), "of a process that is gone");
  WriteFile(Path(".tezra-999999999-2-other.pdf"), "of a process that is gone");
  for (const std::string& name : kept)
    WriteFile(Path(name), "of a process that runs, or another file");
  ASSERT_EQ(RunProgram(saves[0]).status, 0);
  std::vector<std::string> left = Leftovers(Path(""));
  std::ranges::sort(left);
  EXPECT_EQ(left, kept);
}

// The persistent globals and the preferences are written as the host ends.
TEST_F(Replaced, GlobalsAndPreferencesKilledWhileSaving) {
  const std::vector<std::string> home = {Host(), "--home", Path("home")};
  const auto withHome = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), home.begin(), home.end());
    return arguments;
  };
  ASSERT_EQ(RunProgram(withHome({"-e",
                                 "global.mark = 'old'; global.setPersistent('mark', true);"
                                 "identity.name = 'old'"}))
                .status,
            0);
  // The globals have room for some 4 kB, the preferences for much more.
  const auto write = withHome({"-e",
                               "global.mark = 'new'.repeat(1300);"
                               "identity.name = 'new'.repeat(4000000); undefined"});
  const auto reset = withHome({"-e", "global.mark = identity.name = 'old'; undefined"});
  const std::chrono::milliseconds most = Duration(write);
  for (uint32_t round = 0; round < 4 * seeded_.rounds; ++round) {
    ASSERT_EQ(RunProgram(reset).status, 0);
    RunProgramKilledAfter(write, RandomDelay(most));
    const ProcessResult read =
        RunProgram(withHome({"-e", "[global.mark, identity.name].map(v => v.length).join()"}));
    ASSERT_EQ(read.status, 0) << read.err;
    const std::string lengths = read.out;
    EXPECT_TRUE(lengths.starts_with("3,") || lengths.starts_with("3900,")) << lengths;
    EXPECT_TRUE(lengths.ends_with(",3\n") || lengths.ends_with(",12000000\n")) << lengths;
  }
}

// Under a limit on the size of files, as a full disk would, saving fails and changes nothing.
TEST_F(Replaced, FullDisk) {
  const std::string target = Path("target.pdf");
  PdfBuilder(1).Write(target);
  const std::string old = ReadFile(target);
  ASSERT_EQ(Run({"-e",
                 "global.mark = 'old'; global.setPersistent('mark', true);"
                 "identity.name = 'old'"})
                .status,
            0);
  const std::string globals = ReadFile(Path("home/JavaScripts/glob.js"));
  const std::string preferences = ReadFile(Path("home/preferences.txt"));
  ASSERT_FALSE(globals.empty());
  ASSERT_FALSE(preferences.empty());

  // In blocks of 1024 bytes. A write that passes the limit fails, and does not end the host.
  const auto limited = [&](const std::string& arguments) {
    return RunProgram(
        {"bash", "-c",
         "ulimit -f 2; exec " + Host() + " --home " + Path("home") + ' ' + arguments});
  };
  const ProcessResult save = limited(std::string(kRealDocument) + " -o " + target);
  EXPECT_EQ(save.status, 2);
  EXPECT_EQ(std::count(save.err.begin(), save.err.end(), '\n'), 1) << save.err;
  EXPECT_NE(save.err.find("File too large"), std::string::npos) << save.err;
  EXPECT_EQ(ReadFile(target), old);

  limited("-e \"global.mark = 'new'.repeat(1300); identity.name = global.mark.repeat(9); 0\"");
  EXPECT_EQ(ReadFile(Path("home/JavaScripts/glob.js")), globals);
  EXPECT_EQ(ReadFile(Path("home/preferences.txt")), preferences);

  EXPECT_EQ(Leftovers(Path("")), std::vector<std::string>{});
  EXPECT_EQ(Leftovers(Path("home")), std::vector<std::string>{});
  EXPECT_EQ(Leftovers(Path("home/JavaScripts")), std::vector<std::string>{});
}

}  // namespace
