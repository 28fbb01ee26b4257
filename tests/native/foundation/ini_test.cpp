// Typed values kept as text in the host's preferences.
#include "foundation/ini.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "foundation/memory.h"
#include "tezra/host/application.h"

namespace {

// Sends values through the Ini calls and checks both ends: the text that reaches the host's
// preferences and the values read back from it. Stored asks the host directly, so a writer and a
// reader that share a mistake cannot hide it. The tests share one set of preferences and keep
// apart by using different keys.
std::string Stored(const char* section, const char* key) {
  const HostBlock<char> value(HostApplication_GetPrefString(section, key));
  return value ? value.get() : "<none>";
}

TEST(Ini, WritesItemsAndScansThemBack) {
  Ini* ini = Ini_New();
  // The section is Tezra until another is set. x takes a 16.16 number: 0x18000 / 0x10000 = 1.5.
  Ini_Printf(ini, "Items", kIniNoIndex, "bdlx", true, 7, int32_t{-3}, QSFixed{0x18000});
  EXPECT_EQ(Stored("Tezra", "Items"), "Y 7 -3 1.5");

  uint16_t flag = 0, number = 0;
  uint32_t wide = 0;
  QSFixed fixed = 0;
  EXPECT_EQ(Ini_Scanf(ini, "Items", kIniNoIndex, "bdlx", &flag, &number, &wide, &fixed), 1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(static_cast<int32_t>(wide), -3);
  EXPECT_EQ(fixed, 0x18000);

  Ini_SetSection(ini, "Other");
  Ini_Printf(ini, "Loose", 2, "s", "4,, 5 rest of it");
  EXPECT_EQ(Stored("Other", "Loose2"), "4,, 5 rest of it");
  float second = 0;
  char rest[8];
  // With the ? the scan gets past the two commas and the space between 4 and 5. s takes the rest
  // within a size: 8 bytes hold seven characters and the terminator.
  EXPECT_EQ(Ini_Scanf(ini, "Loose", 2, "?dfs", &number, &second, rest, 8), 1);
  EXPECT_EQ(number, 4);
  EXPECT_EQ(second, 5.0f);
  EXPECT_STREQ(rest, "rest of");
  // An absent key returns 0 and leaves number as the scan before set it.
  EXPECT_EQ(Ini_Scanf(ini, "Missing", kIniNoIndex, "d", &number), 0);
  EXPECT_EQ(number, 4);
  Ini_Delete(ini);
}

TEST(Ini, OnlyAYesIsTrue) {
  const struct {
    const char* stored;
    uint16_t flag;
  } cases[] = {{"Y", 1}, {"Yes", 1}, {"N", 0}, {"y", 0}, {"1", 0}, {"T", 0}};
  Ini* ini = Ini_New();
  for (const auto& expected : cases) {
    Ini_SaveString("Tezra", "Flag", expected.stored);
    // Neither 0 nor 1, so a scan that stores nothing fails. The result 1 means a value was found,
    // even for N.
    uint16_t flag = 2;
    EXPECT_EQ(Ini_Scanf(ini, "Flag", kIniNoIndex, "b", &flag), 1);
    EXPECT_EQ(flag, expected.flag) << expected.stored;
  }
  Ini_Delete(ini);
}

TEST(Ini, FixedNumbersBeyondTheRangeSaturate) {
  Ini_SaveString("Tezra", "Far", "1e12 -1e12");
  Ini* ini = Ini_New();
  QSFixed high = 0, low = 0;
  EXPECT_EQ(Ini_Scanf(ini, "Far", kIniNoIndex, "xx", &high, &low), 1);
  EXPECT_EQ(high, std::numeric_limits<QSFixed>::max());
  EXPECT_EQ(low, std::numeric_limits<QSFixed>::min());
  Ini_Delete(ini);
}

TEST(Ini, KeepsMarkedStringsAsHexadecimalUnits) {
  Ini_SaveString("Tezra", "Name", "\xFE\xFF\x00\x41\x00\xE9\x00\x00");
  // The mark bytes stay raw and each unit becomes four digits; the zero unit that ends the string
  // is not stored.
  EXPECT_EQ(Stored("Tezra", "Name"),
            "\xFE\xFF"
            "004100e9");
  char buffer[16];
  // Two mark bytes and two units make 6; the zero unit behind them is written but not counted.
  EXPECT_EQ(Ini_ReadString("Tezra", "Name", nullptr, buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string(buffer, 8), std::string("\xFE\xFF\x00\x41\x00\xE9\x00\x00", 8));

  std::u16string longName(70, u'x');
  std::string marked = "\xFE\xFF";
  for (char16_t unit : longName) marked += {char(unit >> 8), char(unit)};
  // The zero unit takes two bytes, and c_str() would supply just one.
  marked.append(2, '\0');
  Ini_SaveString("Tezra", "Long", marked.c_str());
  // 62 of the 70 units are kept, so the host holds 2 + 248 = 250 bytes.
  EXPECT_EQ(Stored("Tezra", "Long").size(), 2u + 62 * 4);
}

TEST(Ini, StringsIntegersAndNumberedLists) {
  EXPECT_EQ(Ini_SaveInt("Numbers", "Count", -42), 1);
  EXPECT_EQ(Ini_ReadInt("Numbers", "Count", 5), -42);
  EXPECT_EQ(Ini_ReadInt("Numbers", "Absent", 5), 5);

  char buffer[8] = "same";
  // A size of 0 leaves no room even for a terminator, so the buffer must stay untouched.
  EXPECT_EQ(Ini_ReadString("Numbers", "Absent", "fallback", buffer, 0), 0);
  EXPECT_STREQ(buffer, "same");
  EXPECT_EQ(Ini_ReadString("Numbers", "Absent", "fallback", buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "fallbac");

  const char* const urls[] = {"http://a/", nullptr, "http://c/"};
  Ini_SaveURL("Recent", urls, 3);
  EXPECT_EQ(Stored("URL", "Recent0"), "http://a/");
  EXPECT_EQ(Stored("URL", "Recent1"), "<none>");
  EXPECT_EQ(Stored("URL", "Recent2"), "http://c/");
  char first[32] = "", second[32] = "untouched", third[4] = "";
  char* buffers[] = {first, second, third, nullptr};
  // Four buffers of four bytes each: the first text is cut to three characters, the absent second
  // entry leaves its buffer alone, and the null buffer is skipped.
  Ini_RestoreURL("Recent", buffers, 4, 4);
  EXPECT_STREQ(first, "htt");
  EXPECT_STREQ(second, "untouched");
}

}  // namespace
