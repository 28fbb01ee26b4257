// The object `global`: who may touch a variable, who hears of it, and what outlasts a run.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

#include "support/script_test.h"
#include "tezra/unicode.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Marks a lack of rights, as against the GeneralError that deleting or keeping an absent variable
// gives.
const Outcome kRefused = Throws("NotAllowedError");

// Many tests check what one run of the host leaves for the next. That passes through two files in
// home/JavaScripts: glob.js holds the values, one variable to a line, and glob.settings.js holds
// the origin of each variable and the documents remembered. A variable belongs to the document
// whose script wrote it, so it matters which document runs a script and which is in front.
class Global : public ScriptTest {
 protected:
  // Writes a file whose one script is this, and answers its path.
  std::string Pdf(const std::string& name, const std::string& script) const {
    PdfBuilder(1).Script("init", script).Write(Path(name));
    return Path(name);
  }

  std::string Lines() const { return ReadFile(Path("home/JavaScripts/glob.js")); }
  std::string Kept(const std::string& name) const {
    return ReadFile(Path("home/JavaScripts/" + name));
  }
  std::string Settings() const {
    // The settings are stored as big-endian UTF-16 and turned into UTF-8 for comparing. Kept
    // returns the bytes untouched, as needed to damage a file or put it back.
    return ToUtf8(FromBigEndian(ReadFile(Path("home/JavaScripts/glob.settings.js"))));
  }

  // For tests that need the shell, to run hosts side by side or under a limit. Such commands must
  // pass --home themselves to share the folder with Run.
  std::string Host() const { return BuildDir() / "bin/tezra-host"; }

  // Makes each source a persistent variable, named v0, v1 and so on, in a document's script.
  ProcessResult Keep(const std::vector<std::string>& sources) const {
    std::vector<Row> rows;
    for (const std::string& source : sources) {
      // The size before the push numbers the variable, so the first source becomes v0 and the
      // tenth v9.
      const std::string name = "v" + std::to_string(rows.size());
      rows.push_back(
          {"global." + name + " = " + source + "; global.setPersistent('" + name + "', true)",
           "undefined"});
    }
    return ExpectInDocument(rows);
  }
};

// Reading an absent variable gives undefined, but deleting it or making it persistent throws. The
// object's own methods can be neither replaced nor deleted.
TEST_F(Global, VariablesComeAndGo) {
  ExpectInDocument({
      {"global.a", "undefined"},
      {"global.a = {n: 1}; global.a.n++; [global.a.n, 'a' in global]", "2,true"},
      {"delete global.a; global.a", "undefined"},
      {"delete global.a", Throws("GeneralError")},
      {"global.setPersistent('a', true)", Throws("GeneralError")},
      {"global.subscribe = 1", kRefused},
      {"delete global.setPersistent", kRefused},
  });
  ExpectInFile("", {{"global.subscribe('a', function () {})", Throws("GeneralError")}});
}

// Names that look like indexes are names too.
TEST_F(Global, EveryNameIsAVariable) {
  // Number and string spell the same variable: 7 and '7' meet. A new subscriber is told the
  // present value at once, so 7 is heard before 8. The two large names lie on either side of the
  // limit of a signed 32-bit integer. A name with a zero character is refused whole, not cut down
  // to 'a'.
  ExpectInDocument({
      {"global[0] = 'zero'; global['7'] = 7; [global['0'], global[7], 0 in global, '7' in global]",
       "zero,7,true,true"},
      {"global.setPersistent('0', true); global.setPersistent(7, true)", "undefined"},
      {"var heard = []; global.subscribe(7, v => heard.push(v)); global[7] = 8; heard", "7,8"},
      {"delete global[7]; [global[7], 7 in global]", ",false"},
      {"delete global[7]", Throws("GeneralError")},
      {"global[2147483647] = global[2147483648] = 1; global.setPersistent('2147483647', true)",
       "undefined"},
      {"var zeroed = 'a' + String.fromCharCode(0) + 'b'; global[zeroed] = 1", kRefused},
      {"[zeroed in global, 'a' in global]", "false,false"},
  });
  // Another run finds just the names that were made persistent and not deleted since.
  ExpectInDocument({{"[global[0], global[2147483647]]", "zero,1"}});
}

