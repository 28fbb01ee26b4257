// What tezra-host does with its arguments and files, whatever the scripts.
#include <gmock/gmock.h>

#include <cstdlib>
#include <functional>

#include "support/script_test.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

class CommandLine : public ScriptTest {
 protected:
  void ExpectSilentSuccess(const Arguments& arguments) const {
    const ProcessResult result = Run(arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out + result.err, "");
  }

  // Status 2 and one line, which has the texts.
  void ExpectTrouble(const Arguments& arguments, const std::vector<std::string>& texts) const {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const ProcessResult result = Run(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, testing::MatchesRegex("tezra-host: [^\n]+\n"));
    for (const std::string& text : texts) EXPECT_THAT(result.err, HasSubstr(text));
  }
};

std::string PermanentId(const std::string& path) {
  const std::string trailer = RunProgram({"qpdf", "--show-object=trailer", path}).out;
  const size_t start = trailer.find("/ID [");
  return trailer.substr(start, trailer.find_first_of(">)", start) - start);
}

TEST_F(CommandLine, DescribesItself) {
  const ProcessResult help = Run({"missing.pdf", "-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, HasSubstr("\n  -o, --output FILE  "));
  EXPECT_EQ(Run({"--version"}).out, "tezra-host " TEZRA_VERSION "\n");
}

TEST_F(CommandLine, RefusesBadUsage) {
  WriteFile(Path("latin1.js"), "'caf\xE9'");
  ExpectTrouble({"--frobnicate"}, {"--frobnicate"});
  ExpectTrouble({"-e"}, {"-e needs CODE"});
  ExpectTrouble({"--help=me"}, {"takes no value"});
  ExpectTrouble({"--pref", "EnableJS=false"}, {"SECTION/KEY=VALUE"});
  ExpectTrouble({"-o", Path("a.pdf"), "-o", Path("b.pdf")}, {"one output"});
  ExpectTrouble({"-o", Path("a.pdf")}, {"a.pdf", "no document"});
  ExpectTrouble({"-e", "1", "-s", Path("missing.js")}, {"missing.js", "No such file"});
  ExpectTrouble({"-s", Path("latin1.js")}, {"latin1.js", "UTF-8"});
  ExpectTrouble({"--", "--help"}, {"/--help", "No such file"});
  for (const std::string seconds : {"", "-1", "1s", "nan", "1e99"}) {
    ExpectTrouble({"--wait=" + seconds}, {"number of seconds"});
  }
}

TEST_F(CommandLine, NamesTheFileThatCannotBeOpened) {
  const std::string whole = ReadFile(Document());
  WriteFile(Path("empty.pdf"), "");
  WriteFile(Path("text.pdf"), "Dear reader,\n");
  WriteFile(Path("cut.pdf"), whole.substr(0, whole.size() / 2));
  WriteFile(Path("update.pdf"), whole + "3 0 obj\n<< /Title (Half");
  fs::create_directory(Path("folder.pdf"));

  const std::pair<std::string, std::string> kCases[] = {
      {"missing.pdf", "No such file"}, {"empty.pdf", "%PDF-"},
      {"text.pdf", "%PDF-"},           {"cut.pdf", "damaged"},
      {"folder.pdf", "directory"},     {"update.pdf", "end is missing"}};
  for (const auto& [name, cause] : kCases) {
    ExpectTrouble({Document(), Path(name), "-o", Path("out.pdf")}, {Path(name), cause});
  }
  EXPECT_FALSE(fs::exists(Path("out.pdf")));
}

TEST_F(CommandLine, APageTreeThatLostItsCountIsSavedWithIt) {
  PdfBuilder(3).Write(Path("count.pdf"));
  std::string bytes = ReadFile(Path("count.pdf"));
  bytes.replace(bytes.find("/Count"), 6, "/Cxunt");
  WriteFile(Path("count.pdf"), bytes);
  const ProcessResult run = Run({Path("count.pdf"), "-e", "numPages", "-o", Path("out.pdf")});
  EXPECT_EQ(run.out, "3\n") << run.err;
  EXPECT_THAT(PdfInfo(Path("out.pdf")), HasSubstr("Pages: 3\n"));
}

TEST_F(CommandLine, NamesADamagedFileOfTheUser) {
  WriteFile(Path("home/plugins/broken.so"), "no library");
  ExpectTrouble({}, {"broken.so"});
}

// A line that cannot be read keeps its default; the others hold, and the file stays for the user.
TEST_F(CommandLine, StartsDespiteABadLineOfThePreferences) {
  const std::string preferences = "JSPrefs/ConsoleOpen=maybe\nIdentity/Name=\"Ann\"\n";
  WriteFile(Path("home/preferences.txt"), preferences);
  const ProcessResult run = Run({"-e", "console.println('open'); identity.name"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "open\nAnn\n");
  EXPECT_EQ(run.err, "tezra-host: " + Path("home/preferences.txt") +
                         ":1: expected SECTION/KEY=VALUE, with true, false, a number or \"text\"; "
                         "the default holds, and the file is kept as it is.\n");

  const ProcessResult change = Run({"-e", "identity.name = 'Bo'"});
  EXPECT_EQ(change.status, 2);
  EXPECT_THAT(change.err, HasSubstr(Path("home/preferences.txt") +
                                    ": the changed preferences are not saved, so that the lines "
                                    "that could not be read stay as they are."));
  EXPECT_EQ(ReadFile(Path("home/preferences.txt")), preferences);
}

TEST_F(CommandLine, NamesTheTargetThatCannotBeWritten) {
  const std::string input = Document();
  const std::string before = ReadFile(input);
  for (const std::string& target : {Path("nowhere/out.pdf"), input + "/out.pdf", Path("")}) {
    ExpectTrouble({input, "-o", target}, {target});
  }
  // The save writes PDF alone, as a script's save does.
  ExpectTrouble({input, "-o", Path("out.txt")}, {Path("out.txt"), "does not end in .pdf"});
  EXPECT_FALSE(std::filesystem::exists(Path("out.txt")));
  EXPECT_EQ(ReadFile(input), before);
}

TEST_F(CommandLine, SavesTheLastFileAndLeavesTheInputsAlone) {
  const std::string first = Document();
  const std::string last = Path("last.pdf");
  PdfBuilder(2).Text(0, "Soup (hot)\nFish").Info("Title", "Menü").Write(last);
  const std::string before = ReadFile(first) + ReadFile(last);

  ExpectSilentSuccess({first, last, "--wait", "0.01", "--output=" + Path("out.pdf")});
  ExpectValidPdf(Path("out.pdf"));
  EXPECT_THAT(PdfText(Path("out.pdf")), StartsWith("Soup (hot)\nFish\n"));
  EXPECT_THAT(PdfInfo(Path("out.pdf")), HasSubstr("Title: Menü\n"));
  EXPECT_EQ(ReadFile(first) + ReadFile(last), before);
}

TEST_F(CommandLine, SavesRealFilesOntoThemselves) {
  for (const std::string& original :
       {Document(), std::string("/usr/share/doc/libtasn1-doc/libtasn1.pdf"),
        std::string("/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf")}) {
    SCOPED_TRACE(original);
    const std::string path = Path("copy.pdf");
    WriteFile(path, ReadFile(original));
    ExpectSilentSuccess({path, "-o", path});
    ExpectValidPdf(path);
    EXPECT_NE(ReadFile(path), ReadFile(original));
    EXPECT_EQ(PdfText(path), PdfText(original));
    EXPECT_EQ(PermanentId(path), PermanentId(original));
  }
}

// A file that opens without a password keeps its restrictions unless its owner's is given.
TEST_F(CommandLine, AnOwnerPasswordLiftsTheRestrictions) {
  Open(PdfBuilder().Encrypt("", "owner1", {"--modify=none"}));
  const Row turn = {"setPageRotations(0, 0, 90); getPageRotation(0)", "90"};
  const Row refused = {turn.script, Throws("NotAllowedError")};
  EXPECT_EQ(Expect({refused}).err, "");
  EXPECT_EQ(Expect({refused}, {"--answer", "owner1"}).err, "tezra-host: 1 answer was not used.\n");
  EXPECT_EQ(Expect({turn}, {"--password", "guess", "--password", "owner1"}).err, "");
  EXPECT_EQ(Expect({refused}, {"--password", "guess"}).err,
            "tezra-host: document.pdf: no password given is its owner's, so its restrictions "
            "hold.\n");

  // The same option gives the user's password, and no question is asked.
  Open(PdfBuilder().Encrypt("user", "owner", {"--modify=none"}));
  EXPECT_EQ(Expect({refused}, {"--password", "user"}).err, "");
  EXPECT_EQ(Expect({turn}, {"--password", "owner"}).err, "");
}

TEST_F(CommandLine, CountsTheAnswersThatNoQuestionTook) {
  EXPECT_EQ(Run({"--answer", "Yes", "-e", "1"}).err, "tezra-host: 1 answer was not used.\n");
  EXPECT_EQ(Run({"--answer", "OK", "--answer", "No", "--answer-for", "Security Warning=Yes", "-e",
                 "app.alert('once')"})
                .err,
            "Alert: once [OK]\ntezra-host: 2 answers were not used.\n");
}

TEST_F(CommandLine, EncryptedFileNeedsItsPasswordAndKeepsIt) {
  Open(PdfBuilder().Encrypt("user", "owner", {"--print=none"}));
  const std::string input = Document();
  const std::string output = Path("out.pdf");
  const std::string asked =
      "Question: Password: document.pdf is protected by a password; enter it ";
  const std::string wrong =
      "Question: Password: That password is wrong. document.pdf is protected "
      "by a password; enter it ";
  const struct {
    Arguments answers;
    int status;
    std::string err;
  } cases[] = {
      {{}, 2, asked + "(3 tries left): -> (no answer)\n"},
      {{"--answer", "guess"},
       2,
       asked + "(3 tries left): -> (hidden)\n" + wrong + "(2 tries left): -> (no answer)\n"},
      {{"--answer", "a", "--answer", "b", "--answer", "c", "--answer", "user"},
       2,
       wrong + "(1 try left): -> (hidden)\ntezra-host: "},
      {{"--answer", "guess", "--answer", "", "--answer", "user"},
       2,
       wrong + "(2 tries left): -> (hidden)\ntezra-host: "},
      {{"--answer", "guess", "--answer", "user"}, 0, wrong + "(2 tries left): -> (hidden)\n"},
  };
  for (const auto& [answers, status, err] : cases) {
    Arguments arguments = {input};
    arguments.insert(arguments.end(), answers.begin(), answers.end());
    SCOPED_TRACE(testing::PrintToString(arguments));
    const ProcessResult result = Run(arguments);
    EXPECT_EQ(result.status, status);
    EXPECT_THAT(result.err, HasSubstr(err));
    if (status != 0) {
      EXPECT_THAT(result.err, HasSubstr(input + ": the password is missing or wrong"));
    }
  }

  for (const std::string password : {"user", "owner"}) {
    const ProcessResult opened = Run({input, "--answer", password, "-o", output});
    EXPECT_EQ(opened.status, 0);
    EXPECT_EQ(opened.out, "");
    EXPECT_EQ(opened.err, asked + "(3 tries left): -> (hidden)\n");
    ExpectValidPdf(output, "user");
    EXPECT_EQ(PdfText(output, "user"), PdfText(input, "user"));
    EXPECT_THAT(PdfInfo(output, "user"), HasSubstr("Encrypted: yes (print:no"));
    EXPECT_EQ(Run({output}).status, 2);
  }
}

// The scripts of the options set off the documents' own, which fail: a save trigger, a page's
// action and the document-level script of a document that they open. Those errors are told and
// change nothing; an error of the options' script itself fails the run, and is the one named.
TEST_F(CommandLine, OnlyTheOptionsOwnScriptsFailTheRun) {
  PdfBuilder(2)
      .Catalog("/AA << /WS " + JavaScriptAction("throw Error('saving')") + " >>")
      .Page(1, "/AA << /O " + JavaScriptAction("throw Error('turning')") + " >>")
      .Write(Path("faulty.pdf"));
  PdfBuilder(1).Script("init", "throw Error('opening')").Write(Path("other.pdf"));
  const std::string save = "this.saveAs('" + Path("saved.pdf") + "');";
  const std::string work = save + " this.pageNum = 1; app.openDoc('" + Path("other.pdf") +
                           "'); console.println('done'); undefined";
  const std::string failing = save + " null.own";
  WriteFile(Path("work.js"), work);
  WriteFile(Path("failing.js"), failing);
  const std::string theirs[] = {"Error: saving\n1:Doc:Will Save", "Error: turning\n1:Page:Open",
                                "Error: opening\n1:Document-Level:init"};
  const std::string own = "TypeError: null has no properties";
  const struct {
    Arguments script;
    std::string told;  // Empty when the run succeeds.
  } cases[] = {{{"-e", work}, ""},
               {{"--batch", Path("work.js")}, ""},
               {{"-e", failing}, own + "\n1:Console:Exec"},
               {{"--batch", Path("failing.js")}, "Batch: the script failed on faulty.pdf: " + own}};
  for (const auto& [script, told] : cases) {
    SCOPED_TRACE(testing::PrintToString(script));
    fs::remove(Path("saved.pdf"));
    fs::remove(Path("out.pdf"));
    Arguments arguments = {Path("faulty.pdf")};
    arguments.insert(arguments.end(), script.begin(), script.end());
    arguments.insert(arguments.end(), {"-e", "'next'", "-o", Path("out.pdf")});
    const ProcessResult run = Run(arguments);
    EXPECT_THAT(run.err, HasSubstr(theirs[0]));
    ExpectValidPdf(Path("saved.pdf"));
    if (told.empty()) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, "done\nnext\n");
      for (const std::string& error : theirs) EXPECT_THAT(run.err, HasSubstr(error));
      ExpectValidPdf(Path("out.pdf"));
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_THAT(run.err, HasSubstr(told));
      EXPECT_FALSE(fs::exists(Path("out.pdf")));
    }
  }
}

// The marked UTF-16 of glob.settings.js, with a line ahead of what it held.
std::string WithLineAhead(const std::string& settings, std::string_view line) {
  std::string units;
  for (const char c : line) units += {'\0', c};
  return settings.substr(0, 2) + units + settings.substr(2);
}

// Stops the script that runs, then ends as a failed run does; a second one ends the host at once.
// Nothing that would start to run after the signal, while the run unwinds, waits for another one:
// a document's close script does not start, and a line of the globals' files that runs only then
// is stopped too, but the globals are kept.
TEST_F(CommandLine, InterruptsStopAnEndlessScriptAndKeepTheGlobals) {
  const std::string endless = Path("endless.pdf");
  PdfBuilder(1)
      .Script("init", "global.x = 'kept'; global.setPersistent('x', true); for (;;) {}")
      .Catalog("/AA << /WC " + JavaScriptAction("console.println('closing')") + " >>")
      .Write(endless);
  const std::string keep = "global.x = 'kept'; global.setPersistent('x', true)";
  const fs::path folder = Path("home/JavaScripts");
  struct Situation {
    const char* name;
    std::function<void()> prepare;
    std::string arguments;
    // Where the script was, when the signal surely came while it ran.
    std::string stopped;
  };
  const std::vector<Situation> situations = {
      {"an endless document script", [] {}, endless + " -e 'console.println(1)'",
       "Root.:1:Document-Level:init\nscript terminated"},
      // The first line is stopped by the signal, or the signal comes before either starts.
      {"two endless lines of glob.js",
       [&] {
         Run({"-e", keep});
         WriteFile(folder / "glob.js", "for (;;) {}\nfor (;;) {}\n" + ReadFile(folder / "glob.js"));
       },
       "-e 'console.println(1)'", ""},
      // Nothing reads the settings before they are saved, after the signal.
      {"glob.settings.js read as the globals are saved",
       [&] {
         Run({"-e", keep});
         const fs::path settings = folder / "glob.settings.js";
         WriteFile(settings, WithLineAhead(ReadFile(settings), "for (;;) {}\n"));
       },
       "-e 'for (;;) {}' -e 'console.println(1)'", ""},
      // The member that ran the stopped script returns to its caller, which stops there: its
      // `catch` and `finally` do not run, nor anything after.
      {"a menu item's endless script",
       [&] {
         Run({"-e", keep});
       },
       "-e \"app.addMenuItem({cName: 'spin', cParent: 'Edit', cExec: 'for (;;) {}'}); "
       "try { app.execMenuItem('spin'); console.println(1) } catch (e) { console.println(2) } "
       "finally { console.println(3) } console.println(4)\"",
       "Root.:1:Menu spin:Exec\nscript terminated"},
  };
  const std::string host = BuildDir() / "bin/tezra-host";
  // Job control gives the background run the interrupts that a terminal would; a run that hangs
  // is killed after a while.
  const auto interrupted = [&](const std::string& arguments, const std::string& signal) {
    return RunProgram({"bash", "-c",
                       "set -m; " + host + " --home " + Path("home") + ' ' + arguments +
                           " & run=$!; (sleep 20; kill -KILL $run) & guard=$!; sleep 1; kill -" +
                           signal + " $run; wait $run; status=$?; kill $guard; exit $status"});
  };
  const auto globalX = [&] {
    return RunProgram(
               {"timeout", "-s", "KILL", "20", host, "--home", Path("home"), "-e", "global.x"})
        .out;
  };
  for (const Situation& situation : situations) {
    for (const char* signal : {"INT", "TERM", "HUP"}) {
      SCOPED_TRACE(std::string(signal) + " during " + situation.name);
      fs::remove_all(Path("home"));
      situation.prepare();
      const ProcessResult run = interrupted(situation.arguments, signal);
      EXPECT_EQ(run.status, 1);
      EXPECT_THAT(run.err, HasSubstr(situation.stopped));
      EXPECT_THAT(run.err, HasSubstr("tezra-host: interrupted"));
      EXPECT_EQ(run.out, "");
      // The next start does not hang where this one was stopped.
      EXPECT_EQ(globalX(), "kept\n");
    }
  }
}

// Long work on a large manual stops soon after a signal comes, wherever it is, as a script does:
// a stamp of every page, a read of every page's words and a save, each of which takes seconds.
TEST_F(CommandLine, ASignalStopsLongWorkOnALargeFileSoon) {
  const std::string manual = "/usr/share/doc/texlive-doc/generic/pgf/pgfmanual.pdf";
  const std::string keep = "global.x = 'kept'; global.setPersistent('x', true)";
  const std::string saved = Path("saved.pdf");
  const struct {
    const char* name;
    std::string arguments;
  } works[] = {
      {"a stamp", "-e 'addWatermarkFromText({cText: \"X\"})'"},
      {"a word read", "-e 'for (let p = 0; p < numPages; ++p) getPageNumWords(p)'"},
      {"a save", "-o " + saved},
  };
  // Within a second, and under the sanitizers, which slow every allocation, within five.
  const int limit = std::getenv("ASAN_OPTIONS") ? 5000 : 1000;
  const std::string host = BuildDir() / "bin/tezra-host";
  for (const auto& [name, arguments] : works) {
    for (const char* signal : {"INT", "TERM", "HUP"}) {
      SCOPED_TRACE(std::string(signal) + " during " + name);
      fs::remove_all(Path("home"));
      fs::remove(saved);
      ASSERT_EQ(Run({"-e", keep}).status, 0);
      // The signal comes once the run has read the file and then spent a third of a second on it.
      // Job control gives the background run the interrupts that a terminal would; a run that
      // hangs is killed after a while.
      const ProcessResult run = RunProgram(
          {"bash", "-c",
           "set -m; " + host + " --home " + Path("home") + ' ' + manual + ' ' + arguments +
               " & run=$!; (sleep 120; kill -KILL $run) & guard=$!;"
               " ticks() { awk '{print $14 + $15}' /proc/$run/stat; };"
               " until (($(awk '/^rchar/ {print $2}' /proc/$run/io) > 10000000)); do sleep 0.01;"
               " done; read=$(ticks); until (($(ticks) > read + 33)); do sleep 0.01; done;"
               " kill -" +
               std::string(signal) +
               " $run; start=$(date +%s%N); wait $run; status=$?;"
               " echo $((($(date +%s%N) - start) / 1000000)) > " +
               Path("took") + "; kill $guard; exit $status"});
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_LE(std::stoi(ReadFile(Path("took"))), limit);
      EXPECT_THAT(run.err, HasSubstr("tezra-host: interrupted"));
      EXPECT_EQ(run.out, "");
      EXPECT_FALSE(fs::exists(saved));
      EXPECT_EQ(Run({"-e", "global.x"}).out, "kept\n");
    }
  }
}

}  // namespace
