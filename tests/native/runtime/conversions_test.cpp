// Host data as script values and back, URLs, safe calls and safe strings.
#include "runtime/conversions.h"

#include "native/runtime/runtime_test.h"
#include "runtime/safe_calls.h"
#include "support/time_zone.h"
#include "tezra/numbers.h"

namespace {

class Conversions : public RuntimeTest {
 protected:
  template <class T>
  std::string Source(T value) {
    DefineProperty(global_, "made", value);
    // Made outside any script, in the shared realm, whose classes the console's `instanceof` does
    // not know.
    return Eval(
        "Object.prototype.toString.call(made) == '[object Date]' ? made.toJSON() : uneval(made)");
  }
};

TEST_F(Conversions, Rectangles) {
  QSFixedRect rect{98304, INT32_MAX, 0, -kFixedOne};
  EXPECT_EQ(Source(QTZObjectFromFixedRect(context_, &rect)), "[1.5, 32768, 0, -1]");
  EXPECT_TRUE(QTZValueToFixedRect(context_, ValueOf("[1.5, -1.5, 1e9, '2']"), &rect));
  EXPECT_EQ(rect, (QSFixedRect{98304, -98303, INT32_MAX, 131072}));
  EXPECT_FALSE(QTZValueToFixedRect(context_, ValueOf("'1234'"), &rect));
  EXPECT_FALSE(QTZValueToFixedRect(context_, ValueOf("({get 1() { throw 0 }})"), &rect));
}

TEST_F(Conversions, Colors) {
  const Row rows[] = {
      {"['RGB', 2, -1, 0.5]", R"(["RGB", 1, 0, 0.5])"},
      {"['G', 0.25, 1]", R"(["G", 0.25])"},
      {"['CMYK', 0, 1, 0, 1]", R"(["CMYK", 0, 1, 0, 1])"},
      {"['rgb', 1, 1, 1]", R"(["T"])"},
  };
  PDColorValueRec color;
  for (const auto& [script, expected] : rows) {
    EXPECT_TRUE(QTZUtilUnloadColor(context_, ValueOf(script), &color));
    EXPECT_EQ(Source(QTZUtilNewColor(context_, &color)), expected);
  }
  color = {PDColorSpace::kGray, {1}};
  EXPECT_FALSE(QTZUtilUnloadColor(context_, ValueOf("({0: 'G', 1: 1})"), &color));
  EXPECT_EQ(color, PDColorValueRec{PDColorSpace::kNone});
}

TEST_F(Conversions, TypedTexts) {
  using enum TZTextType;
  const struct {
    const char* text;
    TZTextType type;
    const char* value;
  } rows[] = {
      {"", kPlain, R"("")"},
      {"  true", kBoolean, "true"},
      {"false", kBoolean, "false"},
      {"+12", kInteger, "12"},
      {"1.0", kInteger, "1"},
      {"9876543210", kInteger, "9876543210"},
      {"-.5", kFraction, "-0.5"},
      {"-", kPlain, R"("-")"},
      {" .", kPlain, R"(" .")"},
      {"1.2.3", kPlain, R"("1.2.3")"},
      {"D:20240305123000+05'30'", kDate, "2024-03-05T07:00:00.000Z"},
      {"D:20241", kDate, "2024-01-01T00:00:00.000Z"},
      {"D:202413", kDate, "(void 0)"},
      {"D:2024x", kPlain, R"("D:2024x")"},
  };
  const auto marked = [&](std::u16string_view units) {
    const MarkedText text(units);
    return Source(QTZUtilStringToValueUCS(context_, text.Terminated(), text.Bytes().size()));
  };
  for (const auto& [text, type, value] : rows) {
    EXPECT_EQ(QTZUtilGetValueType(text), type) << text;
    EXPECT_EQ(QTZUtilGetValueTypeUCS(MarkedText(FromUtf8(text)).Terminated()), type) << text;
    EXPECT_EQ(Source(QTZUtilStringToValue(context_, text)), value);
    EXPECT_EQ(marked(FromUtf8(text)), value);
  }
  EXPECT_EQ(Source(QTZUtilStringToValue(context_, "12.")), "12");
  EXPECT_EQ(marked(u"12."), R"("12.")");
  EXPECT_EQ(marked(u"\u3000\u0661\u0669.\u096B"), "19.5");
}

TEST_F(Conversions, Times) {
  UseTimeZone(kCentralEurope);
  Eval("Date.prototype.getFullYear = Date.prototype.valueOf = () => 0");
  QSTimeRec time;
  EXPECT_TRUE(TZValGetTime(ValueOf("new Date(-1)"), &time));
  EXPECT_EQ(time, (QSTimeRec{1970, 1, 1, 0, 59, 59, 999, 4, 2}));

  const TZVal date = TZValCreate(context_, kTemporary);
  TZValSetTime(date, &time);
  EXPECT_EQ(TZValGetDate(date), -1);

  for (const char* script : {"new Date(NaN)", "new Date(8e15)", "new Date(-8e15)", "0", "({})"}) {
    EXPECT_FALSE(TZValGetTime(ValueOf(script), &time)) << script;
  }
}

TEST_F(Conversions, Urls) {
  QSBool singleByte = false;
  EXPECT_STREQ(TZValGetURL(ValueOf("'a b/é'"), kTemporary, &singleByte), "a%20b/%C3%A9");
  EXPECT_TRUE(singleByte);
  EXPECT_STREQ(TZValGetURL(ValueOf("'€'"), kTemporary, &singleByte), "%E2%82%AC");
  EXPECT_FALSE(singleByte);

  const auto from = [&](const char* url, bool bytes) {
    return ValueAs<std::string>(TZValCreateFromURL(context_, kTemporary, url, bytes));
  };
  EXPECT_EQ(from("a%2F%C3%A9", false), "a%2Fé");
  EXPECT_EQ(from("\xE9%C3%A9", true), "é%C3%A9");
  EXPECT_EQ(from(nullptr, false), "");
}

TEST_F(Conversions, SafeCalls) {
  const CQSText source = CQSText::Adopt(
      TZObjectSafeToSource(ObjectOf("({toSource: () => event.type + '/' + event.name})")));
  EXPECT_EQ(source.Utf8(), "Internal/Exec");
  EXPECT_EQ(TZObjectSafeToSource(ObjectOf("({toSource() { throw 1 }})")), nullptr);
  EXPECT_FALSE(TZIsExceptionPending(context_));
  EXPECT_EQ(TZEventStackGetTop(), nullptr);
}

TEST_F(Conversions, SafeStrings) {
  DefineProperty(global_, "safe", TZValCreateSafeString(context_, kTemporary, "ID"));
  EXPECT_TRUE(TZValIsSafeString(ValueOf("safe")));
  for (const char* forged :
       {"'ID'", "new String('ID')", "''", "null", "({__proto__: safe, toString: () => 'ID'})",
        "safe.toString = () => 'other', safe"}) {
    EXPECT_FALSE(TZValIsSafeString(ValueOf(forged))) << forged;
  }
}

TEST_F(Conversions, ErrorWithCode) {
  const TZVal error = TZValCreate(context_, kTemporary);
  QTZUtilCreateJSException(global_, "save", "No.", -3, error);
  EXPECT_EQ(ValueAs<std::string>(error), "error: No.");
  EXPECT_EQ(Source(GetProperty(ValueAs<TZObject>(error), "errorCode")), R"("-3")");
}

}  // namespace
