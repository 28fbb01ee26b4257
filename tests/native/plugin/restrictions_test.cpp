// The checker of the restriction tables, on members that show what reaches them.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "native/runtime/runtime_test.h"
#include "objects/app/feat.h"
#include "runtime/clients.h"
#include "runtime/object.h"
#include "runtime/typed_values.h"
#include "runtime/upcalls.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/document.h"
#include "viewer/window.h"

namespace {

// Returns the bUI that arrived, so a row can tell a value that the checker replaced from the one
// the script passed.
bool MailMsg(Call& call) {
  bool ui = true;
  std::string to;
  call.Parse(Optional("bUI", ui), Optional("cTo", to));
  return ui;
}

// Only bUseConv is reported. The parameters before it are parsed to hold their positions, which
// makes it the fifth argument of a positional call.
bool OpenDoc(Call& call) {
  TZVal ignored = nullptr;
  std::string path;
  bool convert = false;
  call.Parse(Required("cPath", path), Optional("oDoc", ignored), Optional("cFS", ignored),
             Optional("bHidden", ignored), Optional("bUseConv", convert));
  return convert;
}

// Returns the path as received, or an empty string when none arrived; it serves two members whose
// paths are restricted.
std::string Path(Call& call) {
  std::string path;
  std::string other;
  call.Parse(Optional("cPath", path), Optional("cFS", other));
  return path;
}

// Answers true whatever the arguments, so a row shows only whether the call got past the checker.
bool Ran(Call&) { return true; }

constexpr Member kAppMembers[] = {Method<MailMsg>("mailMsg"), Method<OpenDoc>("openDoc"),
                                  Method<Path>("isValidSaveLocation"), Getter<Ran>("user")};
constexpr Member kDocMembers[] = {Method<Path>("exportXFAData"), Method<Ran>("exportDataObject"),
                                  Method<Ran>("print")};

// Sets up a global `app` and a scope that plays the document, both with members that echo what
// reaches them. The scope carries a real PDDoc as its private data.
class Restrictions : public RuntimeTest {
 protected:
  Restrictions() {
    AddGlobalObject(context_, "app", "App", kAppMembers);
    AddMembers(scope_, kDocMembers);
    TZObjectSetPrivateData(scope_, kPDDocKey, doc_);
    // `tried` turns a thrown error into its name, so that a refusal compares like any other
    // result. `shifty` gives its values one call at a time and then repeats the last: shifty(true,
    // false) answers true, then false from there on.
    Eval(
        "function tried(f) { try { return f() } catch (e) { return e.name } }"
        "function shifty(...values) { return () => values.length > 1 ? values.shift() : values[0] "
        "}",
        kAppInit);
  }
  ~Restrictions() override { HostDocument_ReleaseDocument(doc_); }

  // Each script becomes the body of an arrow function, so it must be a single expression. The rows
  // are taken by value because they are rewritten here.
  void ExpectUnder(EventKind event, std::vector<Row> rows) {
    for (Row& row : rows) row.script = "tried(() => " + row.script + ")";
    Expect(rows, event, scope_);
  }

