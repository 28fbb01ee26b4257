// Runs a test that starts what no process can undo in a child process of its own.
#include "native/own_process.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gtk/gui.h"
#include "support/process.h"

bool RanInOwnProcess() {
  const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
  // The child is given one test and a repeat count of 1, so it passes here, answers false and
  // starts no further child. A single test that is repeated still needs children, since its first
  // round would leave its state to the second.
  if (tests.test_to_run_count() == 1 && GTEST_FLAG_GET(repeat) == 1) return false;
  const testing::TestInfo& test = *tests.current_test_info();
  const std::string name = std::string(test.test_suite_name()) + '.' + test.name();
  const ProcessResult child = RunProgram({std::filesystem::read_symlink("/proc/self/exe"),
                                          "--gtest_filter=" + name, "--gtest_repeat=1"});
  // The child's output is captured, so it is passed on here; otherwise the parent's log would name
  // the failed test but not the expectation that failed.
  EXPECT_EQ(child.status, 0) << name << " failed in a process of its own:\n"
                             << child.out << child.err;
  return true;
}

bool StartGuiInOwnProcess() {
  if (RanInOwnProcess()) return false;
  host::StartGui();
  g_log_set_always_fatal(G_LOG_LEVEL_CRITICAL);
  return true;
}
