// Starts the real host, with the plug-in linked in, around the native tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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
  // The standard error as it is now: a test may have taken it for itself when time runs out.
  Watchdog()
      : errors_(dup(STDERR_FILENO)), watch_([this](const std::stop_token& stop) { Watch(stop); }) {}

 private:
  // Far beyond the slowest test, even under the sanitizers.
  static constexpr std::chrono::seconds kLimit{120};

  void OnTestStart(const testing::TestInfo& test) override {
    const std::scoped_lock lock(mutex_);
    name_ = std::string(test.test_suite_name()) + '.' + test.name();
    deadline_ = std::chrono::steady_clock::now() + kLimit;
    changed_.notify_all();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    const std::scoped_lock lock(mutex_);
    deadline_.reset();
    changed_.notify_all();
  }

  void Watch(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      if (!deadline_) {
        changed_.wait(lock, stop, [&] { return deadline_.has_value(); });
        continue;
      }
      const auto deadline = *deadline_;
      changed_.wait_until(lock, stop, deadline, [&] { return deadline_ != deadline; });
      if (deadline_ == deadline && std::chrono::steady_clock::now() >= deadline) {
        dprintf(errors_,
                "%s has not ended in %lld seconds: it waits on something that will "
                "not come.\n",
                name_.c_str(), static_cast<long long>(kLimit.count()));
        std::_Exit(EXIT_FAILURE);
      }
    }
  }

  const int errors_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::string name_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  std::jthread watch_;  // Last, so that it stops before what it reads goes.
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new HostEnvironment);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
  testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
  return RUN_ALL_TESTS();
}
