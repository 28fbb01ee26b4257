// The exported table as another plug-in meets it.
#include <gmock/gmock.h>

#include <vector>

#include "core/error.h"
#include "native/own_process.h"
#include "runtime/errors.h"
#include "tezra/host/kernel.h"
#include "tezra/host/utility.h"
#include "tezra/tzhft.h"

namespace {

const TZHFTTable* Request(uint32_t version) {
  return static_cast<const TZHFTTable*>(
      HostKernel_GetTable(HostKernel_AtomFromString(kTZHFTName), version));
}

TEST(ExportedTable, OneTableServesEveryVersionUpToItsOwn) {
  EXPECT_EQ(Request(kTZHFTVersion + 1), nullptr);
  ASSERT_NE(Request(kTZHFTVersion), nullptr);
  EXPECT_EQ(Request(0), Request(kTZHFTVersion));
}

// Counts the tables that the plug-in has the host make.
class TablesMade {
 public:
  TablesMade() : table_(*gHostUtilityHFT) {
    s_saved = gHostUtilityHFT;
    s_made = 0;
    table_.NewTable = [](HFTServer server, const HFTDescriptor* descriptor) {
      ++s_made;
      return s_saved->NewTable(server, descriptor);
    };
    gHostUtilityHFT = &table_;
  }
  ~TablesMade() { gHostUtilityHFT = s_saved; }
  TablesMade(const TablesMade&) = delete;
  TablesMade& operator=(const TablesMade&) = delete;

  static inline int s_made = 0;

 private:
  static inline const HostUtilityTable* s_saved = nullptr;
  HostUtilityTable table_;
};

// Before any other request in the process, a refused one makes nothing, and the first that is
// served makes the table that every later one gets.
TEST(ExportedTable, IsMadeOnceByTheFirstRequestThatItServes) {
  if (RanInOwnProcess()) return;
  const TablesMade made;
  EXPECT_EQ(Request(kTZHFTVersion + 1), nullptr);
  EXPECT_EQ(TablesMade::s_made, 0);
  const TZHFTTable* table = Request(1);
  EXPECT_NE(table, nullptr);
  EXPECT_EQ(Request(kTZHFTVersion), table);
  EXPECT_EQ(TablesMade::s_made, 1);
}

TEST(ExportedTable, EverySelectorButTheFirstIsFilled) {
  const TZHFTTable& tz = *Request(kTZHFTVersion);
  std::vector<int> empty;
#define SELECTOR(number, Result, Name, Parameters) \
  if (!tz.Name) empty.push_back(number)
#define NOT_IMPLEMENTED(number) \
  if (!tz.TZNotImplemented##number) empty.push_back(number)
#include "tezra/tzhft.def"
#undef SELECTOR
#undef NOT_IMPLEMENTED
  EXPECT_THAT(empty, testing::IsEmpty());
  EXPECT_EQ(tz.unused, nullptr);
}

TEST(ExportedTable, FailuresArriveAsHostErrorsInTheCallersFrame) {
  const TZHFTTable& tz = *Request(kTZHFTVersion);
  // The code that the host's own frame catches; any other exception escapes and fails the test.
  const auto raisedBy = [](auto work) {
    try {
      const host::ErrorFrame frame;
      work();
      return kNoError;
    } catch (const host::Error& error) {
      return error.code;
    }
  };
  const auto announceTo = [&](const char* className, TZClientObjectProc client) {
    const TZContext context = tz.TZGetPrivateContext();
    tz.TZRegisterClientTZObject(client, className);
    return raisedBy(
        [&] { tz.TZClientAddTZObject(context, tz.TZContextGetGlobalObject(context), className); });
  };

  EXPECT_EQ(raisedBy([&] { tz.TZNotImplemented74(0); }), kErrorNotImplemented);
  EXPECT_EQ(announceTo("A", [](TZContext, TZObject) { throw ScriptError::Range(); }),
            kErrorGeneral);
  EXPECT_EQ(announceTo("B", [](TZContext, TZObject) { throw std::bad_alloc(); }), kErrorNoMemory);
  EXPECT_EQ(announceTo("C", [](TZContext, TZObject) { HostKernel_RaiseError(kErrorLibrary); }),
            kErrorLibrary);
}

}  // namespace
