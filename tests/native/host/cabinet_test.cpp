// Cabinets, as a plug-in uses them and as text.
#include "foundation/cabinet.h"

#include <gmock/gmock.h>

#include "core/cabinet_format.h"
#include "core/error.h"

namespace {

using testing::ElementsAre;

// Builds cabinets from their text form or from entry lists, changes them through the plug-in
// calls, and compares the outcome as values or as formatted text. Parse is the shared way in; the
// name "test" that it passes turns up in front of the line number in error messages.
host::Cabinet Parse(std::string_view lines) { return host::ParseCabinet(lines, "test"); }

TEST(Cabinet, EnumeratesInInsertionOrderWhileItChanges) {
  host::Cabinet cabinet = Parse("9=1\n10=1\ngone=1\n1=1\n");
  // Overwriting a value keeps its place, so "9" is still visited first.
  HostData_CabinetPutBool(&cabinet, "9", true);
  std::vector<std::string> seen;
  // Each visit removes entries, its own among them, and adds one. The removed "gone" and the added
  // "new" are not visited, and key must stay readable after its entry has been removed.
  const auto visit = [](QSCabinet owner, const char* key, CabinetValueType, void* list) {
    HostData_CabinetRemove(owner, "gone");
    HostData_CabinetRemove(owner, key);
    HostData_CabinetPutNull(owner, "new");
    static_cast<std::vector<std::string>*>(list)->push_back(key);
    return true;
  };
  HostData_EnumCabinet(&cabinet, visit, &seen);
  EXPECT_THAT(seen, ElementsAre("9", "10", "1"));
}

TEST(Cabinet, ReadsOnlyTheStoredTypeAndCopiesDeeply) {
  const QSCabinetEntry entries[] = {{"count", 3}, {"name", "Zoë"}};
  const OwnedCabinet original(HostData_CabinetFromEntryList(entries, std::size(entries)));
  QSCabinet cabinet = original.get();
  EXPECT_EQ(HostData_CabinetGetInteger(cabinet, "count", 0), 3);
  // The stored integer 3 is not converted to a double, so the default 0.5 comes back.
  EXPECT_EQ(HostData_CabinetGetDouble(cabinet, "count", 0.5), 0.5);
  EXPECT_EQ(host::Utf8Of(HostData_CabinetGetText(cabinet, "name")), "Zoë");
  HostData_CabinetPutPointer(cabinet, "source", "A", &cabinet);
  EXPECT_EQ(HostData_CabinetGetPointer(cabinet, "source", "A"), &cabinet);
  EXPECT_EQ(HostData_CabinetGetPointer(cabinet, "source", "B"), nullptr);

  QSCabinet nested = HostData_NewCabinet();
  HostData_CabinetPutCabinet(cabinet, "nested", nested);
  HostData_CabinetPutCabinet(cabinet, "nested", nested);  // Putting it back must not free it.
  const OwnedCabinet copy = CQS::CopyCabinet(cabinet);
  EXPECT_TRUE(HostData_CabinetsEqual(cabinet, copy.get()));
  // The test changes the nested cabinet through its own pointer. Had the copy shared it, the two
  // would still be equal.
  HostData_CabinetPutNull(nested, "more");
  EXPECT_FALSE(HostData_CabinetsEqual(cabinet, copy.get()));

  EXPECT_THROW(CQS::CopyCabinet(nullptr), CQS::InternalException);
}

TEST(Cabinet, Merges) {
  using enum CabinetMerge;
  // kRefresh updates only keys that the target has, unless the target is empty, when it takes them
  // all. kDropMistyped removes b because true is not an integer as in the source, and leaves a at
  // 0.
  const std::tuple<CabinetMerge, const char*, const char*> cases[] = {
      {kAddMissing, "a=0\nx=0\n", "a=0\nx=0\nb=2\n"},
      {kReplace, "a=0\nx=0\n", "a=1\nx=0\nb=2\n"},
      {kRefresh, "a=0\nx=0\n", "a=1\nx=0\n"},
      {kRefresh, "", "a=1\nb=2\n"},
      {kDropMistyped, "a=0\nb=true\nx=0\n", "a=0\nx=0\n"}};
  host::Cabinet source = Parse("a=1\nb=2\n");
  for (const auto& [mode, before, after] : cases) {
    host::Cabinet target = Parse(before);
    HostData_MergeCabinet(&target, &source, mode);
    EXPECT_EQ(host::FormatCabinet(target), after);
  }
}

TEST(CabinetFormat, KeepsEveryKindOfValue) {
  // A plain slash separates levels, while \2F is a slash inside a name, so the second line reaches
  // "a/b=#" within s.
  const std::string lines = R"(s/z=-5
s/a\2Fb\3D\23/c="é \"=\\ \r\n\00"
s/empty={}
n=null
u=unsigned 4294967295
d=double 0.1
a=atom "Name"
none=atom null
b=string "\01"
)";
  const host::Cabinet cabinet = Parse(lines);
  EXPECT_NE(cabinet.FindCabinet("s")->FindCabinet("a/b=#"), nullptr);
  EXPECT_EQ(host::FormatCabinet(cabinet), lines);
}

TEST(CabinetFormat, NamesTheLineThatIsMalformed) {
  const std::string tooDeep = std::string(100000, '/') + "=1";
  // 2147483648 is one more than a 32-bit signed integer holds.
  for (const std::string line : {"a", "a=", "a=\"", "a=\"x\\\"", "a=2147483648", "a=1x", "a\\z=1",
                                 "a=double x", tooDeep.c_str()}) {
    // The comment and the blank line count too, so the bad line is the third.
    const auto error = host::Try([&] { Parse("# note\r\n\n" + line); });
    ASSERT_TRUE(error) << line;
    EXPECT_THAT(error->message, testing::StartsWith("test:3: "));
  }
}

}  // namespace
