// What the plug-in does in the viewer's idle time and once the viewer quits. Quitting cannot be
// undone, so each test that quits does so in a process of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/folders.h"
#include "foundation/str_class.h"
#include "plugin/scripts/globals_files.h"
#include "plugin/scripts/script_store.h"
#include "runtime/context.h"
#include "runtime/object.h"
#include "runtime/typed_values.h"
#include "support/files.h"
#include "viewer/idle.h"
#include "viewer/notifications.h"

namespace {

int s_destroyed = 0;

// Leaves an object that nothing holds, whose destruction takes the time given.
template <int kMilliseconds>
void Drop(TZContext context) {
  const TempScope scope(context);
  TZObjectSetDestructProc(NewObject(context), [](TZObject, const char*, TZObject, TZVal) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kMilliseconds));
    ++s_destroyed;
    return QSBool{true};
  });
}

// A collection that took n whole seconds lets the next n idle passes go by without one, so that
// a large heap does not take the viewer's idle time.
TEST(IdleCollection, BacksOffForEachSecondTheLastOneTook) {
  const TZContext context = TZGetPrivateContext();
  ASSERT_TRUE(TZAreScriptsLoaded());
  auto now = host::IdleClock::now();
  const auto pass = [&] { host::RunDueIdleProcs(now += std::chrono::hours(1)); };
  s_destroyed = 0;
  pass();
  Drop<2200>(context);
  pass();
  ASSERT_EQ(s_destroyed, 1);

  // That one took two seconds, or three by the clock's whole seconds.
  Drop<0>(context);
  pass();
  pass();
  EXPECT_EQ(s_destroyed, 1);
  pass();
  pass();
  EXPECT_EQ(s_destroyed, 2);
}

// Exits with 0 when `left` holds after quitting.
template <class Check>
void QuitAndExit(Check left) {
  host::Broadcast<Notification::kAppWillQuit>();
  _exit(left() ? 0 : 1);
}

TEST(LifeCycleDeathTest, NoPrivateContextIsMadeAfterQuitting) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ASSERT_NE(TZGetPrivateContext(), nullptr);
        QuitAndExit([] { return !TZGetPrivateContext() && !TZPeekPrivateContext(); });
      },
      testing::ExitedWithCode(0), "");
}

TEST(LifeCycleDeathTest, QuittingEmptiesTheScriptStore) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CScriptStore().storeScript(CQSText(u"1 + 1"), u"Exec", u"Console", ScriptType::kConsole);
        ASSERT_EQ(CScriptStore().records().size(), 1u);
        QuitAndExit([] { return CScriptStore().records().empty(); });
      },
      testing::ExitedWithCode(0), "");
}

// A host may load the plug-in again: its new start reads the persistent globals afresh.
TEST(LifeCycleDeathTest, QuittingForgetsThePersistentGlobalsThatItRead) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const auto file = host::UserFolder() / "JavaScripts/glob.js";
        WriteFile(file, "read at start");
        ASSERT_EQ(LoadedGlobals().pair.lines, "read at start");
        QuitAndExit([&] {
          WriteFile(file, "read after");
          return LoadedGlobals().pair.lines == "read after";
        });
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
