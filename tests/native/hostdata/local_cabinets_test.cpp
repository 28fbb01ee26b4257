// Named cabinets kept as files in the user's preferences folder.
#include "hostdata/cabinet/local_cabinets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/folders.h"
#include "foundation/host_error.h"
#include "tezra/host/data.h"
#include "viewer/idle.h"

namespace {

namespace fs = std::filesystem;

class LocalCabinets : public testing::Test {
 protected:
  LocalCabinets() { QSCabUtilsAcquire(); }
  ~LocalCabinets() override {
    // The release must come before the folder is removed: it saves what is still held, and so
    // could put a file back into a folder already cleared for the next test.
    QSCabUtilsRelease();
    fs::remove_all(Folder());
  }

  static fs::path Folder() {
    return host::SpecialFolder(QVSpecialCategory::kUser, QVSpecialFolder::kPreferences) / "prefs";
  }
  static std::string FileText(const std::string& name) {
    // A file that cannot be opened reads as an empty string, so a missing file fails a comparison
    // with expected text instead of stopping the test.
    std::ifstream file(Folder() / name);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  // Idle procs fall due by the time passed in, so a moment an hour ahead runs the delayed release
  // without any waiting.
  static void Idle() { host::RunDueIdleProcs(host::IdleClock::now() + std::chrono::hours(1)); }
};

TEST_F(LocalCabinets, SharedUntilTheLastHolderAndTheNextIdleTime) {
  const QSCabinet cabinet = QSCabAcquireLocal("prefs", "a b");
  // Two acquires hold one cabinet, so two releases are needed. Even the second writes nothing by
  // itself; the file appears once idle time has run. The space in the name becomes an underscore
  // and its code in four hex digits, 0020.
  EXPECT_EQ(QSCabAcquireLocal("prefs", "a b"), cabinet);
  HostData_CabinetPutInteger(cabinet, "n", 7);
  QSCabReleaseLocal(cabinet);
  QSCabReleaseLocal(cabinet);
  EXPECT_FALSE(fs::exists(Folder() / "a_0020b"));
  Idle();
  EXPECT_EQ(FileText("a_0020b"), "n=7\n");

  // A longer cabinet before leaves nothing of itself behind.
  const QSCabinet again = QSCabAcquireLocal("prefs", "a b");
  EXPECT_EQ(HostData_CabinetGetInteger(again, "n", 0), 7);
  HostData_CabinetRemove(again, "n");
  HostData_CabinetPutBool(again, "b", true);
  // With the idle release cancelled first, the release writes at once, which is why the file is
  // read here with no call to Idle.
  QSCabCancelIdleReleaseLocal(again);
  QSCabReleaseLocal(again);
  EXPECT_EQ(FileText("a_0020b"), "b=true\n");

  const QSCabinet emptied = QSCabAcquireLocal("prefs", "a b");
  HostData_ClearCabinet(emptied);
  QSCabCancelIdleReleaseLocal(emptied);
  // Saving a cabinet with no entries deletes its file rather than leaving an empty one.
  QSCabReleaseLocal(emptied);
  EXPECT_FALSE(fs::exists(Folder() / "a_0020b"));
}

TEST_F(LocalCabinets, DiscardingAndPrivateCopiesWriteNothing) {
  const QSCabinet cabinet = QSCabAcquireLocal("prefs", "");
  HostData_CabinetPutInteger(cabinet, "n", 1);
  QSCabCancelIdleReleaseLocal(cabinet);
  QSCabDiscardLocal(cabinet);
  EXPECT_FALSE(fs::exists(Folder() / "_sSs_"));

  const QSCabinet saved = QSCabAcquireLocal("prefs", "");
  HostData_CabinetPutInteger(saved, "n", 2);
  QSCabSaveLocal(saved);
  EXPECT_EQ(FileText("_sSs_"), "n=2\n");
  // Saving what the file holds already does not write it again.
  const fs::file_time_type old = fs::last_write_time(Folder() / "_sSs_") - std::chrono::hours(1);
  // Set back by an hour, the time would visibly change if the file were written again, however
  // coarse the file system's clock is.
  fs::last_write_time(Folder() / "_sSs_", old);
  QSCabSaveLocal(saved);
  EXPECT_EQ(fs::last_write_time(Folder() / "_sSs_"), old);

  // Each temporary acquire gives a copy of its own that starts from the saved contents. The 3 put
  // into one of them is dropped at its release, and the file keeps its 2.
  const QSCabinet first = QSCabAcquireLocalTemp("prefs", "");
  const QSCabinet second = QSCabAcquireLocalTemp("prefs", "");
  EXPECT_NE(first, second);
  EXPECT_EQ(HostData_CabinetGetInteger(first, "n", 0), 2);
  HostData_CabinetPutInteger(first, "n", 3);
  QSCabReleaseLocalTemp(first);
  QSCabReleaseLocalTemp(second);
  EXPECT_EQ(FileText("_sSs_"), "n=2\n");
  // The last user's release saves and lets go of what is still held; idle releases are forgotten.
}

TEST_F(LocalCabinets, AFileThatCannotBeWrittenIsAnError) {
  fs::create_directories(Folder().parent_path());
  // A plain file stands where the folder belongs, so no file can be made inside it. The parent
  // folders have to exist first, since opening a stream creates none.
  std::ofstream(Folder()) << "not a folder";
  const QSCabinet cabinet = QSCabAcquireLocal("prefs", "x");
  HostData_CabinetPutInteger(cabinet, "n", 1);
  EXPECT_EQ(CatchHostError([&] { QSCabSaveLocal(cabinet); }), kErrorGeneral);
  // The idle release would try again, in vain, and so would the last user's release.
  QSCabDiscardLocal(cabinet);
  Idle();
  EXPECT_TRUE(fs::is_regular_file(Folder()));
  fs::remove(Folder());
}

}  // namespace
