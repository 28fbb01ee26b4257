// Starts the real host, with the plug-in linked in, around the native tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "foundation/unix/language.h"
#include "native/running_host.h"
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
    Restore("TZ", zone_);
    tzset();
    // The language comes from the preferences and the environment.
    Restore("QORV_LANG", language_);
    mdCommonInit();
  }

  std::optional<std::string> zone_;
  std::optional<std::string> language_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new HostEnvironment);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
  return RUN_ALL_TESTS();
}
