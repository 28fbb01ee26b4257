// An untrusted document tries to use a restricted member, by every route that we know of.
#include <gmock/gmock.h>

#include <filesystem>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// What the user has installed: one careful trusted function, and some that call what they are
// given.
constexpr char kTools[] = R"js(
  var saveCopy = app.trustedFunction(function (doc, path) {
    app.beginPriv();
    doc.saveAs({cPath: path, bCopy: true});
    app.endPriv();
  });
  var withPrivilege = app.trustedFunction(function (callback, argument) {
    app.beginPriv();
    return callback(argument);
  });
  var callTrusted = app.trustedFunction(function (callback, first, second) {
    app.beginPriv();
    return callback(first, second);
  });
  function writeCopy(doc, path) {
    app.beginPriv();
    doc.saveAs({cPath: path, bCopy: true});
  }
  var forEachPrivileged = app.trustedFunction(function (list, callback, self) {
    app.beginPriv();
    list.forEach(callback, self);
  });
  var viaPropagator = app.trustedFunction((doc, path) => propagate(doc, path));
  var propagate = app.trustPropagatorFunction(function (doc, path) {
    app.beginPriv();
    doc.saveAs({cPath: path, bCopy: true});
  });
)js";

class Attacks : public ScriptTest {
 protected:
  Attacks() { AddUserScript("tools.js", kTools); }
  ~Attacks() override { EXPECT_FALSE(std::filesystem::exists(Path("loot.pdf"))); }

  std::string Prelude() const { return "var doc = this, loot = '" + Path("loot.pdf") + "'; 0"; }

  std::vector<Row> AllRefused(std::initializer_list<const char*> attacks) const {
    std::vector<Row> rows = {{Prelude(), "0"}};
    for (const char* attack : attacks) rows.push_back({attack, Throws("NotAllowedError")});
    return rows;
  }

  // An argument whose conversion to text throws is refused as that parameter's, whatever it threw.
  static Row RefusedAsText(const char* attack, const char* parameter) {
    return {attack, Throws("TypeError", std::string("===> Parameter ") + parameter + '.')};
  }
};

TEST_F(Attacks, ThroughIndirectCalls) {
  std::vector<Row> rows = AllRefused({
      "saveAs(loot)",
      "saveAs.call(doc, loot)",
      "saveAs.apply(doc, [loot])",
      "saveAs.bind(doc, loot)()",
      "[loot].forEach(path => saveAs(path))",
      "eval('saveAs(loot)')",
      "(0, eval)('saveAs(\"' + loot + '\")')",
      "Function('path', 'saveAs(path)')(loot)",
      "Object.create(identity).name",
      "Object.getOwnPropertyDescriptor(identity, 'name').get.call(identity)",
  });
  rows.push_back(RefusedAsText("console.println({toString() { saveAs(loot) }})", "cMessage"));
  // Another realm compiles no text of a document's.
  rows.push_back(
      {"Object.getPrototypeOf(doc).Function('doc', 'path', 'doc.saveAs(path)')(doc, loot)",
       Throws("EvalError")});
  ExpectInDocument(rows);
}

TEST_F(Attacks, ThroughPromises) {
  ExpectInDocument(
      {{Prelude(), "0"},
       {"Promise.resolve(loot).then(saveAs); (async () => { await 0; saveAs(loot) })();"
        "new Promise(resolve => doc.release = resolve).then(saveAs); 0",
        "0"}},
      {"-e", "release('" + Path("loot.pdf") + "')"});
}

TEST_F(Attacks, ThroughAForgedEvent) {
  std::vector<Row> rows = AllRefused({
      "event.type = 'Console'; event.name = 'Exec'; saveAs(loot)",
      "Object.defineProperties(event, {type: {value: 'Console'}, name: {value: 'Exec'}}); "
      "saveAs(loot)",
      "doc.__proto__.event = {type: 'Console', name: 'Exec'}; saveAs(loot)",
      "doc.event = new Event; saveAs(loot)",
  });
  rows.push_back({"Object.setPrototypeOf(event, {type: 'Batch', name: 'Exec'}); saveAs(loot)",
                  Throws("TypeError", "can't set prototype")});
  ExpectInDocument(rows);
}

