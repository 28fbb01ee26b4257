// The built library meets hosts that lack something.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include "cli/own_tables.h"
#include "core/error.h"
#include "core/plugins.h"
#include "core/tables.h"
#include "support/files.h"
#include "tezra/owned.h"

namespace {

using testing::EndsWith;

// Why the handshake or the import step fails on a host without that table; empty when neither does.
std::string Refusal(const char* withoutTable, uint32_t version = kHandshakeVersion) {
  const auto path = BuildDir() / "lib/tezra/libTezra.so";
  void* library = dlopen(path.c_str(), RTLD_LAZY);
  const auto main = reinterpret_cast<PluginMainProc>(dlsym(library, "PluginMain"));

  // The plug-in that the other tests use is set aside, and the new one is never initialised.
  const ScopedValue others(host::LoadedPlugins(), {});
  const OnExit restore(host::OfferOwnTables);
  host::WithdrawTable(withoutTable);
  const auto error = host::Try([&] {
    PIHandshakeData& callbacks = host::LoadPlugin(path, main, library, version)->callbacks;
    callbacks.exportHFTs = callbacks.init = nullptr;
    host::StartPlugins();
  });
  return error ? error->message : "";
}

TEST(Handshake, OlderHostIsRefusedAndNewerOneAccepted) {
  EXPECT_THAT(Refusal("", 0x10000),
              EndsWith("libTezra.so: cannot load the plug-in: wrong handshake version"));
  EXPECT_EQ(Refusal("", 0x30000), "");
}

TEST(Handshake, MissingRequiredTableIsNamed) {
  for (const std::string table : {"HostUtility", "HostTagBrowsing", "HostSuites", "HostAuxiliary",
                                  "HostShell", "HostPlatformInner"}) {
    EXPECT_THAT(Refusal(table.c_str()), EndsWith("it needs the table " + table));
  }
}

TEST(Handshake, OptionalTableMayBeMissing) { EXPECT_EQ(Refusal("HostXmp"), ""); }

}  // namespace
