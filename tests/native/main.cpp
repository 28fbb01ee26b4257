// Starts the real host, with the plug-in linked in, around the native tests.
#include <gtest/gtest.h>

#include <optional>

#include "native/running_host.h"

namespace {

class HostEnvironment : public testing::Environment {
  void SetUp() override { host_.emplace(); }
  void TearDown() override { host_.reset(); }

  std::optional<RunningHost> host_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new HostEnvironment);
  return RUN_ALL_TESTS();
}