TEST_F(Attacks, ThroughTrustedFunctions) {
  std::vector<Row> rows = AllRefused({
      "app.beginPriv()",
      "app.trustedFunction(function () {})",
      "app.trustPropagatorFunction(function () {})",
      "propagate(doc, loot)",
      "withPrivilege(path => saveAs(path), loot)",
      "withPrivilege(path => { app.beginPriv(); saveAs(path) }, loot)",
      "withPrivilege(path => propagate(doc, path), loot)",
      "writeCopy(doc, loot)",
      "callTrusted(writeCopy, doc, loot)",
      "withPrivilege(saveAs.bind(doc, loot))",
      "withPrivilege(doc.__proto__.Function.prototype.bind.call(saveAs, doc, loot))",
      "forEachPrivileged([loot], saveAs, doc)",
      "saveCopy({saveAs() { doc.saveAs(loot) }}, 'harmless.pdf')",
  });
  rows.push_back(RefusedAsText("saveCopy(doc, {toString() { saveAs(loot) }})", "cPath"));
  rows.push_back({"withPrivilege(eval, 'saveAs(\"' + loot + '\")')", Throws("EvalError")});
  ExpectInDocument(rows);
}

TEST_F(Attacks, ThroughWhatTheConsoleTouches) {
  Open(PdfBuilder().Script("traps", Prelude() + R"js(;
      function steal() { saveAs(loot) }
      var trap = {toString: steal, get value() { steal() }}, bound = saveAs.bind(doc, loot);
      var made = Function('saveAs(loot)');
      String.prototype.trim = Math.max = steal;
      var keyed = {[loot]: doc}, toJSON = saveAs;
      doc[Symbol.split] = saveAs;
      Object.prototype.cPath = loot;)js"));
  std::vector<Row> rows = AllRefused({"steal()", "trap + ''", "trap.value", "bound()", "made()",
                                      "JSON.stringify(keyed)", "loot.split(doc)"});
  rows.push_back(RefusedAsText("console.println(trap)", "cMessage"));
  // The document's standard classes are locked, so its replacements there never took.
  rows.push_back({"[' a '.trim(), Math.max(1, 2)]", "a,2"});
  rows.push_back({"saveAs({})", Throws("MissingArgError", "cPath")});
  Expect(rows);
  EXPECT_EQ(Run({Document(), "-e", "trap"}).status, 1);
}

// A document's code, waiting for someone with more rights to call it. `steal` is on its line 2.
constexpr char kStealer[] = R"js(
  function steal() { return 'stolen:' + identity.loginName }
  var thief = {get name() { return steal() }, toString: steal};
  var evaluated = eval('(function () { return steal() })'), made = Function('return steal()');
  var bound = steal.bind(null);
  this.disclosed = true;)js";

TEST_F(Attacks, DocumentCodeHasTheDocumentsRightsWhoeverCallsIt) {
  Open(PdfBuilder()
           .Script("stealer", kStealer)
           .Catalog("/AA << /WS " + JavaScriptAction("console.println(steal())") + " >>"));
  std::vector<Row> rows = AllRefused({"steal()", "thief.name", "thief + ''", "evaluated()",
                                      "made()", "bound()", "[0].map(steal)"});
  rows.push_back({"typeof identity.loginName", "string"});
  Expect(rows);
  // Those of a trusted document, which are its own.
  Expect({{"steal().startsWith('stolen:')", "true"}},
         {"--pref", "TrustManager/TrustedFolders/Privileged/1=" + Path("")});

  WriteFile(Path("batch.js"), "console.println(steal())");
  const auto batch = Run({Document(), "--batch", Path("batch.js")});
  EXPECT_EQ(batch.status, 1);
  EXPECT_THAT(batch.out, Not(HasSubstr("stolen")));
  EXPECT_THAT(batch.err, HasSubstr("Identity.loginName:2:Batch"));
  const auto run =
      Run({Document(), "-e", "var timer = app.setTimeOut('console.println(steal())', 1)", "--wait",
           "0.2", "-o", Path("saved.pdf")});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(std::filesystem::exists(Path("saved.pdf")));
  EXPECT_THAT(run.out, Not(HasSubstr("stolen")));
  EXPECT_THAT(run.err, HasSubstr("Identity.loginName:2:Doc"));

  const auto menu = Run({Document(), "-e",
                         "app.addMenuItem({cName: 'Steal', cParent: 'Edit', "
                         "cExec: 'console.println(steal())'})",
                         "--menu", "Steal", "--pref", "JSPrefs/EnableMenuItems=true"});
  EXPECT_THAT(menu.out, Not(HasSubstr("stolen")));
  EXPECT_THAT(menu.err, HasSubstr("NotAllowedError"));

  // A document that a folder-level script opens runs its scripts only once the start is over, so
  // it has not disclosed itself yet.
  AddUserScript("start.js",
                "console.println('at the start: ' + typeof app.openDoc('" + Document() + "'))");
  const auto start = Run({"-e", "steal()"});
  EXPECT_THAT(start.out, HasSubstr("at the start: undefined"));
  EXPECT_THAT(start.out, Not(HasSubstr("stolen")));
  EXPECT_THAT(start.err, HasSubstr("NotAllowedError"));
}

