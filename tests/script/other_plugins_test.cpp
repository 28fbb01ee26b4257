// Other plug-ins extend the object model through the exported table.
#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <sstream>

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

// What the guide's list of null handles says of each selector that it names; a name that ends in
// "..." stands for every selector that begins so. The outcomes are written as the probe writes
// them.
std::vector<std::pair<std::string, std::string>> NullHandleClaims(const std::string& guide) {
  const size_t start = guide.find("### Null handles");
  const std::string section = guide.substr(start, guide.find("\n### ", start + 1) - start);
  const std::pair<std::string, std::string> kWords[] = {
      {"answer null", "null"},
      {"answers null", "null"},
      {"answer 0", "0"},
      {"answer 1", "1"},
      {"do nothing", "returns"},
      {"`kUndefined`", "4"},
      {"private context", "non-null"},
      {"makes a context", "non-null"},
      {"`kErrorBadParameter`", "raises 0x40000003"},
      {"`kErrorGeneral`", "raises 0x40000001"}};
  std::vector<std::pair<std::string, std::string>> claims;
  for (size_t at = section.find("\n- "); at != section.npos; at = section.find("\n- ", at + 1)) {
    const size_t end = section.find("\n- ", at + 1);
    const std::string bullets =
        section.substr(at + 3, (end == section.npos ? section.find("\n\n", at) : end) - at - 3);
    std::istringstream clauses(bullets);
    for (std::string clause; std::getline(clauses, clause, ';');) {
      std::string outcome;
      for (const auto& [words, written] : kWords) {
        if (clause.find(words) != clause.npos) outcome = written;
      }
      EXPECT_FALSE(outcome.empty()) << "no outcome in: " << clause;
      const std::regex name("`(TZ[A-Za-z0-9]+(\\.\\.\\.)?)`");
      for (std::sregex_iterator it(clause.begin(), clause.end(), name), last; it != last; ++it) {
        claims.emplace_back((*it)[1], outcome);
      }
    }
  }
  return claims;
}

// Every selector that takes a pointer does with none what the guide says, or crashes unnamed.
TEST_F(OtherPlugins, SelectorsGivenNullHandlesDoWhatTheHostingGuideSays) {
  WriteFile(Path("home/plugins/null_probe.so"), ReadFile(BuildDir() / "tests/null_probe.so"));
  const ProcessResult run = Run({Document(), "-e", "this.probeNullHandles()"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::map<std::string, std::string> outcomes;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (const size_t blank = line.find(' '); blank != line.npos) {
      outcomes[line.substr(0, blank)] = line.substr(blank + 1);
    }
  }
  ASSERT_GT(outcomes.size(), 150u);

  std::map<std::string, std::string> said;
  for (const auto& [name, outcome] : NullHandleClaims(ReadFile(SourceDir() / "docs/hosting.md"))) {
    const bool family = name.ends_with("...");
    const std::string stem = family ? name.substr(0, name.size() - 3) : name;
    bool found = false;
    for (const auto& [selector, actual] : outcomes) {
      if (family ? selector.starts_with(stem) : selector == stem) {
        said[selector] = outcome;
        found = true;
      }
    }
    EXPECT_TRUE(found) << name << " takes no pointer, or is no selector";
  }
  for (const auto& [selector, actual] : outcomes) {
    const auto claim = said.find(selector);
    EXPECT_EQ(claim == said.end() ? "crashes" : claim->second, actual) << selector;
  }
}

}  // namespace
