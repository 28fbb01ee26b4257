// Arguments, given in order or by name.
#include <sstream>

#include "native/runtime/runtime_test.h"

namespace {

std::string Describe(Call& call) {
  std::string path;
  std::optional<int32_t> count;
  bool flag = false;
  std::u16string title = u"none";
  call.Parse(Required("cPath", path), Optional("nCount", count), Optional("bFlag", flag),
             Optional("cTitle", title));
  return path + ' ' + (count ? std::to_string(*count) : "-") + (flag ? " on " : " off ") +
         ToUtf8(title);
}

std::string Numbers(Call& call) {
  int32_t whole = 0;
  double real = 0;
  bool flag = false;
  call.Parse(Required("nWhole", whole), Optional("nReal", real), Optional("bFlag", flag));
  std::ostringstream text;
  text << whole << ' ' << real << (flag ? " on" : " off");
  return text.str();
}

TZObject Identity(LiveCall& call) {
  TZObject object = nullptr;
  call.Parse(Required("oThing", object));
  return object;
}

void Die(Call& call) { MarkDead(call.self()); }

constexpr Member kMembers[] = {Method<Describe>("describe"), Method<Numbers>("numbers"),
                               Method<Identity>("identity"), Method<Die>("die")};

class Arguments : public RuntimeTest {
 protected:
  Arguments() {
    AddMembers(global_, kMembers);
    Eval(
        "function why(f) { try { f() } catch (e) { return e.name + "
        "e.extMessage.split('\\n').slice(2).join('|') } }");
  }
};

TEST_F(Arguments, BothFormsFillTheSameVariables) {
  Expect({
      {"describe('a', 2.9, 1, '\\u4e2d', 'extra')", "a 2 on \u4e2d"},
      {"describe(undefined)", "undefined - off none"},
      {"describe({cTitle: 't', cPath: 'a', nCount: NaN})", "a 0 off t"},
      {"describe(['x'])", "x - off none"},
      {"identity({other: 1}).other + identity({oThing: {other: 2}}).other", "3"},
      {"Object.prototype.nCount = 9; describe({__proto__: {bFlag: 1}, cPath: 'a'})", "a - on none"},
  });
}

// Numbers and truth values are taken as they are, and anything else as a script converts it; a
// whole number is cut toward zero and held at the ends of its range.
TEST_F(Arguments, NumbersAndTruthValues) {
  Expect({
      {"numbers(2.9, -2.5, true)", "2 -2.5 on"},
      {"numbers(-2.9, 1e300, false)", "-2 1e+300 off"},
      {"numbers(1e20, -Infinity, 1)", "2147483647 -inf on"},
      {"numbers(-1e20, '0x10', '')", "-2147483648 16 off"},
      {"numbers(true, {valueOf: () => 3}, {})", "1 3 on"},
      {"why(() => numbers(NaN))", "TypeError ===> Parameter nWhole."},
      {"why(() => numbers(1, NaN))", "TypeError ===> Parameter nReal."},
      {"why(() => numbers(1, 'x'))", "TypeError ===> Parameter nReal."},
  });
}

// Text arguments keep every unit, U+0000 too. Units that could pass for a mark at the start are
// refused, but where marked text may begin with them; further on they are letters.
TEST_F(Arguments, TextKeepsEveryUnit) {
  Expect({
      {"escape(describe('a\\0b', 1, 1, 'c\\0d'))", "a%00b%201%20on%20c%00d"},
      {"escape(describe({cPath: '\\0', cTitle: '\\0'}))", "%00%20-%20off%20%00"},
      {"describe('a', 1, 1, '\\u00fe\\u00ffb')", "a 1 on b"},
      {"why(() => describe('\\u00fe\\u00ffa'))", "TypeError ===> Parameter cPath."},
      {"describe('a\\u00fe\\u00ffb', 1, 1, 'b\\u00ff\\u00fe')",
       "a\u00fe\u00ffb 1 on b\u00ff\u00fe"},
      {"why(() => describe('\\u00ff\\u00fea'))", "TypeError ===> Parameter cPath."},
  });
}

TEST_F(Arguments, FailuresNameTheParameter) {
  Expect({
      {"why(() => describe())", "MissingArgError ===> Parameter cPath."},
      {"why(() => describe({}))", "MissingArgError ===> Parameter cPath."},
      {"why(() => describe('a', 'b'))", "TypeError ===> Parameter nCount."},
      {"why(() => identity(5))", "TypeError ===> Parameter oThing."},
      {"why(() => describe(qorvhelp))",
       "HelpError====> cPath: string |====> [nCount: integer]|====> [bFlag: boolean]|====> "
       "[cTitle: string]|"},
      {"why(() => describe(Object.create(null), 1))", "TypeError ===> Parameter cPath."},
      {"why(() => describe('a', 1, 1, {toString() { throw 'own' }}))",
       "TypeError ===> Parameter cTitle."},
      {"try { describe('a', {valueOf() { throw 'own' }}) } catch (e) { e }", "own"},
      {"why(() => identity({get oThing() { die(); return {} }}))", "DeadObjectError"},
  });
}

// As other plug-ins call the parser: it answers 0 for what it cannot parse, and writes why into
// the error record when there is one.
TEST_F(Arguments, TheExportedParserReportsInsteadOfFailingOnNullHandles) {
  const TempScope scope(context_);
  const TZObject none = TZObjectCreateArrayFromTZVals(context_, nullptr, 0, true);
  const TZObject plain = NewObject(context_, "Object");
  const char* name = nullptr;
  _TZArgParseRec parameters[] = {{"cName", TZArgType::kString, false, false, &name}, {}};
  int32_t index = 0;
  const auto parse = [&](_TZArgParseRec* list, TZObject arguments, int32_t* at) {
    _TZArgParseErrorRec error{TZErrorType::kRange, 0};
    const bool parsed = TZArgParse(list, context_, arguments, at, &error);
    return std::pair(parsed, error.type);
  };
  const auto parseObject = [&](_TZArgParseRec* list, TZObject object) {
    _TZArgParseErrorRec error{TZErrorType::kRange, 0};
    const bool parsed = TZArgParseObject(list, context_, object, &error);
    return std::pair(parsed, error.type);
  };
  using enum TZErrorType;
  EXPECT_EQ(parse(nullptr, none, &index), std::pair(false, kGeneral));
  EXPECT_EQ(parse(parameters, nullptr, &index), std::pair(false, kGeneral));
  EXPECT_EQ(parse(parameters, none, nullptr), std::pair(false, kGeneral));
  EXPECT_EQ(parse(parameters, none, &index), std::pair(false, kMissingArg));
  EXPECT_EQ(parseObject(nullptr, plain), std::pair(false, kGeneral));
  EXPECT_EQ(parseObject(parameters, nullptr), std::pair(false, kGeneral));
  EXPECT_EQ(parseObject(parameters, plain), std::pair(false, kMissingArg));
  EXPECT_FALSE(TZArgParse(parameters, context_, none, &index, nullptr));
  EXPECT_FALSE(TZArgParseObject(parameters, context_, plain, nullptr));
  EXPECT_FALSE(TZArgParse(nullptr, context_, nullptr, nullptr, nullptr));
  EXPECT_EQ(TZArgFromName(nullptr, "cName"), nullptr);
  EXPECT_EQ(TZArgFromName(parameters, "cName"), &parameters[0]);
}

}  // namespace
