// FDF objects: forms data files that privileged scripts make, open, change and save.
#include <gmock/gmock.h>

#include <regex>

#include "support/files.h"
#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

using Fdf = ScriptTest;

// The rows build on one another. `f` survives the refused values and the refused saves, but the
// save that succeeds closes it: deleteOption then reads 0 and another save throws DeadObjectError,
// while close still answers true. Fractions are cut off, so 2.9 is kept as 2.
TEST_F(Fdf, NewFileSavesAndOpensAgain) {
  const std::string saved = Path("data.fdf");
  Expect({
      {"var f = app.newFDF(); [String(f), f.deleteOption]", "[object: FDF],0"},
      {"f.deleteOption = 2.9; f.deleteOption", "2"},
      {"f.deleteOption = 4", Throws("TypeError")},
      {"f.deleteOption = -1", Throws("TypeError")},
      {"f.deleteOption = '1'", Throws("TypeError")},
      {"f.save('')", Throws("InvalidArgsError")},
      {"f.save('" + Path("data.txt") + "')", Throws("NotAllowedError")},
      {"f.save('/etc/data.fdf')", Throws("NotAllowedError")},
      // A refused save leaves the document open.
      {"[f.deleteOption, f.save('" + saved + "'), f.deleteOption]", "2,true,0"},
      {"f.save('" + saved + "')", Throws("DeadObjectError")},
      {"[f.close(), String(f)]", "true,[object: FDF]"},
      {"var g = app.openFDF('" + saved + "'); g.deleteOption", "2"},
      {"g.deleteOption = 0; [g.deleteOption, g.close(), g.deleteOption]", "0,true,0"},
  });
  // `g` was set to 0 and closed without a save, so the file must still hold the 2.
  const std::string bytes = ReadFile(saved);
  EXPECT_THAT(bytes, StartsWith("%FDF-1.2"));
  EXPECT_THAT(bytes, HasSubstr("/Ff 2"));
  EXPECT_THAT(bytes, HasSubstr("/M (D:"));
  EXPECT_THAT(bytes, HasSubstr("startxref"));
}

// Files written in the same second are told apart by their identifiers.
TEST_F(Fdf, EachFileHasAnIdentifierOfItsOwn) {
  // Both saves stand in one script, to bring them as close together in time as can be.
  std::string script;
  for (const char* name : {"a.fdf", "b.fdf"}) {
    script += "app.newFDF().save('" + Path(name) + "');";
  }
  Expect({{script + "'saved'", "saved"}});
  // Captures the two hexadecimal strings of the identifier; the first ones are compared.
  const std::regex id(R"(/ID \[ *<([0-9a-fA-F]+)> *<([0-9a-fA-F]+)> *\])");
  std::smatch a, b;
  // The matches point into these strings, which therefore need names and must live as long as `a`
  // and `b`.
  const std::string first = ReadFile(Path("a.fdf")), second = ReadFile(Path("b.fdf"));
  ASSERT_TRUE(std::regex_search(first, a, id));
  ASSERT_TRUE(std::regex_search(second, b, id));
  EXPECT_NE(a[1], b[1]);
}

TEST_F(Fdf, OpensFilesWithoutCrossReferencesAndRefusesOthers) {
  // There is a trailer but neither a cross-reference table nor a startxref, so object 1 has to be
  // found without them.
  WriteFile(Path("bare.fdf"),
            "%FDF-1.2\n1 0 obj\n<< /FDF << /F (form.pdf) >> /Ff 3 >>\nendobj\n"
            "trailer\n<< /Root 1 0 R >>\n%%EOF\n");
  // A sound PDF, so its refusal below is about the kind of file; none.fdf is never written and
  // stands for a missing one.
  PdfBuilder(1).Write(Path("form.pdf"));
  Expect({
      {"var f = app.openFDF('" + Path("bare.fdf") + "'); f.deleteOption", "3"},
      {"f.save('" + Path("again.fdf") + "')", "true"},
      {"app.openFDF('" + Path("again.fdf") + "').deleteOption", "3"},
      {"app.openFDF('" + Path("form.pdf") + "')", Throws("RaiseError")},
      {"app.openFDF('" + Path("none.fdf") + "')", Throws("RaiseError")},
  });
  // The file again.fdf exists by now, so this refusal is about the script's rights: a missing file
  // gives RaiseError.
  ExpectInDocument({{"app.newFDF()", Throws("NotAllowedError")},
                    {"app.openFDF('" + Path("again.fdf") + "')", Throws("NotAllowedError")}});
}

}  // namespace