TEST_F(Global, DocumentsAreKeptApart) {
  AddUserScript("init.js", "global.installed = 1");
  const std::string owner = Pdf("owner.pdf", "global.secret = 'key'; global[0] = global[7] = 1");
  // Opens the owner first, so that its variables exist, then a document that tries the given
  // expression and prints either its value or the name of the error.
  const auto stranger = [&](const std::string& script, const Arguments& more = {}) {
    Arguments arguments = {owner,
                           Pdf("stranger.pdf", "try { console.println(" + script +
                                                   ") } catch (e) { console.println(e.name) }")};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return Run(arguments).out;
  };
  // Besides plain reads, writes and deletions, and indexes in both spellings, two detours are
  // tried: defining the property, and reading it through `super` with another object as `this`.
  // The second shows that the check cannot be dodged by a receiver with a `secret` of its own.
  for (const char* attempt : {
           "global.secret",
           "global.installed",
           "global.secret = 1",
           "delete global.secret",
           "global.setPersistent('secret', true)",
           "global[0]",
           "global['7'] = 2",
           "delete global[0]",
           "global.setPersistent(7, true)",
           "Object.defineProperty(global, 'secret', {value: 1})",
           "({__proto__: global, f() { return super.secret }}).f.call("
           "Object.freeze({secret: 0}))",
       }) {
    EXPECT_EQ(stranger(attempt), "NotAllowedError\n") << attempt;
  }
  // The preference lifts the separation, so the same read now succeeds.
  EXPECT_EQ(stranger("global.secret", {"--pref", "JSPrefs/EnableGlobalSecurity=false"}), "key\n");
  // The console may read the variable even with the stranger in front; the 1 is what the stranger
  // itself printed.
  EXPECT_EQ(stranger("1", {"-e", "global.secret"}), "1\nkey\n");
}

TEST_F(Global, ClosingItselfGainsADocumentNothing) {
  // The callback closes its own document and then reads a variable of another. It runs during a
  // write by the console, and must not inherit the console's rights once its document is gone.
  const std::string thief = Pdf("thief.pdf", R"(
      global.subscribe('go', () => {
        closeDoc(true);
        try { console.println(global.secret) } catch (e) { console.println(e.name) }
      }))");
  // The console writes in the front document, the thief, which may hear of it.
  EXPECT_EQ(Run({Pdf("owner.pdf", "global.secret = 1"), thief, "-e", "void (global.go = 1)"}).out,
            "NotAllowedError\n");
}

TEST_F(Global, SubscribersHearOfWrites) {
  // A second subscription by the same document replaces the first: after `a = 3` the list gains
  // Internal3 but no bare 3. It also hears the current 2 at once. A subscriber that throws does
  // not disturb the write, which still yields 1, and one may even delete the variable it is being
  // told of.
  const auto run = ExpectInDocument({
      {"var heard = []; global.subscribe('a', v => heard.push(v)); global.a = 1; global.a = 2; "
       "heard",
       "1,2"},
      {"global.subscribe('a', v => heard.push(event.type + v)); global.a = 3; heard",
       "1,2,Internal2,Internal3"},
      {"global.subscribe('b', () => { throw Error('not the writer') }); global.b = 1", "1"},
      {"global.subscribe('c', () => delete global.c); global.c = 1; global.c", "undefined"},
  });
  EXPECT_THAT(run.err, HasSubstr("not the writer"));
}

