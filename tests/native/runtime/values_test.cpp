// Value records and their conversions.
#include <cmath>

#include "foundation/memory.h"
#include "native/runtime/runtime_test.h"

namespace {

using Values = RuntimeTest;

// Reads script values as C++ numbers, booleans, strings and dates, and turns C++ text into values
// and back. Most inputs come from ValueOf; text that a script could not easily supply is built
// natively with NewValue or the TZValCreate functions. The cases sit at the edges: numbers out of
// range, bytes that look like a byte order mark, and objects whose own methods lie or throw.
TEST_F(Values, NumbersTruncateAndSaturate) {
  const struct {
    const char* script;
    int32_t asSigned;
    uint32_t asUnsigned;
  } kCases[] = {
      {"'12.9'", 12, 12},
      {"-12.9", -12, 0xFFFFFFF4},
      {"NaN", INT32_MAX, INT32_MAX},
      {"3e9", INT32_MAX, 3'000'000'000},
      {"1e10", INT32_MAX, UINT32_MAX},
      {"-1e10", INT32_MIN, 0x80000000},
      {"({valueOf: () => 7})", 7, 7},
  };
  // -12.9 truncates to -12, whose bits read unsigned are 0xFFFFFFF4. 3e9 fits only the unsigned
  // type, so the signed read stops at INT32_MAX.
  for (const auto& [script, asSigned, asUnsigned] : kCases) {
    EXPECT_EQ(TZValGetInt32(ValueOf(script)), asSigned) << script;
    EXPECT_EQ(TZValGetUns32(ValueOf(script)), asUnsigned) << script;
  }
}

TEST_F(Values, BooleanObjectCountsAsWhatItWraps) {
  // The object's own valueOf returns true, so false can only come from the boolean inside it. A
  // Number object gets no such treatment: it counts as true even around 0.
  EXPECT_FALSE(TZValGetBool(
      ValueOf("Object.defineProperty(new Boolean(false), 'valueOf', {value: () => true})")));
  EXPECT_TRUE(TZValGetBool(ValueOf("new Boolean(true)")));
  EXPECT_TRUE(TZValGetBool(ValueOf("new Number(0)")));
  EXPECT_FALSE(TZValGetBool(TZValCreateBoolean(context_, kTemporary, INT16_MIN)));
}

TEST_F(Values, TextKeepsItsCharactersInEveryForm) {
  // The first two characters, written as single bytes, would be the mark FE FF, and the last one
  // needs a surrogate pair.
  const std::u16string text = u"\u00FE\u00FFa\u4E2D\U0001F600";
  const TZVal value = NewValue(context_, text);
  for (const char* form :
       {TZValGetString(value, kTemporary), TZValGetUCString(value, kTemporary)}) {
    EXPECT_EQ(ValueAs<std::u16string>(TZValCreateString(context_, kTemporary, form)), text);
  }
  EXPECT_EQ(HostBlock<char16_t>(TZValGetPlatformUCSString(value, kLasting)).get(), text);
  // The literal is split so that the hex escape does not swallow the A. Its implicit final zero
  // completes the two-byte terminator.
  EXPECT_EQ(ValueAs<std::string>(TZValCreateString(context_, kTemporary,
                                                   "\xFF\xFE"
                                                   "A\0B\0\0")),
            "AB");
  EXPECT_EQ(TZValGetType(TZValCreateText(context_, kTemporary, nullptr)), TZValType::kNull);
  // Single bytes end at the first zero, even where they begin as a mark would.
  const TZVal latin = TZValCreate(context_, kTemporary);
  TZValSetSingleByteUCSString(latin,
                              "\xFE\xFF"
                              "a");
  EXPECT_EQ(ValueAs<std::u16string>(latin),
            u"\u00FE\u00FF"
            "a");
}

TEST_F(Values, ValidatedFormsRefuseWhatLooksLikeAMark) {
  EXPECT_FALSE(TZValGetStringValidated(ValueOf(R"('a\xFE\xFFb')"), kTemporary));
  EXPECT_FALSE(TZValGetUCStringValidated(ValueOf(R"('a\xFF\xFEb')"), kTemporary));
  // At the start of the text the same two characters are accepted, and only the b comes back.
  EXPECT_EQ(FromBigEndian(
                TerminatedBytes(TZValGetUCStringValidated(ValueOf(R"('\xFE\xFFb')"), kTemporary))),
            u"b");
}

TEST_F(Values, FailedConversionLeavesItsExceptionPending) {
  const TZVal hostile = ValueOf("({toString() { throw 'no' }})");
  EXPECT_FALSE(TZValGetString(hostile, kTemporary));
  // A script that runs in between must neither trip over the pending exception nor clear it.
  EXPECT_EQ(Eval("1 + 1"), "2");

  const TZVal exception = TZValCreate(context_, kTemporary);
  ASSERT_TRUE(TZGetPendingException(context_, exception));
  EXPECT_EQ(ValueAs<std::string>(exception), "no");
  TZClearPendingException(context_);
}

TEST_F(Values, DatesAreReadWithoutRunningScript) {
  // Calling either shadowed method would throw, so the 5 has to come from the date itself.
  EXPECT_EQ(TZValGetDate(ValueOf("Object.defineProperties(new Date(5), {getTime: {value: null}, "
                                 "valueOf: {value: null}})")),
            5);
  EXPECT_TRUE(std::isnan(TZValGetDate(ValueOf("5"))));
}

}  // namespace