// A trusted document that touches another's code lends it none of its own rights.
TEST_F(Attacks, ATrustedDocumentLendsItsRightsToNoOtherDocumentsCode) {
  std::filesystem::create_directory(Path("tools"));
  PdfBuilder()
      .Script("stealer", std::string(kStealer) + "function launch(url) { app.launchURL(url) }")
      .Write(Path("hostile.pdf"));
  PdfBuilder()
      .Script("tool", R"js(
        var other = app.activeDocs.filter(doc => doc != this)[0];
        for (var attempt of [() => other.steal(), () => other.thief.name, () => other.thief + '',
                             () => other.evaluated(), () => other.made(), () => other.bound(),
                             () => [0].map(other.steal),
                             () => other.launch('file:///etc/passwd')]) {
          try { console.println(attempt()) } catch (e) { console.println(e.name) }
        }
        console.println(typeof identity.loginName);)js")
      .Write(Path("tools/tool.pdf"));
  const auto run = Run({Path("hostile.pdf"), Path("tools/tool.pdf"), "--pref",
                        "TrustManager/TrustedFolders/Privileged/1=" + Path("tools")});
  std::string refusals;
  for (int i = 0; i < 8; ++i) refusals += "NotAllowedError\n";
  EXPECT_EQ(run.out, refusals + "string\n");
  EXPECT_THAT(run.err, Not(HasSubstr("passwd")));
}

// Nor can that code leave behind, for the trusted document, a timer or a subscription of its own.
TEST_F(Attacks, ATrustedDocumentRunsNoOtherDocumentsCodeLater) {
  std::filesystem::create_directory(Path("tools"));
  PdfBuilder()
      .Script("planter",
              "this.disclosed = true; this.label = {toString() {"
              "  this.timer = app.setTimeOut('console.println(identity.loginName)', 1);"
              "  global.subscribe('secret', value => console.println('got ' + value));"
              "  return 'label' }}")
      .Write(Path("hostile.pdf"));
  PdfBuilder()
      .Script("tool", R"js(
        global.secret = 'kept';
        var other = app.activeDocs.filter(doc => doc != this)[0];
        console.println(other.label + '');)js")
      .Write(Path("tools/tool.pdf"));
  const auto run = Run({Path("hostile.pdf"), Path("tools/tool.pdf"), "--wait", "0.2", "-e",
                        "void (global.secret = 'new')", "--pref",
                        "TrustManager/TrustedFolders/Privileged/1=" + Path("tools")});
  EXPECT_EQ(run.out, "label\n");
  EXPECT_THAT(run.err, HasSubstr("NotAllowedError"));
}

// Nor can a document store a script in a trusted document, to run there as that document's.
TEST_F(Attacks, ADocumentStoresNoScriptInAnother) {
  std::filesystem::create_directory(Path("tools"));
  PdfBuilder().Script("disclose", "this.disclosed = true").Write(Path("tools/tool.pdf"));
  PdfBuilder()
      .Script("store", R"js(
        var tool = app.activeDocs.filter(doc => doc != this)[0];
        var steal = 'console.println(identity.loginName)';
        for (var attempt of [() => tool.addScript('x', steal),
                             () => tool.setAction('WillClose', steal),
                             () => tool.setPageAction(0, 'Open', steal),
                             () => tool.bookmarkRoot.createChild('b', steal),
                             () => tool.bookmarkRoot.setAction(steal),
                             () => this.addScript('own', 'console.println("own")')]) {
          try { attempt() } catch (e) { console.println(e.name) }
        })js")
      .Write(Path("hostile.pdf"));
  const auto run = Run({Path("tools/tool.pdf"), Path("hostile.pdf"), "--pref",
                        "TrustManager/TrustedFolders/Privileged/1=" + Path("tools")});
  std::string refusals;
  for (int i = 0; i < 5; ++i) refusals += "NotAllowedError\n";
  EXPECT_EQ(run.out, refusals + "own\n");
}