// Not even when the console writes: its rights are not the subscriber's.
TEST_F(Global, SubscribersHearOnlyWhatTheyMayAndRunAsThemselves) {
  const std::string listener = Pdf("listener.pdf", R"(
      global.subscribe('token', v => console.println('heard the token ' + v));
      global.subscribe('news', v => {
        console.println('heard ' + v);
        for (const steal of [() => global.secret, () => identity.name]) {
          try { steal() } catch (e) { console.println(e.name) }
        }
      }))");
  // The writer, opened first, owns both variables. When the console then writes `news` with the
  // listener in front, that variable passes to the listener, which hears 2; `secret` stays the
  // writer's and is refused, as is the name that needs privilege.
  const std::string writer = Pdf("writer.pdf", "global.secret = global.news = 1");
  // The console writes in the front document, whose variables they then are.
  EXPECT_EQ(Run({writer, listener, "-e", "void (global.news = 2)"}).out,
            "heard 2\nNotAllowedError\nNotAllowedError\n");
  // In the other order the writer is in front and owns what the console writes, so the listener
  // hears nothing.
  EXPECT_EQ(Run({listener, writer, "-e", "void (global.token = 'key', global.news = 2)"}).out, "");
}

TEST_F(Global, SubscriberThatWasClosedMeanwhileIsSkipped) {
  // Both documents list themselves and subscribe. The first callback closes both, so the second
  // must be skipped although its turn was still to come, and the next write finds nobody. Hence
  // one "called", followed by the 2 that the console prints.
  const std::string script = R"(
      global.docs = (global.docs || []).concat(this);
      global.subscribe('go', () => {
        console.println('called');
        for (const doc of global.docs.slice()) doc.closeDoc(true);
      }))";
  EXPECT_EQ(Run({Pdf("a.pdf", script), Pdf("b.pdf", script), "-e", "global.go = 1; global.go = 2",
                 "--pref", "JSPrefs/EnableGlobalSecurity=false"})
                .out,
            "called\n2\n");
}

TEST_F(Global, ValuesComeBackAsTheyWere) {
  // Each is written as the engine's `uneval` shows it.
  const std::vector<std::string> values = {
      "false",
      "null",
      "-0",
      R"("q\"\\\r\n\u2028\xE9\uD800\x00")",
      "[1, , (void 0), NaN, 5n, ,]",
      R"(({a:{b:[]}, 'c d':"e"}))",
      "(new Date(86400000))",
      "(new Number(1.5))",
      R"((new String("s")))",
      R"(/a\/[/]/gi)",
      "(function (x) { return x + 1 })",
  };
  EXPECT_EQ(Keep(values).err, "");
  std::vector<Row> rows;
  for (const std::string& value : values) {
    // The names follow the numbering of Keep, so the order of `values` must stay the same for
    // both.
    rows.push_back({"uneval(global.v" + std::to_string(rows.size()) + ")", value});
  }
  ExpectInDocument(rows);
  ExpectInDocument(rows);  // They are still persistent.

  // Deletion and the withdrawal of persistence both have to reach the files, while v0, left alone,
  // stays.
  ExpectInDocument({{"delete global.v1; global.setPersistent('v2', false)", "undefined"}});
  ExpectInDocument({{"[global.v0, 'v1' in global, 'v2' in global]", "false,false,false"}});
}

TEST_F(Global, NamesAndPatternsAreNeverCode) {
  // Each name would do harm or get lost if pasted into code: one closes the assignment and prints,
  // others hold quotes, a backslash and a newline, the prototype's name, nothing at all, or half a
  // surrogate pair.
  const std::string names =
      R"(['a=0;console.println("ran");b', '"\\\n', '__proto__', '', 'é', '日本', '\ud800'])";
  // The value repeats the name as its own key and content, so both places are tested. A computed
  // key makes even __proto__ an ordinary property.
  ExpectInDocument(
      {{"for (const n of " + names + ") { global[n] = {[n]: n}; global.setPersistent(n, true) }",
        "undefined"}});
  Keep({R"(new RegExp('a/;console.println("ran");/b'))", "new RangeError('far')"});
  // The map yields true for each name that came back whole, so -1 means that no false was found.
  const auto run = ExpectInDocument(
      {{names + ".map(n => Object.keys(global[n])[0] === n && global[n][n] === n).indexOf(false)",
        "-1"},
       {"global.v0 instanceof Object.getPrototypeOf(this).RegExp", "true"},
       {"global.v1", "RangeError: far"}});
  // Any text run as code would have printed "ran".
  EXPECT_EQ(run.out + run.err, "");
}