  PDDoc doc_ = HostDocument_NewDocument();
  TZObject scope_ = NewScope();
};

constexpr char kRefused[] = "NotAllowedError";

// The same members are called under two events. When a document opens, a false bUI is replaced by
// true rather than refused, while a true bUseConv is refused.
TEST_F(Restrictions, ArgumentRowsDependOnTheEvent) {
  // Values are judged as JavaScript would convert them: 0, NaN and '' count as false, 2 and 'yes'
  // as true, and a Boolean object by the value it wraps. Named and positional arguments meet the
  // same rule, and an empty path is let through.
  ExpectUnder(kDocOpen, {{"app.user", kRefused},
                         {"[false, 0, NaN, '', new Boolean(false)].map(no => app.mailMsg(no))",
                          "true,true,true,true,true"},
                         {"app.mailMsg({bUI: false})", "true"},
                         {"app.openDoc('a', 0, 0, 0, 2)", kRefused},
                         {"app.openDoc({cPath: 'a', bUseConv: 'yes'})", kRefused},
                         {"app.openDoc('a')", "false"},
                         {"exportXFAData('/tmp/a.xml')", kRefused},
                         {"exportXFAData('')", ""},
                         {"print({printerName: ''})", kRefused},
                         {"print({printerName: 'office'})", "true"}});
  // The console lifts the limits that depend on the event, but paths are still screened: a .sh
  // file and a place in /etc are refused. For exportDataObject, leaving out the second argument
  // differs from giving an empty one.
  ExpectUnder(kConsoleExec, {{"app.user", "true"},
                             {"app.mailMsg(false)", "false"},
                             {"app.openDoc('a', 0, 0, 0, true)", "true"},
                             {"exportXFAData('/tmp/a.xml')", "/tmp/a.xml"},
                             {"exportXFAData({cPath: '/tmp/a.sh'})", kRefused},
                             {"app.isValidSaveLocation('/etc/a.pdf')", kRefused},
                             {"exportDataObject('a')", "true"},
                             {"exportDataObject('a', '')", kRefused}});
}

// A script may hand over arguments that change between two reads. Each is to be read once, and the
// member given that reading, not the result of asking the object again.
TEST_F(Restrictions, MemberGetsTheValueThatWasChecked) {
  // The bUI getter would answer false if it were read a second time, and the frozen object shows
  // that the replacement does not depend on writing to the script's object. The cPath getter sets
  // bUseConv during the reading, yet the member must not see it. The last row calls a restricted
  // member from inside a getter, and that inner call is refused on its own account.
  ExpectUnder(kDocOpen,
              {
                  {"app.mailMsg(Object.defineProperty({}, 'bUI', {enumerable: true, get: "
                   "shifty(true, false), set() {}}))",
                   "true"},
                  {"app.mailMsg(Object.freeze({bUI: false}))", "true"},
                  {"app.openDoc({get cPath() { this.bUseConv = true; return 'a' }})", "false"},
                  {"exportXFAData(Object.defineProperty([], 'toString', {value: shifty('', "
                   "'/tmp/a.xml')}))",
                   ""},
                  {"exportXFAData({toString: () => '/tmp/a.xml'})", ""},
                  {"app.mailMsg({get bUI() { this.seen = tried(() => app.user); leak = this.seen "
                   "}}) && leak",
                   kRefused},
              });
  // Resolved as a whole, this path leads to /tmp/a.xml, but a C string would end at the NUL and
  // name /etc/passwd, so it has to be refused.
  ExpectUnder(kConsoleExec, {{R"(exportXFAData('/etc/passwd\0/../../tmp/a.xml'))", kRefused}});
}

// The console may print, so the error can come only from the dead document.
TEST_F(Restrictions, DeadDocumentIsReportedBeforeAnythingIsAsked) {
  MarkDead(scope_);
  ExpectUnder(kConsoleExec, {{"print()", "DeadObjectError"}});
}

TEST_F(Restrictions, FeatObjectListsTheTables) {
  QTZFeatInit();
  TZClientAddTZObject(context_, AddGlobalObject(context_, "feat", "Feat", {}), "Feat");
  // These rows go straight to Expect because `var` and `with` are statements and could not stand
  // in the expression that ExpectUnder builds. `with` lets the fields of a table entry be named
  // bare.
  Expect(
      {{"var all = feat.getMeshAPIs(); feat.global + JSON.stringify(all.Bookmark)",
        R"([object Global]{"baseDoc":2})"},
       {"with (all.Doc.props.saveAs.callRestrictions) JSON.stringify([perms, triggers[1]])",
        R"([[{"object":1,"operation":129,"bOrPerm":false}],{"cType":"Console","cName":"Exec"}])"},
       {"with (all.Doc.props.addField.callRestrictions) [bInternalOverride, bEmbeddedOverride]",
        "true,false"},
       {"with (all.App.props.mailMsg.params.bUI) [type, index, restrictValue, bForceDefault, "
        "restrictions.perms.length]",
        "Boolean,1,false,true,0"}});
}

// A row is found by its member's name, so a member renamed without its row would lose its
// restriction. The table's other classes are those of other plug-ins.
TEST(RestrictionTable, EveryRowOfOurOwnClassesNamesOneOfTheirMembers) {
  // A real window is opened so that the members looked up are the ones the plug-in itself puts on
  // its objects. `app` and `identity` are reached through the document.
  const TempFolder folder;
  PdfBuilder().Write(folder / "a.pdf");
  const QVDoc window = host::OpenFileInWindow(folder / "a.pdf");
  const TZObject doc = TZDocObjFromPDDoc(window->doc);
  const std::map<std::string_view, TZObject> ours = {
      {"App", GetProperty<TZObject>(doc, "app")},
      {"Doc", doc},
      {"Identity", GetProperty<TZObject>(doc, "identity")}};
  // Classes of other plug-ins, and members that another plug-in adds to documents.
  const std::set<std::string_view> others = {"Collab", "Field"};
  const std::set<std::string> addedElsewhere = {"Doc.addField", "Doc.exportXFAData"};
  size_t rows = 0;
  for (const JSSec::Class& rowsOf : SecurityStructs) {
    // A class without rows restricts nothing here, so it need not appear in either list.
    if (rowsOf.properties.empty()) continue;
    const auto object = ours.find(rowsOf.name);
    if (object == ours.end()) {
      EXPECT_TRUE(others.contains(rowsOf.name)) << rowsOf.name;
      continue;
    }
    ASSERT_NE(object->second, nullptr) << rowsOf.name;
    for (const auto& row : rowsOf.properties) {
      const std::string name = std::string(rowsOf.name) + "." + row.name;
      // The two answers must differ: a member is either present or listed as added elsewhere. A
      // listed member that turns up on the object fails as well, which keeps the list from going
      // stale.
      EXPECT_NE(TZObjectHasGivenProperty(object->second, row.name), addedElsewhere.contains(name))
          << name;
      ++rows;
    }
  }
  // Guards against a pass in which the loop found few or no rows to check.
  EXPECT_GT(rows, 10u);
  host::CloseAllWindows();
}

}  // namespace
