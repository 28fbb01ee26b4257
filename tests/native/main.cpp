// Starts the real host, with the plug-in linked in, around the native tests.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "cli/own_tables.h"
#include "core/folders.h"
#include "core/plugins.h"
#include "support/files.h"

namespace {

class RunningHost : public testing::Environment {
  void SetUp() override {
    host::SetFolders(BuildDir() / "share/tezra", userFolder_.path());
    host::OfferOwnTables();
    host::LoadPlugin(BuildDir() / "lib/tezra/libTezra.so", PluginMain, dlopen(nullptr, RTLD_LAZY));
    host::StartPlugins();
  }

  void TearDown() override { host::UnloadPlugins(); }

  TempFolder userFolder_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new RunningHost);
  return RUN_ALL_TESTS();
}