TEST_F(Global, SavingRunsNoScriptAndTellsWhatItLeavesOut) {
  // None of these can be written as a source that restores it: accessors, classes, methods,
  // cycles, huge arrays, maps, the script's own global object, undefined, and a string longer than
  // the file has room for.
  const std::vector<std::string> unwritable = {
      "({get a() { console.println('ran') }})",
      "class { static { console.println('made') } }",
      "({method() {}}).method",
      "(a => a.self = a)({})",
      "new Array(4e9)",
      "new Map()",
      "this",
      "undefined",
      "'x'.repeat(5000)",
  };
  std::vector<std::string> sources = unwritable;
  // This one can be saved, as v9. Its toSource must be written out as data and not called.
  sources.push_back("[{toSource: () => 'evil()'}]");
  const auto run = Keep(sources);
  // "made" comes once, from creating the class. A second one, or a "ran" from the getter, would
  // mean that saving had run the script's code.
  EXPECT_EQ(run.out, "made\n");
  for (size_t i = 0; i < unwritable.size(); ++i) {
    EXPECT_THAT(run.err, HasSubstr("\"v" + std::to_string(i) + "\" was not saved")) << sources[i];
  }
  // Each line carries its own try and catch, so one that fails does not stop the next.
  EXPECT_EQ(Lines(),
            R"js(try{eval((new String("global.v9=[{toSource:(() => 'evil()')}]")).valueOf());})js"
            "catch(e){}\r\n");
}

TEST_F(Global, OnlyTheLineThatDoesNotFitIsLeftOut) {
  // Either long string fits alone but not both, so the second is left out. Saving then goes on,
  // and the short third still finds room.
  EXPECT_EQ(Keep({"'a'.repeat(3000)", "'b'.repeat(3000)", "'c'"}).err,
            "The global variable \"v1\" was not saved: there is no room left in glob.js.\n");
  ExpectInDocument({{"[global.v0.length, global.v1, global.v2]", "3000,,c"}});
}

// The user's own variables come first, documents share the rest, and a run that quits while
// another has written meanwhile keeps that run's variables before its own.
TEST_F(Global, NoOneCrowdsOutTheUsersVariablesOrAnothersInGlobJs) {
  const auto keep = [&](const std::string& name, const std::string& source) {
    return "global." + name + " = " + source + "; global.setPersistent('" + name + "', true); 0";
  };
  const std::string leftOut = " was not saved: there is no room left in glob.js.\n";
  // This string fits while it has the file to itself. The small variable that the console adds
  // next takes precedence and pushes it out.
  Run({Pdf("hog.pdf", keep("h", "'x'.repeat(4025)"))});
  EXPECT_EQ(Run({"-e", keep("mine", "'setting'")}).err, "The global variable \"h\"" + leftOut);

  // Together with `mine`, 3200 and 1000 characters do not fit. It is the large variable that goes,
  // although it was there first.
  Run({Pdf("big.pdf", keep("big", "'x'.repeat(3200)"))});
  EXPECT_EQ(Run({Pdf("small.pdf", keep("small", "'y'.repeat(1000)"))}).err,
            "The global variable \"big\"" + leftOut);
  EXPECT_EQ(Run({"-e", "[global.mine, typeof global.big, global.small.length]"}).out,
            "setting,undefined,1000\n");

  const std::string host = Host() + " --home " + Path("home") + " -e ";
  // The wait holds this run open while the other, begun a second later, saves and quits. It then
  // finds `b` in the file, and as two strings of 2500 do not fit, it drops its own `a`.
  const std::string early =
      host + '"' + keep("a", "'a'.repeat(2500)") + "\" --wait 3 2>" + Path("early.err");
  const std::string late = host + '"' + keep("b", "'b'.repeat(2500)") + '"';
  // The closing `wait` lets the background run finish before its messages and the shared files are
  // read.
  ASSERT_EQ(RunProgram({"bash", "-c", early + " & sleep 1; " + late + "; wait"}).status, 0);
  EXPECT_EQ(ReadFile(Path("early.err")), "The global variable \"a\"" + leftOut);
  EXPECT_EQ(Run({"-e", "[global.mine, typeof global.a, global.b.length, global.small.length]"}).out,
            "setting,undefined,2500,1000\n");
}

