// Other plug-ins extend the object model through the exported table.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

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

// The text of the first fenced block of that language that holds `needle`.
std::string FencedBlock(const std::string& text, const std::string& language,
                        const std::string& needle) {
  const std::string fence = "```" + language + '\n';
  for (size_t start = text.find(fence); start != text.npos; start = text.find(fence, start + 1)) {
    const size_t body = start + fence.size();
    const std::string block = text.substr(body, text.find("\n```", body) + 1 - body);
    if (block.find(needle) != block.npos) return block;
  }
  return "";
}

// The plug-in of the hosting guide, built with the guide's own command, as someone outside this
// tree would build it.
TEST_F(OtherPlugins, APlugInMadeFromTheHostingGuideAlone) {
  const std::string guide = ReadFile(SourceDir() / "docs/hosting.md");
  const std::string source = FencedBlock(guide, "cpp", "PluginMain(");
  const std::string command = FencedBlock(guide, "sh", "g++ ");
  ASSERT_FALSE(source.empty());
  ASSERT_THAT(command, HasSubstr("-o tally.so tally.cpp"));
  WriteFile(Path("outside/tally.cpp"), source);
  std::filesystem::create_directory_symlink(SourceDir() / "include", Path("outside/include"));
  const ProcessResult built =
      RunProgram({"sh", "-c", "cd '" + Path("outside") + "' && " + command});
  ASSERT_EQ(built.status, 0) << built.err;
  const std::string exported =
      RunProgram({"nm", "-D", "--defined-only", Path("outside/tally.so")}).out;
  EXPECT_THAT(exported, HasSubstr(" T PluginMain\n"));
  EXPECT_THAT(exported, Not(HasSubstr("Refuse")));
  WriteFile(Path("home/plugins/tally.so"), ReadFile(Path("outside/tally.so")));

  const ProcessResult works =
      Expect({{"var t = new Tally(); [t.add(2), t.add({nValue: 3})]", "2,5"},
              {"new Tally().add()", Throws("MissingArgError", "nValue")},
              {"this.shout('hi')", "HI!"}});
  EXPECT_THAT(works.err, Not(HasSubstr("Tezra:")));

  // A plug-in loaded before it makes the script context in its import step. The viewer's own
  // members still come, and the late plug-in is named.
  WriteFile(Path("home/plugins/early.so"), ReadFile(BuildDir() / "tests/early_context.so"));
  const ProcessResult late = Expect({{"typeof Tally", "undefined"},
                                     {"this.shout('hi')", "HI!"},
                                     {"typeof app.newFDF", "function"}});
  EXPECT_THAT(late.err, Not(HasSubstr("libTezra.so")));
  EXPECT_THAT(late.err, HasSubstr("Tezra: tally.so registered its context procedures after the "
                                  "script context was made; its classes are missing from that "
                                  "context\n"));
}

}  // namespace
