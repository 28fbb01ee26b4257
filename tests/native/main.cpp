// Starts the real host, with the plug-in linked in, around the native tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/local_strings.h"
#include "foundation/unix/language.h"
#include "native/running_host.h"
#include "runtime/script.h"
#include "viewer/alerts.h"
#include "viewer/answers.h"
#include "viewer/window.h"

namespace {

std::optional<RunningHost> s_host;

class HostEnvironment : public testing::Environment {
  void SetUp() override { s_host.emplace(); }
  void TearDown() override { s_host.reset(); }
};

// Tests may share a process, as when the program runs without ctest: each then starts from the
// state in which the viewer starts, whatever the tests before it left.
class FreshStart : public testing::EmptyTestEventListener {
 public:
  FreshStart() : zone_(Variable("TZ")), language_(Variable("QORV_LANG")) {}

 private:
  static std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  void OnTestStart(const testing::TestInfo&) override {
    if (!s_host) return;
    host::CloseAllWindows();
    while (host::TakeAnswer()) {
    }
    s_host->Refresh();
    host::SetAlertPresenter(host::PresentAlertOnStandardError);
    host::ForgetAddedLocalStrings();
    TZSetExecScriptFlag(true);
    Restore("TZ", zone_);
    tzset();
    // The language comes from the preferences and the environment.
    Restore("QORV_LANG", language_);
    mdCommonInit();
  }

  std::optional<std::string> zone_;
  std::optional<std::string> language_;
};

// A test that waits on what will never come, such as a window's answer with no one at the display,
// ends the run with its name, rather than holding it up for ever.
class Watchdog : public testing::EmptyTestEventListener {
 public:
  Watchdog() {
    // The standard error as it is now: a test may have taken it for itself when time runs out.
    s_errors = dup(STDERR_FILENO);
    struct sigaction action {};
    action.sa_handler = TimeIsUp;
    sigaction(SIGALRM, &action, nullptr);
  }

 private:
  // Far beyond the slowest test, even under the sanitizers.
  static constexpr unsigned kLimitSeconds = 120;

  void OnTestStart(const testing::TestInfo& test) override {
    s_message = std::string(test.test_suite_name()) + '.' + test.name() + " has not ended in " +
                std::to_string(kLimitSeconds) +
                " seconds: it waits on something that will not come.\n";
    alarm(kLimitSeconds);
  }
  void OnTestEnd(const testing::TestInfo&) override { alarm(0); }

  static void TimeIsUp(int) {
    // Only what a signal handler may call.
    [[maybe_unused]] const ssize_t written = write(s_errors, s_message.data(), s_message.size());
    _exit(EXIT_FAILURE);
  }

  static inline std::string s_message;
  static inline int s_errors = STDERR_FILENO;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new HostEnvironment);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
  testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
  return RUN_ALL_TESTS();
}
