// Who may use a restricted member, and the ways round that which must stay closed.
#include "native/runtime/runtime_test.h"
#include "runtime/stack.h"

namespace {

bool s_lastAllowed = false;

bool IsAllowed(Call& call) { return s_lastAllowed = call.IsPrivileged(kBatchOrConsole); }

// A list that holds an event of documents too, which the user's event must not lend them.
const EventList kConsoleOrOpen{kConsoleExec, kDocOpen};
bool IsAllowedOnOpen(Call& call) { return call.IsPrivileged(kConsoleOrOpen); }

bool WasAllowed(Call&) { return std::exchange(s_lastAllowed, false); }

void Begin(Call& call) { TZContextBeginPrivFrame(call.context()); }

void End(Call& call) { TZContextEndPrivFrame(call.context()); }

std::string Text(Call& call) { return GetProperty<std::string>(call.arguments(), 0); }

TZVal Read(Call& call) { return GetProperty(GetProperty<TZObject>(call.arguments(), 0), "p"); }

bool IsInternal(Call&) { return TZIsInternalCall(); }

TZObject Caller(Call& call) {
  return TZContextGetExecutingFunctionObject(
      call.context(), GetProperty<uint32_t>(call.arguments(), 0), nullptr, kTemporary);
}

constexpr Member kMembers[] = {
    Method<IsAllowed>("allowed"),
    Method<WasAllowed>("wasAllowed"),
    Method<IsAllowedOnOpen>("allowedOnOpen"),
    Method<Begin>("begin"),
    Method<End>("end"),
    Method<Text>("text"),
    Method<Read>("read"),
    Method<IsInternal>("internal"),
    Method<Caller>("caller"),
};

class Privileges : public RuntimeTest {
 protected:
  Privileges() { AddMembers(global_, kMembers); }

  void InDocument(const std::vector<Row>& rows) { Expect(rows, kDocOpen, doc_); }
  void InConsole(const std::vector<Row>& rows) { Expect(rows, kConsoleExec, doc_); }

  TZObject doc_ = NewScope();
};

TEST_F(Privileges, FollowTheEventThatNativeCodeMade) {
  InConsole(
      {{"[allowed(), eval('allowed()'), Function('return allowed()')(), allowed.bind(this)()]",
        "true,true,true,true"},
       {"event.rc = 0; [event.type, event.name, event.rc, event.source]", "Console,Exec,false,"}});
  InDocument({
      {"allowed()", "false"},
      {"Object.defineProperties(event, {type: {value: 'Console'}, name: {value: 'Exec'}}); "
       "allowed()",
       "false"},
      {"try { Object.defineProperty(this.__proto__, 'event', {value: 1}) } catch (e) {} event.type",
       "Doc"},
      {"event = {type: 'Console', name: 'Exec'}; Event = null; allowed()", "false"},
  });
  Expect({{"event.type + (new Event).type", "Batch"}}, kBatchExec);
  EXPECT_TRUE(TZIsOperationAllowed(context_, kBatchOrConsole));

  const PushedEvent open(NewEvent(context_, kDocOpen));
  EXPECT_TRUE(TZIsOperationAllowed(context_, EventList{{"Doc"}}));
  EXPECT_FALSE(TZIsOperationAllowed(context_, EventList{{"Doc", "Close"}}));
}

TEST_F(Privileges, MarkCoversItsOwnFrameAndEndsWithIt) {
  Eval("function marked(work) { begin(); return work() }", kAppInit);
  InDocument({
      {"(function () { begin(); var during = allowed(); end(); return [during, allowed()] })()",
       "true,false"},
      {"(function () { begin(); return allowed.call(this) })()", "true"},
      {"marked(() => allowed())", "false"},
      {"marked(allowed.bind(this))", "false"},
      {"(function () { begin(); return [[0].map(allowed), text({__proto__: this, toString: "
       "allowed})] })()",
       "false,false"},
      {"function once(mark) { if (mark) { begin(); throw 1 } return allowed() } try { once(true) } "
       "catch (e) {} once(false)",
       "false"},
      {"function outer() { return (function () { return caller(2) })() } [outer() === outer, "
       "caller(0) === caller, caller(1)]",
       "true,true,"},
  });
}

TEST_F(Privileges, CodeThatADocumentPlantsGainsNothingFromTheConsole) {
  InDocument(
      {{"function direct() { return allowed() }"
        "var viaEval = () => eval('allowed()'), made = Function('return allowed()');"
        "var bound = allowed.bind(this), trap = {toString: direct, get p() { return direct() }};"
        "var release; new Promise(resolve => release = resolve).then(allowed); 0;"
        "function wide() { return allowedOnOpen() } 0",
        "0"}});
  InConsole({
      {"[direct(), viaEval(), made(), bound(), trap + '', trap.p, text(trap), read(trap)]",
       "false,false,false,false,false,false,false,false"},
      {"[allowedOnOpen(), wide()]", "true,false"},
      {"release(); allowed()", "true"},
      {"wasAllowed()", "false"},
      {"[text({toString: () => allowed()}), read({get p() { return allowed() }})]", "false,false"},
  });
}

TEST_F(Privileges, JobsRunAtTheEndOfTheirOwnRunUnderItsEvent) {
  InDocument(
      {{"var log = []; (async () => { await 0; log.push(event.type, allowed()) })(); log.length",
        "0"},
       {"var late = {toString() { Promise.resolve().then(() => log.push('late')) }}; log",
        "Doc,false"}});
  TZValGetString(GetProperty(doc_, "late"), kTemporary);
  InConsole({{"0", "0"}, {"log", "Doc,false"}});
}

TEST_F(Privileges, InternalCallEndsWhereADocumentsCodeBegins) {
  Eval("function installed() { return internal() }", kAppInit);
  Eval("function own() { return internal() }", kDocOpen, doc_);
  const TZVal result = TZValCreate(context_, kTemporary);
  for (const auto& [name, isInternal] :
       {std::pair{"internal", true}, {"installed", true}, {"own", false}}) {
    ASSERT_TRUE(TZObjectCall(doc_, name, nullptr, result));
    EXPECT_EQ(ValueAs<bool>(result), isInternal) << name;
  }
  InConsole({{"internal()", "false"}});
}

TEST_F(Privileges, OurBindBehavesLikeTheStandardOne) {
  InDocument({{"(function (a, b) { return this.n + a + b }).bind({n: 1}, 2)(3)", "6"},
              {"function P(x, y) { this.sum = x + y } var p = new (P.bind(null, 1))(2); [p.sum, p "
               "instanceof P]",
               "3,true"},
              {"try { Function.prototype.bind.call(1) } catch (e) { e.name }", "TypeError"}});
}

}  // namespace