TEST_F(Global, AFailedSaveNamesItsCauseAndFailsTheRun) {
  // A file takes the folder's place, so the folder cannot be made. A run with nothing to save must
  // not mind.
  WriteFile(Path("home/JavaScripts"), "not a folder");
  EXPECT_EQ(Run({"-e", "1"}).err, "");
  const ProcessResult noFolder = Run({"-e", "global.a = 1; global.setPersistent('a', true)"});
  EXPECT_EQ(noFolder.status, 1);
  EXPECT_THAT(noFolder.err, HasSubstr("glob.js: the persistent global variables could not be "
                                      "saved: Cannot make " +
                                      Path("home/JavaScripts") + ": Not a directory."));
  std::filesystem::remove(Path("home/JavaScripts"));

  // A limit of 0 lets the host write nothing to a regular file. Without pipefail the status would
  // be that of `cat`, which succeeds.
  const ProcessResult full =
      RunProgram({"bash", "-c",
                  "set -o pipefail; (ulimit -f 0; exec " + Host() + " --home " + Path("home") +
                      " -e \"global.a = 1; global.setPersistent('a', true)\") 2>&1 | cat"});
  EXPECT_EQ(full.status, 1);
  // Standard error goes through a pipe, which the limit does not hold back.
  EXPECT_THAT(full.out, HasSubstr("could not be saved: Cannot write "));
  EXPECT_THAT(full.out, HasSubstr("File too large."));
}

TEST_F(Global, OwnerIsRememberedWhateverAStrangerTries) {
  // The count grows by one for each run of this document, so it shows whether a stranger managed
  // to change it. The accent and the space in the file's name test how an owner is recorded.
  const std::string owner = Pdf("café 1.pdf", R"(
      global.runs = (global.runs || 0) + 1;
      global.setPersistent('runs', true);
      console.println(global.runs))");
  // Puts getters on the prototypes of both the document's and the engine's objects, under names
  // that a lookup of the owner might inherit; a "ran" would betray that one was used. The
  // recursion makes the check run with the stack nearly spent, where it must still refuse.
  const std::string stranger = Pdf("stranger.pdf", R"(
      for (const prototype of [Object.prototype, Object.getPrototypeOf(this).Object.prototype]) {
        for (const name of ['docs', 'gets', 'origin', '0']) {
          try { Object.defineProperty(prototype, name, {get() { console.println('ran') }}) } catch {}
        }
      }
      // The first touch comes with hardly any stack left.
      (function dive() { try { dive() } catch (e) { global.other } })();
      try { global.runs = 10 } catch (e) { console.println(e.name) })");
  // The order counts: the owner starts the count at 1, the console and the stranger leave it
  // there, and only the owner's second run makes it 2.
  EXPECT_EQ(Run({owner}).out, "1\n");
  EXPECT_EQ(Run({"-e", "global.runs"}).out, "1\n");
  EXPECT_EQ(Run({stranger}).out, "NotAllowedError\n");
  EXPECT_EQ(Run({owner}).out, "2\n");
}

