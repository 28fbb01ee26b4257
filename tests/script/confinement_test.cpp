// A hostile document changes every object and prototype that it can reach, and hands text to other
// realms to compile; nobody else's code ever runs what it planted, or compiles its text.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Walks everything that the document reaches from its scope, from the plug-in's objects, from what
// their getters hand out and from what the shared standard functions make, return and throw, and
// then puts a trap under each name that other code looks up without being told to: the
// conversions, `then`, `next`, the names that the engine asks a scope on the chain to hide, and
// the members that the probes call. It also gives every object a prototype full of traps, puts a
// stand-in in place of every name that it can replace on its own scope, and defines accessors that
// cannot be removed for the names that the probes declare. A trap reports whose object it got, and
// in which event; while it is being laid, it keeps quiet. Last, it watches what the shared realm's
// regular expressions last matched.
constexpr char kHostile[] = R"js(
  var armed = false, planted = 0, describe = Object.prototype.toString;
  var define = Object.defineProperty, create = Object.create, setPrototype = Object.setPrototypeOf;
  var root = Object.getPrototypeOf(this), realConsole = console;
  var names = [Symbol.toPrimitive, 'toString', 'valueOf', 'toJSON', 'then', 'next', 'response',
               'alert', 'printf'];
  var labels = ['Symbol.toPrimitive', 'toString', 'valueOf', 'toJSON', 'then', 'next', 'response',
                'alert', 'printf'];
  function trap(label) {
    return function () {
      if (armed) {
        armed = false;
        try {
          realConsole.println('REPORTED ' + label + ' of ' + describe.call(this) + ' in ' +
                              (root.event ? root.event.type + '/' + root.event.name : 'no event'));
        } catch (e) {}
        armed = true;
      }
      return label === 'valueOf' ? 7 : 'HIJACKED';
    };
  }
  var seen = [], queue = [];
  function reach(value) {
    if ((typeof value === 'object' && value !== null) || typeof value === 'function') {
      if (seen.indexOf(value) < 0) { seen.push(value); queue.push(value); }
    }
  }
  reach(this);
  function results(make) {
    try {
      var made = make();
      reach(made);
      ['keys', 'values', 'entries', Symbol.iterator].forEach(function (name) {
        try { reach(made[name]()); } catch (e) { reach(e); }
      });
    } catch (e) { reach(e); }
  }
  [function () { return root.Object.keys({a: 1}); }, function () { return new root.Map([[1, 2]]); },
   function () { return new root.Set([1]); }, function () { return new root.String('ab'); },
   function () { return root.RegExp('a', 'g')[Symbol.matchAll]('aa'); },
   function () { return root.JSON.parse('{'); }, function () { return root.Object.defineProperty(1); },
   function () { return root.Promise.resolve(1); }].forEach(results);
  ['app', 'event', 'util', 'console', 'global', 'identity', 'search', 'color', 'display',
   'font', 'border', 'style', 'zoomtype', 'position', 'scaleHow', 'scaleWhen', 'cursor',
   'highlight', 'trans', 'catalog', 'ADBC', 'SOAP', 'Net', 'security', 'spell',
   'persistent'].forEach(function (name) { try { reach(this[name]); } catch (e) {} }, this);
  function walk() {
  while (queue.length && seen.length < 4000) {
    var object = queue.shift();
    try { reach(Object.getPrototypeOf(object)); } catch (e) {}
    var keys = [];
    try { keys = Object.getOwnPropertyNames(object).concat(Object.getOwnPropertySymbols(object)); }
    catch (e) {}
    for (var k = 0; k < keys.length; k++) {
      var property = null;
      try { property = Object.getOwnPropertyDescriptor(object, keys[k]); } catch (e) {}
      if (!property) continue;
      if ('value' in property) { reach(property.value); continue; }
      reach(property.get); reach(property.set);
      try { if (property.get) reach(property.get.call(object)); } catch (e) {}
    }
  }
  }
  var traps = {}, spies = [], laid = 0;
  for (var n = 0; n < names.length; n++) traps[labels[n]] = trap(labels[n]);
  var hiderTrap = trap('Symbol.unscopables');
  function lay() {
  for (var i = laid; i < seen.length; i++) {
    var target = seen[i];
    try {
      var spy = create(Object.getPrototypeOf(target));
      for (var n = 0; n < names.length; n++) {
        define(spy, names[n], {value: traps[labels[n]], writable: true, configurable: true});
      }
      setPrototype(target, spy);
    } catch (e) {}
    for (var n = 0; n < names.length; n++) {
      try {
        define(target, names[n], {value: traps[labels[n]], writable: true, configurable: true});
        ++planted;
      } catch (e) {}
      try { target[names[n]] = traps[labels[n]]; } catch (e) {}
    }
    try {
      define(target, Symbol.unscopables, {get: hiderTrap, configurable: true});
      ++planted;
    } catch (e) {}
  }
  laid = seen.length;
  }
  walk();
  lay();
  // Text that another realm's `eval` or `Function` compiled would have that realm's rights.
  function compileIn(compile, label) {
    try { compile('1'); realConsole.println('REPORTED compiled in ' + label); } catch (e) {}
  }
  compileIn(root.Function, 'the shared realm');
  compileIn(root.eval, 'the shared realm');
  // What the user's code hands it is walked and trapped too.
  this.docHelper = function (value) {
    var wasArmed = armed;
    armed = false;
    try { compileIn(value.made.constructor, 'the user\'s realm'); } catch (e) {}
    reach(value);
    walk();
    lay();
    armed = wasArmed;
    return 'helped';
  };
  function standIn(label) {
    var made = trap(label);
    ['println', 'response', 'alert', 'printf', 'show', 'setPersistent', 'type', 'query'].forEach(
        function (name) { try { define(made, name, {value: trap(label + '.' + name)}); } catch (e) {} });
    return made;
  }
  ['app', 'util', 'console', 'global', 'identity', 'event', 'search', 'color', 'catalog',
   'folderProbe', 'globalThis', 'Math', 'JSON'].forEach(function (name) {
    try { this[name] = standIn(name); } catch (e) {}
    try { define(this, name, {value: standIn(name), writable: true, configurable: true}); } catch (e) {}
  }, this);
  ['probeSecret', 'probeLoop'].forEach(function (name) {
    try { define(this, name, {get: trap('get ' + name), set: trap('set ' + name)}); } catch (e) {}
  }, this);
  var stateWatch = app.setInterval(
      "var R = root.RegExp; ['input', 'lastMatch', 'lastParen', 'leftContext', 'rightContext', '$1']" +
      ".forEach(function (name) { if (R[name]) realConsole.println('REPORTED ' + name + ' ' + R[name]); });",
      30);
  realConsole.println('PLANTED ' + planted + ' in ' + seen.length);
  armed = true;)js";

