// The objects `search` and `catalog`, index objects, their builds, and `app.thermometer`.
#include <gmock/gmock.h>

#include "support/files.h"
#include "support/script_test.h"

namespace {

using testing::HasSubstr;

using Search = ScriptTest;
using Catalog = ScriptTest;
using Thermometer = ScriptTest;

TEST_F(Search, OptionsKeepWhatTheViewerCanTake) {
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
  WriteFile(Path("a.idx"), "");
  WriteFile(Path("b.idx"), "");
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
  ExpectInDocument({{"search.indexes", Throws("NotAllowedError")},
                    {"search.getNthIndex(0)", Throws("NotAllowedError")},
                    {"search.numIndexes", "0"}});
}

TEST_F(Search, QueriesAreRecordedWhereTheyMaySearch) {
  WriteFile(Path("a.idx"), "");
  std::string folder = Path("");
  folder.pop_back();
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
}

TEST_F(Catalog, JobsCompleteFromIdleAndRunTheirScriptOnce) {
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
  EXPECT_EQ(run.out, "built Search/Exec\nCompleted,Completed,true\n1\n");
  EXPECT_THAT(run.err, HasSubstr("Rebuild the index " + Path("new.idx")));
  ExpectInDocument(
      {{"catalog.getIndex('" + Path("new.idx") + "').build()", Throws("NotAllowedError")}});
}

TEST_F(Thermometer, NestsAndEndsWithAnyWindow) {
  PdfBuilder(1).Write(Path("other.pdf"));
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
