// What the plug-in leaves once the viewer quits. Quitting cannot be undone, so each test quits in
// a process of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/str_class.h"
#include "plugin/scripts/script_store.h"
#include "runtime/context.h"
#include "viewer/notifications.h"

namespace {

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

}  // namespace