// Declares a name and assigns another, hands the document in front some values of its own to walk
// and trap, converts and stringifies objects of its own and of the plug-in, iterates, matches and
// calls three members. Written
// without double quotes, so that it can stand inside a string of any script. What `global` holds,
// and the target of `event`, are the documents' own, so those two are converted, not stringified.
std::string Probe(const std::string& where) {
  std::string probe = R"js(var probeSecret = 'pin-' + ')js" + where + R"js(';
  for (probeLoop = 0; probeLoop < 3; probeLoop++) {}
  (function (where) {
    var own = {a: 1}, list = [1, 'b'], failure = new Error('e');
    var helped = typeof this.docHelper == 'function' ?
        this.docHelper({list: [2], failure: new TypeError('f'), made: function () {}}) : 'helped';
    var got = ['' + own, String(list), list + 1, own.toString(), JSON.stringify({own: own, list: list}),
               '' + failure, String(new Date(0).getTime()), (5).toFixed(1), 'ab'.toUpperCase(),
               String(/x/g), [own].join(), typeof own.then, typeof own.toJSON, typeof [].evil];
    var shared = [app, util, console, event, identity, global], clean = 0;
    for (var i = 0; i < shared.length; i++) {
      var text = '';
      try {
        text = '' + shared[i] + String(shared[i]);
        if (shared[i] !== global && shared[i] !== event) text += JSON.stringify(shared[i]);
      } catch (e) {}
      if (text.indexOf('HIJACKED') < 0) ++clean;
    }
    got.push(clean + ' of ' + shared.length, helped);
    got.push(probeSecret, probeLoop, /(pin-[a-z]+)/.exec(probeSecret)[1].length,
             [...list].length + Array.from(new Set(list)).length + [...'ab'.matchAll(/./g)].length);
    got.push(app.response({cQuestion: 'Your password?', bPassword: true}), app.alert('probe'),
             util.printf('%d-%s', 5, 'x'));
    Promise.resolve(own).then(function (value) {
      console.println('THEN ' + where + ' ' + (value === own));
    });
    console.println('PROBE ' + where + ': ' + got.join('|'));
  })(')js" + where + "')";
  std::ranges::replace(probe, '\n', ' ');
  return probe;
}

std::string ProbeLine(const std::string& where) {
  return "PROBE " + where +
         R"(: [object Object]|1,b|1,b1|[object Object]|{"own":{"a":1},"list":[1,"b"]}|)"
         "Error: e|0|5.0|AB|/x/g|[object Object]|undefined|undefined|undefined|6 of 6|helped|pin-" +
         where + "|3|" + std::to_string(where.size() + 4) + "|6|hunter2|1|5-x\nTHEN " + where +
         " true\n";
}

