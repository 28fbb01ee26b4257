// The objects `search` and `catalog`, index objects, their builds, and `app.thermometer`.
#include <gmock/gmock.h>

#include <filesystem>

#include "support/files.h"
#include "support/script_test.h"

namespace {

using testing::HasSubstr;

using Search = ScriptTest;
using Catalog = ScriptTest;
using Thermometer = ScriptTest;

// Exercises searching, index building and progress display from scripts, each by running rows of
// script and comparing results, errors and recorded text. The rows of one Expect share variables
// and viewer state, so an option or index set in one row still holds in the next. A query or an
// index build is only recorded in the error text, while dumpHits really searches files and writes
// what it finds, which ReadDump then decodes. Many calls are repeated from a document's own code,
// where they are refused.
TEST_F(Search, OptionsKeepWhatTheViewerCanTake) {
  // Bad numbers are treated in two ways: a maxDocs of 0 or -4 is ignored and 500 stays, while a
  // proximityRange of 70000 is cut to 65535. Setting soundex or thesaurus has no effect and raises
  // nothing. Numbers given to the switches turn into booleans, and wordMatching must match a known
  // name including its case.
  Expect({
      {"[search.available, search.legacySearch, search.wordMatching, search.maxDocs,"
       " search.proximityRange, search.docText, search.matchCase]",
       "true,false,BooleanQuery,500,900,true,false"},
      {"search.maxDocs = 0; search.maxDocs = -4; search.proximityRange = 70000;"
       "[search.maxDocs, search.proximityRange]",
       "500,65535"},
      {"search.soundex = true; search.thesaurus = true; search.matchCase = 1; search.docText = 0;"
       "[search.soundex, search.thesaurus, search.matchCase, search.docText]",
       "false,false,true,false"},
      {"search.wordMatching = 'MatchAnyWord'; search.wordMatching", "MatchAnyWord"},
      {"search.wordMatching = 'matchanyword'", Throws("InvalidArgsError")},
  });
}

TEST_F(Search, IndexListIsTheViewers) {
  // The files need only exist to be added as indexes; their content can be empty.
  WriteFile(Path("a.idx"), "");
  WriteFile(Path("b.idx"), "");
  // Adding a path a second time returns the entry already listed, so the count stays at 2.
  // Removing b leaves its object without a name, which joins as nothing in "1,", and removing
  // something that isn't an index does nothing. After that only position 0 is left, so 1 is out of
  // range as well as -1.
  Expect({
      {"var a = search.addIndex('" + Path("a.idx") +
           "');"
           "var b = search.addIndex({cDIPath: '" +
           Path("b.idx") +
           "', bSelect: false});"
           "[a.name, a.path, a.available, a.selected, b.selected, search.numIndexes]",
       "a," + Path("a.idx") + ",true,true,false,2"},
      {"b.selected = true; search.indexes.map(i => i.name + i.selected).join()", "atrue,btrue"},
      {"search.addIndex('" + Path("a.idx") + "').path === a.path && search.numIndexes", "2"},
      {"search.addIndex('none.idx')", "null"},
      {"search.getIndexForPath('" + Path("b.idx") + "').name", "b"},
      {"search.removeIndex(b); search.removeIndex({}); [search.numIndexes, b.name]", "1,"},
      {"[search.getNthIndex(0).name, search.getIndexForPath('" + Path("b.idx") + "')]", "a,"},
      {"search.getNthIndex(1)", Throws("TypeError", "nIndex")},
      {"search.getNthIndex(-1)", Throws("TypeError", "nIndex")},
  });
  ExpectInFile("",
               {{"search.addIndex('" + Path("none.idx") + "')", Throws("TypeError", "cDIPath")}});
  // A document's code can't read the list, but its count comes back as 0 instead of an error.
  ExpectInDocument({{"search.indexes", Throws("NotAllowedError")},
                    {"search.getNthIndex(0)", Throws("NotAllowedError")},
                    {"search.numIndexes", "0"}});
}

TEST_F(Search, QueriesAreRecordedWhereTheyMaySearch) {
  WriteFile(Path("a.idx"), "");
  std::string folder = Path("");
  // Path("") ends in a separator, which the viewer drops from the folder in its record.
  folder.pop_back();
  // A query that can be recorded returns 1. The place is compared with its case, so 'folder' is
  // unknown, and an index file given as the folder counts as missing although it exists.
  const auto run = Expect({
      {"[search.query('one'), search.query('two', 'Folder', '" + Path("") +
           "'),"
           " search.query('three', 'Index', '" +
           Path("a.idx") + "'), search.query('four', 'ActiveDoc')]",
       "1,1,1,1"},
      {"search.query('x', 'Folder')", Throws("MissingArgError", "cDIPath")},
      {"search.query('x', 'folder')", Throws("TypeError", "cWhere")},
      {"search.query('x', 'Index', '" + Path("none.idx") + "')",
       Throws("GeneralError", "Index does not exist")},
      {"search.query('x', 'Folder', '" + Path("a.idx") + "')",
       Throws("GeneralError", "Folder does not exist")},
  });
  // Comparing the whole error text also shows that the four failed queries left no record.
  EXPECT_EQ(run.err,
            "Search the selected indexes for \"one\" (recorded, not carried out)\n"
            "Search the folder " +
                folder +
                " for \"two\" (recorded, not carried out)\n"
                "Search the index " +
                Path("a.idx") +
                " for \"three\" (recorded, not carried out)\n"
                "Search the active document for \"four\" (recorded, not carried out)\n");
  ExpectInFile("",
               {{"search.query('x', 'ActiveDoc')", Throws("GeneralError", "No active document")}});
  ExpectInDocument(
      {{"search.query('x', 'Folder', '" + Path("") + "')", Throws("NotAllowedError")},
       {"search.query('x', 'Index', '" + Path("a.idx") + "')", Throws("NotAllowedError")}});
}

// The dump is UTF-16 in this machine's byte order; the words here are ASCII.
std::string ReadDump(const std::string& path) {
  std::string text;
  const std::string bytes = ReadFile(path);
  // Adding 1 to the index, not taking 1 from the size, keeps an empty file from wrapping around to
  // a huge limit, and leaves out an odd last byte.
  for (size_t index = 0; index + 1 < bytes.size(); index += 2) {
    // The second byte of each pair has to be 0 for ASCII, so a byte order mark at the start of the
    // dump would fail here too.
    EXPECT_EQ(bytes[index + 1], 0);
    text += bytes[index];
  }
  return text;
}

TEST_F(Search, DumpHitsWritesEveryHitOfARealSearch) {
  std::filesystem::create_directory(Path("docs"));
  // The words count from 0 on each page: red 0, fox 1, blue 2, fox 3, and Fox is word 0 of the
  // second page.
  PdfBuilder(2).Text(0, "red fox\nblue fox").Text(1, "Fox, at last.").Write(Path("docs/a.pdf"));
  PdfBuilder(1).Text(0, "a blue sky").Write(Path("docs/b.pdf"));
  // A file that can't be opened as a PDF, to see how the dump reports it.
  WriteFile(Path("docs/c.pdf"), "not a PDF");
  // An index search covers the folder that holds the index file, so this one finds the same
  // documents as the folder search.
  WriteFile(Path("docs/x.idx"), "");
  WriteFile(Path("kept.txt"), "kept");
  const std::string docs = Path("docs");
  // The first row finds 3 hits whatever their case. From the second row on matchCase stays true,
  // which drops "Fox" and leaves 2. The phrase counts its two words as separate hits, blue and
  // fox. MatchAllWords needs both words, so 'blue wolf' gives 0 although blue occurs in two files.
  Expect({
      {"search.dumpHits('" + Path("fox.txt") + "', 'fox', 'Folder', '" + docs + "')", "3"},
      {"search.matchCase = true; search.dumpHits('" + Path("index.txt") + "', 'fox', 'Index', '" +
           Path("docs/x.idx") + "')",
       "2"},
      {"search.wordMatching = 'MatchPhrase'; search.dumpHits('" + Path("phrase.txt") +
           "', 'blue fox', 'Folder', '" + docs + "')",
       "2"},
      {"search.wordMatching = 'MatchAllWords'; search.dumpHits('" + Path("none.txt") +
           "', 'blue wolf', 'Folder', '" + docs + "')",
       "0"},
      {"search.dumpHits('" + Path("page.txt") + "', 'Page', 'ActiveDoc')", "5"},
      {"search.dumpHits('" + Path("kept.txt") + "', 'wolf', 'ActiveDoc')", "0"},
      {"search.dumpHits('" + Path("fox.txt") + "', 'x', 'Folder', '" + Path("none") + "')",
       Throws("GeneralError", "Folder does not exist")},
      {"search.dumpHits('" + Path("fox.txt") + "', 'x', 'Index')",
       Throws("MissingArgError", "cDIPath")},
      {"search.dumpHits('" + Path("fox.txt") + "', 'x', 'index')", Throws("TypeError", "cWhere")},
      {"search.dumpHits('" + Path("nameless") + "', 'x')", Throws("NotAllowedError")},
      {"search.dumpHits('/etc/hits.txt', 'x')", Throws("NotAllowedError")},
  });
  const std::string fox = ReadDump(Path("fox.txt"));
  // A hit is the word with its position, then its length and two offsets, which are matched only
  // as digits. The file b.pdf has no hits and no line, and only the final record has last:true.
  EXPECT_THAT(fox, testing::MatchesRegex(
                       "a.pdf, last:false, error:false, pg# 0, numHits# 2, offsetKind:Word-v2, "
                       "Hits: \\{fox.1,3,[0-9]+,[0-9]+\\}, \\{fox.3,3,[0-9]+,[0-9]+\\}, \n"
                       "a.pdf, last:false, error:false, pg# 1, numHits# 1, offsetKind:Word-v2, "
                       "Hits: \\{fox.0,3,[0-9]+,[0-9]+\\}, \n"
                       "c.pdf, last:true, error:true\n"));
  // With matchCase on, the only hits are the two on page 0 of a.pdf.
  EXPECT_THAT(ReadDump(Path("index.txt")), testing::MatchesRegex("a.pdf.*pg# 0, numHits# 2.*\n"
                                                                 "c.pdf, last:true.*\n"));
  // The phrase starts at word 2, and 4 is the length of blue.
  EXPECT_THAT(ReadDump(Path("phrase.txt")), HasSubstr("Hits: {blue.2,4,"));
  // An unreadable file is reported, but counts no words.
  EXPECT_EQ(ReadDump(Path("none.txt")), "c.pdf, last:true, error:true\n");
  // The dump was aimed at a file that already existed, and its content must survive.
  EXPECT_EQ(ReadFile(Path("kept.txt")), "kept");
  EXPECT_THAT(ReadDump(Path("page.txt")),
              HasSubstr("document.pdf, last:false, error:false, pg# 3"));
  ExpectInDocument({{"search.dumpHits('" + Path("doc.txt") + "', 'Page', 'ActiveDoc')",
                     Throws("NotAllowedError")}});
  // The refusal has to come before the output file is created.
  EXPECT_FALSE(std::filesystem::exists(Path("doc.txt")));
}

TEST_F(Catalog, JobsCompleteFromIdleAndRunTheirScriptOnce) {
  // A build only queues a job, so both are still Pending and the catalog is busy when the row
  // ends. A true second argument makes the job a Rebuild, and without it the type is Build. The
  // timer fires after 300 ms, well inside the wait of 0.6 seconds, and its row ends in 0 to have a
  // fixed result.
  const auto run = Expect(
      {{"var index = catalog.getIndex('" + Path("new.idx") +
            "');"
            "var job = index.build('console.println(\"built \" + event.type + \"/\" + "
            "event.name)', true);"
            "var again = catalog.getIndex('" +
            Path("other.idx") +
            "').build();"
            "[job.path, job.type, job.status, again.type, catalog.isIdle, catalog.jobs.length]",
        Path("new.idx") + ",Rebuild,Pending,Build,false,2"},
       {"var later = app.setTimeOut('console.println([job.status, again.status, catalog.isIdle]);"
        " catalog.remove(job); console.println(catalog.jobs.length)', 300); 0",
        "0"},
       {"catalog.remove({})", Throws("GeneralError")}},
      {"--wait", "0.6"});
  // The completion script runs once and before the timer. Finished jobs stay listed until removed,
  // so taking one of the two away leaves 1.
  EXPECT_EQ(run.out, "built Search/Exec\nCompleted,Completed,true\n1\n");
  EXPECT_THAT(run.err, HasSubstr("Rebuild the index " + Path("new.idx")));
  ExpectInDocument(
      {{"catalog.getIndex('" + Path("new.idx") + "').build()", Throws("NotAllowedError")}});
}

TEST_F(Thermometer, NestsAndEndsWithAnyWindow) {
  PdfBuilder(1).Write(Path("other.pdf"));
  // Each begin needs its own end: after two begins the first end keeps the same object, and the
  // second makes app.thermometer return a new one. Ending the old t again doesn't touch its
  // successor u, but ending v, which is u, retires it even though it was never begun. A duration
  // of 12.7 is cut to 12, and text set before begin reads as undefined. In the last row, closing
  // the other document's window ends the running thermometer, so reading w raises an error.
  Expect({
      {"var t = app.thermometer; t.duration = 12.7; t.value = 5; t.text = 'Working';"
       "[t === app.thermometer, t.duration, t.value, typeof t.text, t.cancelled, String(t)]",
       "true,12,5,undefined,false,[object Thermometer]"},
      {"t.begin(); t.begin(); t.end(); t === app.thermometer", "true"},
      {"t.end(); t === app.thermometer", "false"},
      {"var u = app.thermometer; t.end(); u === app.thermometer", "true"},
      {"var v = app.thermometer; v.end(); [v === u, app.thermometer === u]", "true,false"},
      {"var w = app.thermometer; w.begin(); app.openDoc({cPath: '" + Path("other.pdf") +
           "', bHidden: true}).closeDoc(true); w.value",
       Throws("DeadObjectError")},
  });
}

}  // namespace