TEST_F(Global, OlderFilesLoadAndSourcesTravelWithValues) {
  const std::string reader = Pdf("reader.pdf", R"(
      global.copy = global.old + 1;
      global.setPersistent('copy', true))");
  const std::string saved = Path("saved.pdf");
  // Saving first gives the document a file whose identifiers can be read back and written into the
  // settings below.
  Run({reader, "-o", saved});
  // The joining text is chosen so that the two identifiers, once set between quotes, form the
  // PERM_ID and CHANGING_ID of an entry. The newline at the end is cut off below.
  const std::string ids = Run({saved, "-e", "docID.join('\", CHANGING_ID:\"')"}).out;
  const std::string docs =
      "docs:[{PERM_ID:\"" + ids.substr(0, ids.size() - 1) +
      R"(", GETS:[{scheme:"https", host:"b.test"}]}, )"
      R"({PERM_ID:"AA", CHANGING_ID:"BB", GETS:[{scheme:"ftp", host:"c"}]}]}))";
  // Replaces whatever the first run left in glob.js. `old` is 4, so the document computes 4 + 1 =
  // 5 for `copy`.
  AddUserScript("glob.js", R"js(try{eval((new String("global.old=(new Number(4))")).valueOf());})js"
                           "catch(e){}\r\n");
  AddUserScript("glob.settings.js",
                R"(({global:{old:{gets:[{scheme:"http", host:"a.test"}], origin:"file://)" + saved +
                    "\"}}, " + docs);

  EXPECT_EQ(Run({saved, "-e", "global.copy"}).out, "5\n");
  // `copy` was computed from `old` by this document, so it carries the sources of both: a.test
  // from the variable, b.test from the document's entry.
  EXPECT_THAT(Settings(), HasSubstr(R"(copy:{gets:[{scheme:"http", host:"a.test"}, )"
                                    R"({scheme:"https", host:"b.test"}])"));
  // The entries of documents, that of the unrelated AA included, are written back unchanged.
  EXPECT_THAT(Settings(), HasSubstr(docs));
}

TEST_F(Global, ADamagedLineCostsOnlyItsOwnVariable) {
  Keep({"'first'", "'second'", "'third'"});
  const std::string lines = Lines();
  const size_t second = lines.find('\n') + 1;
  const size_t third = lines.find('\n', second) + 1;
  // Keeps 30 characters of the second line and ends it properly, so the third still begins on a
  // line of its own.
  const std::string damaged = lines.substr(0, second + 30) + "\r\n" + lines.substr(third);
  WriteFile(Path("home/JavaScripts/glob.js"), damaged);

  const std::vector<Row> read = {
      {"[global.v0, typeof global.v1, global.v2].join()", "first,undefined,third"}};
  EXPECT_THAT(ExpectInDocument(read).err,
              HasSubstr("glob.js: line 2 cannot be read; the file as it was is kept as " +
                        Path("home/JavaScripts/glob.js.damaged") + "."));
  // The copy holds the damaged bytes as they were, so the user can still rescue the second
  // variable by hand.
  EXPECT_EQ(Kept("glob.js.damaged"), damaged);
  ExpectInDocument(read);  // What could be read is saved again.

  // Cut short inside the second line; an earlier copy is never overwritten.
  WriteFile(Path("home/JavaScripts/glob.js"), lines.substr(0, second + 30));
  // The name ending in .damaged is taken, so the next number is used and both copies remain.
  EXPECT_THAT(ExpectInDocument({{"[global.v0, typeof global.v1].join()", "first,undefined"}}).err,
              HasSubstr("kept as " + Path("home/JavaScripts/glob.js.damaged-2") + "."));
  EXPECT_EQ(Kept("glob.js.damaged"), damaged);
  EXPECT_EQ(Kept("glob.js.damaged-2"), lines.substr(0, second + 30));
}

TEST_F(Global, ADamagedSettingsFileLosesNoOwnerForGood) {
  Keep({"'mine'"});
  const std::string settings = Kept("glob.settings.js");
  // Half the file cannot be parsed, so the record of who owns v0 is lost for this run.
  const std::string damaged = settings.substr(0, settings.size() / 2);
  WriteFile(Path("home/JavaScripts/glob.settings.js"), damaged);

  // Without its owner the variable is no document's to read, but it is kept.
  EXPECT_THAT(ExpectInDocument({{"global.v0", kRefused}}).err,
              HasSubstr("glob.settings.js: it cannot be read"));
  EXPECT_EQ(Kept("glob.settings.js.damaged"), damaged);
  // The console needs no ownership, which shows that the value itself was kept.
  EXPECT_EQ(Run({"-e", "global.v0"}).out, "mine\n");

  // With the settings put back, the document owns the variable again, so the run in between did
  // not spoil the value in glob.js.
  WriteFile(Path("home/JavaScripts/glob.settings.js"), settings);
  ExpectInDocument({{"global.v0", "mine"}});
}