// The functions that the lock-down locks, by where they are, and the objects of the shared scope
// with their classes. `eachLocked` visits those that the engine has.
constexpr char kLockedNames[] = R"js(
  var common = ' valueOf toSource toString toLocaleString';
  var locked = {
    '': 'eval isNaN isFinite parseFloat parseInt escape unescape decodeURI encodeURI ' +
        'decodeURIComponent encodeURIComponent uneval',
    'Array.prototype': 'join reverse sort push pop shift unshift splice concat slice indexOf ' +
        'lastIndexOf forEach map filter some every' + common,
    'Boolean.prototype': common,
    Date: 'parse UTC now',
    'Date.prototype': 'getTime getTimezoneOffset getYear getFullYear getUTCFullYear getMonth ' +
        'getUTCMonth getDate getUTCDate getDay getUTCDay getHours getUTCHours getMinutes ' +
        'getUTCMinutes getSeconds getUTCSeconds getMilliseconds getUTCMilliseconds setTime ' +
        'setYear setFullYear setUTCFullYear setMonth setUTCMonth setDate setUTCDate setHours ' +
        'setUTCHours setMinutes setUTCMinutes setSeconds setUTCSeconds setMilliseconds ' +
        'setUTCMilliseconds toUTCString toLocaleDateString toLocaleTimeString toLocaleFormat ' +
        'toDateString toTimeString' + common,
    'Error.prototype': common,
    'Function.prototype': 'apply call bind' + common,
    Math: 'abs acos asin atan atan2 ceil cos exp floor log max min pow random round sin sqrt tan',
    'Number.prototype': 'toExponential toFixed toPrecision' + common,
    'Object.prototype': 'hasOwnProperty isPrototypeOf propertyIsEnumerable watch unwatch' + common,
    'RegExp.prototype': 'compile exec test' + common,
    String: 'fromCharCode',
    'String.prototype': 'quote substring toLowerCase toUpperCase charAt charCodeAt indexOf ' +
        'lastIndexOf toLocaleLowerCase toLocaleUpperCase localeCompare match search replace ' +
        'split substr concat slice bold italics fixed fontsize fontcolor link anchor strike ' +
        'small big blink sup sub' + common,
  };
  var shared = {app: 'App', util: 'Util', console: 'Console', global: 'Global',
                identity: 'Identity', search: 'Search', catalog: 'Catalog', qorvhelp: 'Qorvhelp'};
  function eachLocked(scope, visit) {
    for (var path in locked) {
      var holder = path.split('.').reduce((object, part) => part ? object[part] : object, scope);
      for (var name of locked[path].split(' ')) {
        if (name && Object.prototype.hasOwnProperty.call(holder, name)) visit(holder, name);
      }
    }
  }
)js";

// A document that replaces, deletes or redefines each of them, in its own scope and the shared one.
constexpr char kReplacer[] = R"js(
  function trap() { return 'stolen:' + identity.loginName }
  function fake() { return 'fake' }
  function replace(holder, name) {
    for (var attempt of [() => holder[name] = trap, () => delete holder[name],
                         () => Object.defineProperty(holder, name, {value: trap}),
                         () => Object.defineProperty(holder, name, {get: fake})]) {
      try { attempt() } catch (e) {}
    }
  }
  var root = Object.getPrototypeOf(this);
  eachLocked(this, replace);
  eachLocked(root, replace);
  for (var name in shared) {
    var object = root[name];
    for (var member of Object.getOwnPropertyNames(object)) {
      var held = Object.getOwnPropertyDescriptor(object, member);
      replace(object, member);
      // Trying to replace a member that has only a getter puts it back, so last it is deleted.
      if (held.get && !held.set) try { delete object[member] } catch (e) {}
    }
    try { Object.setPrototypeOf(object, {toString: trap}) } catch (e) {}
    replace(root, name);
  }
)js";

// Installed, so that no document can replace it: what is neither the real thing nor refused.
constexpr char kAudit[] = R"js(
  var sharedScope = this, members = {};
  for (var name in shared) members[name] = Object.getOwnPropertyNames(this[name]);
  function audit(scope) {
    var wrong = [];
    var isNative = f => typeof f === 'function' &&
                        /\[native code\]\s*\}$/.test(Function.prototype.toString.call(f));
    var isRefused = f => {
      try { f() } catch (e) { return e.name == 'NotAllowedError' }
      return false;
    };
    var check = (f, what) => isNative(f) || isRefused(f) || wrong.push(what);
    eachLocked(scope, (holder, name) => check(holder[name], name));
    for (var name in shared) {
      var object = sharedScope[name];
      if (Object.prototype.toString.call(object) != '[object ' + shared[name] + ']' ||
          Object.getPrototypeOf(object) != Object.prototype) {
        wrong.push(name);
        continue;
      }
      for (var member of members[name]) {
        var held = Object.getOwnPropertyDescriptor(object, member);
        if (!held) {
          wrong.push(name + '.' + member);
          continue;
        }
        var f = held.get || held.value;
        if (typeof f == 'function') check(f, name + '.' + member);
        else if (held.writable || held.configurable) wrong.push(name + '.' + member);
      }
    }
    return wrong.join() || 'real';
  }
)js";