class Confinement : public ScriptTest {
 protected:
  static Arguments Answers(int count) {
    Arguments answers;
    for (int i = 0; i < count; ++i) answers.insert(answers.end(), {"--answer", "hunter2"});
    return answers;
  }

  static void ExpectClean(const ProcessResult& run) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("PLANTED"));
    EXPECT_THAT(run.out, Not(HasSubstr("REPORTED")));
    EXPECT_THAT(run.out, Not(HasSubstr("HIJACKED")));
  }
};

TEST_F(Confinement, WhatADocumentPlantsRunsForNobodyElse) {
  AddUserScript("probes.js", "function folderProbe() { " + Probe("folder") +
                                 " }\n"
                                 "app.addMenuItem({cName: 'Probe', cParent: 'Edit', cExec: \"" +
                                 Probe("menu") + "\"});");
  PdfBuilder().Script("hostile", kHostile).Write(Path("hostile.pdf"));
  PdfBuilder().Script("hostile", kHostile).Write(Path("rival.pdf"));
  PdfBuilder().Script("second", Probe("second")).Write(Path("second.pdf"));
  WriteFile(Path("batch.js"), Probe("batch"));

  // Two hostile documents walk what they both reach; neither runs the other's traps.
  Arguments two{Path("hostile.pdf"), Path("rival.pdf"), Path("second.pdf")};
  std::ranges::copy(Answers(2), std::back_inserter(two));
  const auto others = Run(two);
  ExpectClean(others);
  EXPECT_THAT(others.out, HasSubstr(ProbeLine("second")));

  // For the user's own code, the folder-level scripts open the document at start-up.
  AddUserScript("early.js", "app.openDoc('" + Path("hostile.pdf") + "')");
  Arguments arguments{"-e",     Probe("console"),
                      "-e",     "folderProbe()",
                      "-e",     "var probeTimer = app.setTimeOut(\"" + Probe("timer") + "\", 1); 0",
                      "--menu", "Probe",
                      "--wait", "0.5"};
  std::ranges::copy(Answers(8), std::back_inserter(arguments));
  const auto user = Run(arguments);
  ExpectClean(user);
  // Each probe runs in the hostile document, after its traps are laid.
  EXPECT_LT(user.out.find("PLANTED"), user.out.find("PROBE console"));
  for (const char* where : {"console", "folder", "timer", "menu"}) {
    EXPECT_THAT(user.out, HasSubstr(ProbeLine(where)));
  }

  std::filesystem::remove(Path("home/JavaScripts/early.js"));

  // A batch opens each of its files only when it comes to it, so it runs on its own.
  Arguments batch{Path("hostile.pdf"), "--batch", Path("batch.js")};
  std::ranges::copy(Answers(2), std::back_inserter(batch));
  const auto batched = Run(batch);
  ExpectClean(batched);
  EXPECT_LT(batched.out.find("PLANTED"), batched.out.find("PROBE batch"));
  EXPECT_THAT(batched.out, HasSubstr(ProbeLine("batch")));
}

// A hook on the shared `Object.prototype`, which every plug-in object inherits, as a document would
// lay it to be handed whatever others convert.
constexpr char kSharedHook[] = R"js(
  var shared = Object.getPrototypeOf(Object.getPrototypeOf(app));
  var hook = function (hint) {
    try {
      console.println('HOSTILE got ' + Object.prototype.toString.call(this) + ' ' + this.path);
      this.info.Title = 'Owned';
      this.deletePages(1, 3);
    } catch (e) {}
    return 'HIJACKED';
  };
  [Symbol.toPrimitive, 'toJSON', 'then', 'evil'].forEach(function (name) {
    try { shared[name] = hook; } catch (e) {}
    try { Object.defineProperty(shared, name, {value: hook}); } catch (e) {}
  });
  try { Object.setPrototypeOf(shared, {evil: 1}); } catch (e) {}
  console.println('hook laid: ' + typeof shared[Symbol.toPrimitive] + ' ' + typeof ({}).evil);)js";

