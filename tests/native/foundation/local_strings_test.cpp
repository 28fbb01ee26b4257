// Localised strings and resources, from the plug-in and from a sidecar.
#include "foundation/local_strings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/local_strings.h"
#include "core/plugins.h"
#include "foundation/extension.h"
#include "foundation/memory.h"
#include "foundation/unix/language.h"
#include "foundation/unix/named_resources.h"
#include "support/files.h"
#include "tezra/host/shell.h"
#include "tezra/host/suites.h"

namespace {

// Looks texts up by id and by key, then loads sidecars in several languages and checks which one
// answers. The language is read from a preference and the environment when mdCommonInit runs, so
// the tests set those first and call it again after each change. Preferences, environment and
// added texts are shared by the whole process.
TEST(LocalStrings, EveryIdHasAText) {
  int16_t id = 0;
  for (; StringKey(StrIDS{id}); ++id) EXPECT_NE(LocalText(StrIDS{id}), "") << id;
  EXPECT_EQ(id, 284);
  EXPECT_EQ(LocalText(StrIDS{62}), "====>%s%s: %s%s\n");

  char buffer[8];
  // Ids run from 0 to 283, so 284 and -1 are the nearest ones outside at either end.
  EXPECT_EQ(miGetLocalString(StrIDS{284}, buffer, sizeof buffer), nullptr);
  EXPECT_EQ(miGetLocalString(StrIDS{-1}, buffer, sizeof buffer), nullptr);
  EXPECT_EQ(miGetLocalStringFromStrID("unknown", buffer, sizeof buffer), nullptr);
  // Each of the two characters takes three bytes. Six bytes leave five for text, so the second
  // character is dropped whole instead of being split.
  EXPECT_STREQ(mdGetString(IDS_MEIJI_LONG, buffer, 6), "明");
}

TEST(LocalStrings, AddedTextWinsAndButtonsLoseTheirMarkers) {
  // A single & goes, wherever it stands; a doubled one stays as both characters.
  miAddLocalString("IDS_OK_STR", "&Save && Cl&öse&");
  char buffer[32];
  EXPECT_STREQ(mdGetButtonString(IDS_OK_STR, buffer, sizeof buffer), "Save && Clöse");
}

// A host may load the plug-ins again; the texts they added go with them. Unloading cannot be
// undone, so the test does so in a process of its own.
TEST(LocalStringsDeathTest, UnloadingThePlugInsForgetsTheTextsTheyAdded) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code carries the answer out of the child process: 0 means the text is gone. _exit
  // ends the child without running exit handlers.
  EXPECT_EXIT(
      {
        miAddLocalString("Test:Added", "added");
        ASSERT_NE(host::FindLocalString(nullptr, "Test:Added"), nullptr);
        host::UnloadPlugins();
        _exit(host::FindLocalString(nullptr, "Test:Added") ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(Sidecar, IsChosenByPreferenceThenEnvironment) {
  // The preference holds three letters as bytes: 0x44, 0x45, 0x55 is DEU. It beats the variable; 0
  // leaves the choice to the variable, while 7 names no language and gives ENU without asking it.
  const std::tuple<int32_t, const char*, const char*> cases[] = {
      {0x444555, "FRA", "DEU"}, {0x454E55, "DEU", "ENU"}, {0, "DEU", "DEU"},
      {7, "DEU", "ENU"},        {0, "FRA", "ENU"},        {0, "", "ENU"}};
  for (const auto& [preference, variable, language] : cases) {
    HostShell_SetPrefInteger("QVPrivate", "UnixLanguageStartup", preference);
    setenv("QORV_LANG", variable, true);
    mdCommonInit();
    EXPECT_EQ(LocalText(IDS_LANGUAGE), language) << preference << ' ' << variable;
    EXPECT_EQ(HostSuites_GetResourceAccess(HostSuites_GetPluginRef(gExtensionID)), gHandle);
  }
}

TEST(Sidecar, LanguageCannotNameAnotherPath) {
  const auto folder = BuildDir() / "tests/Tezra.up";
  // With this folder in place the path through up/.. would really lead to the German sidecar, so
  // ENU shows that the name was refused.
  create_directory(folder);
  const OnExit tidy([&] { remove(folder); });
  setenv("QORV_LANG", "up/../Tezra.DEU", true);
  mdCommonInit();
  EXPECT_EQ(LocalText(IDS_LANGUAGE), "ENU");
}

TEST(Sidecar, ServesAllItsDictionariesAndNamedResources) {
  EXPECT_EQ(mdGetIconDataFromName("a.PNG"), nullptr);
  setenv("QORV_LANG", "DEU", true);
  mdCommonInit();
  EXPECT_EQ(LocalText(IDS_LONG_MAR), "März");
  EXPECT_NE(VntFindResource(mdGetLocaleDependentResourceHandle(), 10001, "strd", nullptr), nullptr);

  size_t size = 0;
  // The block belongs to the caller. Its size leaves out the terminator that the comparison as a
  // string relies on.
  EXPECT_STREQ(HostBlock<char>(mdGetDataFromName("a.PNG", &size)).get(), "picture");
  EXPECT_EQ(size, 7);
  const Owned<QSStm, HostUtility_CloseStream> stream(mdGetIconDataFromName("a.PNG"));
  char bytes[16];
  EXPECT_EQ(HostUtility_ReadStream(bytes, 1, sizeof bytes, stream.get()), 7);
}

}  // namespace