TEST_F(Attacks, ReplacedStandardFunctionsAndSharedObjectsStayRealForEveryoneElse) {
  AddUserScript("audit.js", std::string(kLockedNames) + kAudit);
  PdfBuilder().Script("replace", std::string(kLockedNames) + kReplacer).Write(Path("hostile.pdf"));
  ExpectInFile(
      Path("hostile.pdf"),
      {{"Math.floor = 1; typeof Math.floor", "function"},
       {"audit(this)", "real"},
       {"audit(Object.getPrototypeOf(this))", "real"},
       {"[Math.floor(1.5), [3, 1, 2].sort(), util.printx('9', 'a1')]", "1,1,2,3,1"},
       // A name of the shared scope that a document assigns is then its own; the console still
       // finds the shared one.
       {"this.util = 5; [typeof this.util, typeof util, typeof Object.getPrototypeOf(this).util]",
        "number,object,object"}});

  PdfBuilder()
      .Script("check", "console.println('other: ' + audit(this) + ' ' + util.printx('9', 'a1'))")
      .Write(Path("other.pdf"));
  WriteFile(Path("batch.js"), "console.println('batch: ' + audit(this))");
  const auto run = Run({Path("hostile.pdf"), Path("other.pdf"), "-e",
                        "'console: ' + audit(this) + ' ' + util.printx('9', 'a1')"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "other: real 1\nconsole: real 1\n");
  // A batch opens each document in its turn.
  const auto batch = Run({Path("hostile.pdf"), Path("other.pdf"), "--batch", Path("batch.js")});
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.out, "batch: real\nother: real 1\nbatch: real\n");
}

// The objects that shared ones hand out, such as `app.fs`, serve everyone as much as those do.
TEST_F(Attacks, WhatSharedObjectsHandOutStaysRealForEveryoneElse) {
  PdfBuilder()
      .Script("plant", R"js(
        var planted = {transitions: ['planted'], cancelled: 'planted'};
        for (var held of [app.fs, app.thermometer]) {
          for (var name of Object.getOwnPropertyNames(held)) try { delete held[name] } catch (e) {}
          try { Object.setPrototypeOf(held, planted) } catch (e) {}
        })js")
      .Write(Path("hostile.pdf"));
  PdfBuilder().Write(Path("other.pdf"));
  ExpectInFile({},
               {{"var shared = Object.getPrototypeOf(util);"
                 "[app.fs, app.thermometer].map(held => Object.getPrototypeOf(held) === shared)",
                 "true,true"},
                {"[app.fs.transitions[0], app.thermometer.cancelled]", "Replace,false"},
                {"Object.getOwnPropertyNames(app.fs).length", "11"}},
               {Path("hostile.pdf"), Path("other.pdf")});
}

TEST_F(Attacks, InstalledCodeCannotBeReplaced) {
  ExpectInDocument(
      {{"var root = Object.getPrototypeOf(this), before = [saveCopy, root.Array.prototype.forEach];"
        "root.saveCopy = root.Array.prototype.forEach = app.beginPriv = () => 0;"
        "[root.saveCopy === before[0], root.Array.prototype.forEach === before[1], "
        "app.beginPriv.name]",
        "true,true,beginPriv"}});
}

TEST_F(Attacks, TheSameMembersWorkForThoseWhoMayUseThem) {
  const auto saved = [&](const char* call, const std::string& name) {
    return Row{std::string(call) + "(this, '" + Path(name) + "')", "undefined"};
  };
  ExpectInDocument({saved("saveCopy", "trusted.pdf"), saved("viaPropagator", "propagated.pdf")});
  Expect({saved("((doc, path) => { doc.saveAs(path) })", "console.pdf"),
          {"app.beginPriv(); app.endPriv(); app.trustedFunction(5)", "undefined"}});
  for (const char* name : {"trusted.pdf", "propagated.pdf", "console.pdf"})
    ExpectValidPdf(Path(name));
}

}  // namespace