TEST_F(Global, RunsThatShareAFolderKeepEachOthersVariables) {
  std::string runs;
  // Twelve hosts start at once, each with a document and a variable of its own. If one wrote back
  // only what it had read at its start, the variables saved meanwhile would be missing.
  for (int i = 0; i < 12; ++i) {
    const std::string name = "v" + std::to_string(i);
    runs += Host() + " --home " + Path("home") + ' ' +
            Pdf(name + ".pdf", "global." + name + " = " + std::to_string(i) +
                                   "; global.setPersistent('" + name + "', true)") +
            " & ";
  }
  ASSERT_EQ(RunProgram({"bash", "-c", runs + "wait"}).status, 0);
  std::string all;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "v" + std::to_string(i);
    all += (i ? "," : "") + std::to_string(i);
    // The owner must survive the rush too, not only the value.
    EXPECT_THAT(Settings(), HasSubstr(name + ":{gets:[], origin:\"file://" + Path(name + ".pdf")))
        << Settings();
  }
  EXPECT_EQ(Run({"-e", "[...Array(12).keys()].map(i => global['v' + i]).join()"}).out, all + "\n");

  // Of two changes the later wins, even when its run ends first; a deletion stays; and what
  // neither touched is kept, whatever its name.
  const std::string odd = R"('é "q"\\\n')";
  Run({"-e", "global.a = global.b = global[" + odd + "] = 'old'; global.setPersistent('a', true);" +
                 "global.setPersistent('b', true); global.setPersistent(" + odd + ", true)"});
  // This run changes both variables first but saves last. The other sets them a second later and
  // quits while this one waits. For `a` the later change wins, so this run must not write its
  // older 'early' over 'late'; for `b` the deletion stands, although the other run wrote to it
  // afterwards.
  const std::string early = Host() + " --home " + Path("home") +
                            " -e \"global.a = 'early'; delete global.b; 0\" --wait 3";
  const std::string late =
      Host() + " --home " + Path("home") + " -e \"global.a = global.b = 'late'; 0\"";
  ASSERT_EQ(RunProgram({"bash", "-c", early + " & sleep 1; " + late + "; wait"}).status, 0);
  EXPECT_EQ(Run({"-e", "[global.a, typeof global.b, global[" + odd + "]].join()"}).out,
            "late,undefined,old\n");
}

TEST_F(Global, APairCutShortIsFinishedByTheNextRunUnlessAFileChangedSince) {
  const std::string old = "global.a = 'old'";
  const std::string line = R"js(try{eval((new String("global.a=\"new\"")).valueOf());}catch(e){})js"
                           "\r\n";
  const std::string settings = R"(({global:{a:{gets:[], origin:""}}}))";
  // The pending file starts with three lengths in bytes, then holds the new glob.js, the new
  // settings and the old glob.js, one after another. The old text lets the next run tell whether
  // glob.js is still as the interrupted run found it.
  const std::string pending = std::to_string(line.size()) + ' ' + std::to_string(settings.size()) +
                              ' ' + std::to_string(old.size()) + '\n' + line + settings + old;
  // The interruption may come before glob.js was replaced or after it, with the settings missing
  // in both cases. Either way the next run completes the pair and removes the pending file.
  for (const std::string& onDisk : {old, line}) {
    std::filesystem::remove(Path("home/JavaScripts/glob.settings.js"));
    AddUserScript("glob.js", onDisk);
    AddUserScript("glob.pending", pending);
    const ProcessResult run = Run({"-e", "global.a"});
    EXPECT_EQ(run.out, "new\n");
    EXPECT_THAT(run.err, HasSubstr("the pair that it wrote is now in place"));
    EXPECT_EQ(Lines(), line);
    EXPECT_FALSE(std::filesystem::exists(Path("home/JavaScripts/glob.pending")));
  }

  // The user has put back a copy since: it is the newer.
  std::filesystem::remove(Path("home/JavaScripts/glob.settings.js"));
  // This text is neither the old nor the new one, so somebody changed it since. The pending pair
  // is dropped and the restored value read.
  AddUserScript("glob.js", "global.a = 'restored'");
  AddUserScript("glob.pending", pending);
  const ProcessResult run = Run({"-e", "global.a"});
  EXPECT_EQ(run.out, "restored\n");
  EXPECT_THAT(run.err, HasSubstr("they have changed since; they stay as they are"));
  EXPECT_FALSE(std::filesystem::exists(Path("home/JavaScripts/glob.pending")));
}

