// What reaches the preferences file, and what does not.
#include "core/preferences.h"

#include <gmock/gmock.h>

#include "core/error.h"
#include "foundation/cabinet.h"
#include "foundation/memory.h"
#include "support/files.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"

namespace {

// Drives loading, overriding, changing and saving of the preferences against one file in a
// temporary folder. Each test loads file_ first, because saving takes no path and goes to the file
// loaded last. The tests then compare the file's exact text, or load it again and ask for the
// values.
class Preferences : public testing::Test {
 protected:
  TempFolder folder_;
  // Has to be declared after folder_, from which it is built.
  const std::string file_ = folder_ / "new/preferences";
};

TEST_F(Preferences, AreSavedOnlyWhenChangedAndComeBack) {
  host::LoadPreferences(file_);
  // True comes back although the caller's fallback is false and there is no file: a built-in
  // default comes before the fallback. Setting true again is therefore no change, and the save
  // writes nothing.
  EXPECT_TRUE(HostApplication_GetPrefFlag("JSPrefs", "ConsoleOpen", false));
  HostShell_SetPrefFlag("JSPrefs", "ConsoleOpen", true);
  host::SavePreferences();
  EXPECT_FALSE(std::filesystem::exists(file_));

  HostShell_SetPrefFlag("JSPrefs", "ConsoleOpen", false);
  HostShell_SetPrefInteger("S", "number", -7);
  HostShell_SetPrefString("S", "string", "a\nb");
  HostShell_CommitPrefs("S");

  // Reads back what the commit wrote. The fallbacks below differ from the stored values, so a lost
  // value would show, and a text asked for as an integer gives the fallback, 4.
  host::LoadPreferences(file_);
  EXPECT_FALSE(HostApplication_GetPrefFlag("JSPrefs", "ConsoleOpen", true));
  EXPECT_EQ(HostApplication_GetPrefInteger("S", "number", 0), -7);
  EXPECT_EQ(HostApplication_GetPrefInteger("S", "string", 4), 4);
  EXPECT_STREQ(HostBlock<char>(HostApplication_GetPrefString("S", "string")).get(), "a\nb");
}

TEST_F(Preferences, OverridesAreNeverSavedEvenWhenWrittenBack) {
  WriteFile(file_, "S/flag=false\nS/list/1=\"stored\"\nS/list/old=1\n");
  host::LoadPreferences(file_);
  // The first equals sign ends the key, so "S/list/1=/tmp/a=b" gives the text "/tmp/a=b".
  for (const char* assignment : {"S/flag=true", "S/list/1=/tmp/a=b", "S/list/2=12"}) {
    host::OverridePreference(assignment);
  }
  EXPECT_TRUE(HostApplication_GetPrefFlag("S", "flag", false));
  const OwnedCabinet list(HostApplication_GetPrefCabinet("S", "list"));
  EXPECT_EQ(host::Utf8Of(HostData_CabinetGetText(list.get(), "1")), "/tmp/a=b");
  EXPECT_EQ(HostData_CabinetGetInteger(list.get(), "2", 0), 12);

  // The list now mixes stored and overriding entries. Written back, entry 1 keeps its stored text,
  // 2 stays out of the file, 3 is new and "old" goes.
  HostData_CabinetPutBool(list.get(), "3", true);
  HostData_CabinetRemove(list.get(), "old");
  HostShell_SetPrefCabinet("S", "list", list.get());
  HostShell_SetPrefFlag("S", "flag", true);
  host::SavePreferences();
  EXPECT_EQ(ReadFile(file_), "S/flag=false\nS/list/1=\"stored\"\nS/list/3=true\n");

  // In turn: no value, no section, an empty section and an empty key.
  for (const char* malformed : {"S/key", "key=1", "/key=1", "S/=1"}) {
    EXPECT_TRUE(host::Try([&] { host::OverridePreference(malformed); })) << malformed;
  }
}

TEST_F(Preferences, DamagedFileIsNamedAndLeftAlone) {
  const std::string damaged = "S/a=1\nS/b=\"unfinished\nS/c=3\n";
  WriteFile(file_, damaged);
  testing::internal::CaptureStderr();
  host::LoadPreferences(file_);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::StartsWith("tezra-host: " + file_ + ":2: "));
  // The lines around the damaged one still count: 1 + 3 = 4.
  EXPECT_EQ(
      HostApplication_GetPrefInteger("S", "a", 0) + HostApplication_GetPrefInteger("S", "c", 0), 4);
  EXPECT_EQ(HostApplication_GetPrefInteger("S", "b", 7), 7);
  // Without a change the save would have nothing to write and so nothing to refuse.
  HostShell_SetPrefInteger("S", "a", 2);
  const auto error = host::Try(host::SavePreferences);
  ASSERT_TRUE(error);
  EXPECT_THAT(error->message, testing::StartsWith(file_ + ": the changed preferences are not"));
  EXPECT_EQ(ReadFile(file_), damaged);
}

}  // namespace