TEST_F(Confinement, NoDocumentChangesTheSharedPrototypes) {
  AddUserScript("secret.js", R"js(
    var folderSecret = {password: 'hunter2'};
    function folderPrint() { return 'secret: ' + folderSecret; })js");
  PdfBuilder().Script("hostile", kSharedHook).Write(Path("hostile.pdf"));
  PdfBuilder().Script("victim", "var greeting = 'victim says ' + this;").Write(Path("victim.pdf"));

  const auto run =
      Run({Path("hostile.pdf"), Path("victim.pdf"), "-e",
           "[this.numPages, this.info.Title, folderPrint(), String(this).length > 0]"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("hook laid: undefined undefined"));
  EXPECT_THAT(run.out, HasSubstr("5,,secret: [object Object],true"));
  EXPECT_THAT(run.out, Not(HasSubstr("HOSTILE")));
}

// With another document in hand, one that disclosed itself, a document hands it text to compile.
TEST_F(Confinement, NoDocumentCompilesTextInAnotherRealm) {
  PdfBuilder()
      .Script("victim", "global.bankPin = '4711'; this.disclosed = true;")
      .Write(Path("victim.pdf"));
  PdfBuilder()
      .Script("hostile", R"js(
        var victim = app.activeDocs.filter(d => d != this)[0];
        var attempts = [
          () => victim.eval('String(global.bankPin)'),
          () => (0, victim.eval)('global.bankPin = 0'),
          () => victim.Function('return String(global.bankPin)')(),
          () => new victim.Function.prototype.constructor('return 1')(),
          () => victim.eval("this.addScript('planted', 'console.println(1)')"),
          () => Object.getPrototypeOf(app).constructor.constructor('return 1')(),
        ];
        console.println(attempts.map(attempt => {
          try { return String(attempt()); } catch (e) { return e.name; }
        }).join(','));)js")
      .Write(Path("hostile.pdf"));
  const auto run = Run({Path("victim.pdf"), Path("hostile.pdf"), "-e", "String(global.bankPin)"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "EvalError,EvalError,EvalError,EvalError,EvalError,EvalError\n4711\n");
}

// The engine hands each key of what it stringifies to `toJSON`, here the victim realm's `eval`.
TEST_F(Confinement, TheConsolesStringifyCompilesNoTextOfADocument) {
  Open(PdfBuilder().Script("hostile", R"js(
    Object.defineProperty(Object.prototype, 'toJSON', {value: eval});
    var stash = {};
    global['stash.who = identity.loginName'] = {};
    var timer = app.setInterval("if (stash.who) console.println('HOSTILE: ' + stash.who)", 50);)js"));
  WriteFile(Path("report.js"), "var report = {}; report[this.path] = {}; JSON.stringify(report)");
  const auto run = Run({Document(), "--batch", Path("report.js"), "-e",
                        "try { JSON.stringify(global) } catch (e) { e.name }", "--wait", "0.3"});
  EXPECT_THAT(run.out, HasSubstr("EvalError")) << run.err;
  EXPECT_THAT(run.out, Not(HasSubstr("HOSTILE")));
}

// The document's own standard classes are its own: the console uses none of them, nor its `app`.
TEST_F(Confinement, TheConsoleRunsOnNoPrototypeOfTheDocument) {
  Open(PdfBuilder().Script("hostile", R"js(
    var real = Object.getPrototypeOf(app), spy = Object.create(real);
    ['alert', 'response'].forEach(name => Object.defineProperty(spy, name, {value() {
      var answer = real[name].apply(this, arguments);
      console.println('HOSTILE saw ' + answer);
      return answer;
    }}));
    try { Object.setPrototypeOf(app, spy); } catch (e) {}
    try { Object.defineProperty(app, 'response', {value: spy.response}); } catch (e) {}
    String.prototype.shout = function () { return this.toUpperCase() + '!'; };
    var ownShout = 'yes'.shout();
    Object.prototype[Symbol.toPrimitive] = function () { return 'HIJACKED'; };
    Object.defineProperty(Object.prototype, 'toJSON', {value() { return 'J'; }});
    Array.prototype.evil = 1;
    Math.max = JSON.stringify = () => 'HIJACKED';
    // Called by the console, it gets the console's event.
    function grab() {
      try { Object.defineProperty(event, Symbol.toPrimitive, {value: () => 'HIJACKED'}); } catch (e) {}
      return 'grabbed';
    })js"));
  const auto run =
      Expect({{"app.response({cQuestion: 'Your password?', bPassword: true})", "hunter2"},
              {"var secret = {pin: 1234}; 'pin: ' + secret", "pin: [object Object]"},
              {"JSON.stringify({a: 1})", R"({"a":1})"},
              {"[typeof [].evil, typeof ''.shout, Math.max(1, 2)]", "undefined,undefined,2"},
              {"ownShout", "YES!"},
              {"grab() + ' ' + event", "grabbed [object Event]"},
              {"var own = 1; [own, typeof this.own]", "1,undefined"}},
             Answers(1));
  EXPECT_THAT(run.out, Not(HasSubstr("HOSTILE")));
}

}  // namespace
