// Another plug-in extends the object model through the exported table.
#include "support/script_test.h"

namespace {

using OtherPlugins = ScriptTest;

TEST_F(OtherPlugins, AddAClassAndAMember) {
  WriteFile(Path("home/plugins/counter.so"), ReadFile(BuildDir() / "tests/counter.so"));
  const std::vector<Row> rows = {
      {"var a = new Counter(5), b = new Counter({nStart: 1}); [a.next(), a.next(), b.next()]",
       "5,6,1"},
      {"a instanceof Counter", "true"},
      {"new Counter()", Throws("MissingArgError", "nStart")},
      {"this.measure('Menü')", "4"},
      {"measure({toString() { throw new RangeError('mine') }})", Throws("RangeError", "mine")},
  };
  Expect(rows);
  ExpectInDocument(rows);
}

}  // namespace