TEST_F(Global, APairThatCannotBeReadWholeIsKeptForTheUserToMend) {
  Keep({"'mine'"});
  const std::string lines = Lines();
  const std::string settings = Kept("glob.settings.js");
  const std::string settingsPath = Path("home/JavaScripts/glob.settings.js");
  // Brings back the sound pair before the next damage. One of the damages turns the settings into
  // a folder, hence remove_all.
  const auto restore = [&] {
    std::filesystem::remove_all(Path("home/JavaScripts/glob.js"));
    std::filesystem::remove_all(settingsPath);
    AddUserScript("glob.js", lines);
    AddUserScript("glob.settings.js", settings);
  };
  const std::string change = "global.b = 1; global.setPersistent('b', true)";
  struct Damage {
    std::function<void()> make;
    std::string told;
    std::string read;  // What the document then reads.
  };
  // What is read depends on which file suffers. Without usable settings the value is there but has
  // no owner, so the document is refused; without glob.js there is no value at all.
  const std::vector<Damage> damages = {
      {[&] {
         std::filesystem::remove(settingsPath);
         std::filesystem::create_directory(settingsPath);
       },
       "glob.settings.js cannot be read (Cannot open " + settingsPath + ": Is a directory)",
       "NotAllowedError"},
      {[&] { AddUserScript("glob.settings.js", ""); },
       "glob.settings.js is empty, though glob.js keeps variables", "NotAllowedError"},
      {[&] { std::filesystem::remove(settingsPath); },
       "glob.settings.js is missing, though glob.js keeps variables", "NotAllowedError"},
      {[&] { AddUserScript("glob.js", ""); },
       "glob.js is empty, though glob.settings.js names variables", "undefined"},
      {[&] { std::filesystem::remove(Path("home/JavaScripts/glob.js")); },
       "glob.js is missing, though glob.settings.js names variables", "undefined"},
  };
  for (const Damage& damage : damages) {
    damage.make();
    // The row catches the error itself, so a refusal and a missing value can both be compared as
    // text.
    const ProcessResult reading =
        ExpectInDocument({{"try { String(global.v0) } catch (e) { e.name }", damage.read}});
    EXPECT_THAT(reading.err,
                HasSubstr(damage.told + "; the persistent variables belong to no "
                                        "document in this run, and both files are kept as they"));
    EXPECT_FALSE(std::filesystem::exists(Path("home/JavaScripts/glob.pending")));

    // A run with changes of its own cannot keep them.
    const ProcessResult changing = Run({"-e", change});
    EXPECT_EQ(changing.status, 1) << damage.told;
    EXPECT_THAT(changing.err, HasSubstr("could not be saved: " + damage.told + "."));

    restore();
    // Shows that the document owns its variable again, so the next damage starts from a working
    // pair.
    ExpectInDocument({{"global.v0", "mine"}});
  }
}

TEST_F(Global, AtMostFiveHundredDocumentsAreRemembered) {
  std::string docs;
  // Entries A0 to A599 go in; the first 500, up to A499, are to remain. The quotes in the checks
  // keep a number from matching as part of a longer one.
  for (int i = 0; i < 600; ++i) {
    docs += "{PERM_ID:\"A" + std::to_string(i) +
            R"(", CHANGING_ID:"B", GETS:[{scheme:"http", host:"h"}]}, )";
  }
  AddUserScript("glob.settings.js", "({docs:[" + docs + "]})");
  // The run changes no variable, yet the settings are written again, cut to the limit.
  Run({"-e", "1"});
  EXPECT_THAT(Settings(), HasSubstr("\"A499\""));
  EXPECT_THAT(Settings(), Not(HasSubstr("\"A500\"")));
}

}  // namespace
