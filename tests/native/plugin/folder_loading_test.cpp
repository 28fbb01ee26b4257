// The application's JavaScript folder and its byte-code cache.
#include <glib.h>
#include <gmock/gmock.h>

#include "core/folders.h"
#include "core/preferences.h"
#include "foundation/memory.h"
#include "plugin/scripts/evaluation.h"
#include "plugin/scripts/folder_scripts.h"
#include "plugin/scripts/script_files.h"
#include "plugin/scripts/script_store.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/members.h"
#include "runtime/script.h"
#include "runtime/typed_values.h"
#include "support/files.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

class FolderLoading : public testing::Test {
 protected:
  using Context = Owned<TZContext, TZContextDestroy>;

  // The contexts find the scripts through these folders, so they are set before a test adds or
  // loads any. `context_` exists by then, but it was created without asking for scripts.
  FolderLoading() {
    host::SetFolders(folder_ / "app", folder_ / "user");
    host::OverridePreference("JSPrefs/ConsoleOpen=true");
  }

  std::string PathOf(const std::string& owner, const std::string& name) const {
    return folder_ / (owner + "/JavaScripts/" + name);
  }

  // A script that prints who it is, unless it is given another text.
  void Add(const std::string& owner, const std::string& name, const std::string& text = {}) const {
    // The text ends in a comment without a line end. If scripts were joined without one, the
    // comment would swallow the start of the next script and its name would be missing from the
    // output.
    WriteFile(PathOf(owner, name),
              text.empty() ? "(console.println('" + owner + ':' + name + "')) // End." : text);
  }

  // What the work prints on either stream, with blanks for line ends.
  static std::string Printed(const std::function<void()>& work) {
    // The error stream is put before the standard one, whatever the order in time. A script that
    // prints "a" and then throws therefore shows its error first and "a" after it.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    work();
    std::string text = testing::internal::GetCapturedStderr();
    text += testing::internal::GetCapturedStdout();
    std::ranges::replace(text, '\n', ' ');
    return text;
  }

  static std::string Load() {
    return Printed([] {
      // Each load gets a context of its own, so no variable or function of an earlier load can
      // stand in for a script that did not run.
      const Context context(
          QTZCreateTZContext(nullptr, {.standardObjects = true, .loadScripts = true}));
      TZLoadScripts(context.get(), nullptr, nullptr);
    });
  }

  TempFolder folder_;
  Context context_{QTZCreateTZContext(nullptr, {.standardObjects = true})};
};

TEST_F(FolderLoading, EachScriptRunsOnceInOrderFromItsFileOrFromTheCache) {
  // Added out of order on purpose. The configuration script and both glob.js files run first, then
  // the application's scripts by name, then the user's. The debugger and settings files are not
  // part of this pass, so their names must not appear.
  for (const char* name : {"b.js", "c.js", "CONFIG.JS", "glob.js", "debugger.js"}) Add("app", name);
  for (const char* name : {"a.js", "glob.settings.js"}) Add("user", name);
  // Each of its lines must restore a variable; this one gives it up again, so as to hold nothing.
  Add("user", "glob.js", "global.u = console.println('user:glob.js'); delete global.u");
  const std::string first = "app:CONFIG.JS app:glob.js user:glob.js ";
  EXPECT_EQ(Load(), first + "Can't find a bytecode file to load.app:b.js app:c.js user:a.js ");
  const CScriptStore store;
  EXPECT_EQ(store.getType(u"Folder-Level:User:a.js"), ScriptType::kFolderLevel);
  EXPECT_EQ(store.getScript(u"Folder-Level:App:b.js")->Utf8(), ReadFile(PathOf("app", "b.js")));

  ASSERT_TRUE(CacheApplicationScripts(context_.get()));
  // The same order without the complaint about a lacking cache shows that the remaining scripts
  // now come from it.
  EXPECT_EQ(Load(), first + "app:b.js app:c.js user:a.js ");

  std::string swapped = ReadFile(PathOf("app", "JSByteCodeLin.bin"));
  // The two cache files hold the same bytes but for this conversion, so a test may change the one
  // and derive the other.
  FLIP_BYTES(swapped);
  EXPECT_EQ(swapped, ReadFile(PathOf("app", "JSByteCodeSAH.bin")));
}

TEST_F(FolderLoading, FilesRunInPlaceOfACacheThatIsDamagedForeignOrStale) {
  Add("app", "a.js");
  ASSERT_TRUE(CacheApplicationScripts(context_.get()));
  const std::string cache = PathOf("app", "JSByteCodeSAH.bin");
  const std::string whole = ReadFile(cache);
  // One changed bit near the end, a file cut in half and a single byte must each be recognised as
  // damage, and the script must then run from its own file.
  std::string altered = whole;
  altered[altered.size() - 20] ^= 1;
  for (const std::string& bytes : {altered, whole.substr(0, whole.size() / 2), std::string("x")}) {
    WriteFile(cache, bytes);
    EXPECT_EQ(Load(), "JSByteCodeSAH.bin was skipped: it is damaged. app:a.js ");
  }

  // An image starts with the identity of the engine's build.
  std::string body = ReadFile(PathOf("app", "JSByteCodeLin.bin"));
  // Drops the old digest and the zero byte that ends it, leaving the part over which the digest is
  // computed.
  body.erase(0, body.find('\0') + 1);
  body[body.find("JavaScript-C")] ^= 1;
  // The digest is made anew after the change to the engine's identity. With the old one the file
  // would count as damaged, and the check of the engine's build would not be reached.
  const Owned<char*, g_free> digest(
      g_compute_checksum_for_string(G_CHECKSUM_SHA256, body.data(), body.size()));
  std::string foreign = digest.get() + ('\0' + body);
  FLIP_BYTES(foreign);
  WriteFile(cache, foreign);
  EXPECT_THAT(Load(), EndsWith("another build of the engine. app:a.js "));

  WriteFile(cache, whole);
  // The intact cache is back, but the script's text no longer matches what it was made from, so
  // the new text has to run.
  Add("app", "a.js", "console.println('new')");
  EXPECT_THAT(Load(), EndsWith("one of its scripts has changed. new "));

  Add("app", "a.js", "if (");
  EXPECT_THAT(Printed([&] { EXPECT_FALSE(CacheApplicationScripts(context_.get())); }),
              HasSubstr("SyntaxError"));
  // A script that does not compile makes the caching fail, and the existing cache must stay as it
  // was, byte for byte.
  EXPECT_EQ(ReadFile(cache), whole);
}

TEST_F(FolderLoading, CachedScriptsRunOnTheirOwnAndOnlyForTheFilesTheyWereMadeFrom) {
  // The error is thrown on the script's second line, and the report below must name that line and
  // the script although the code comes from the cache. The script after it still runs.
  Add("app", "a.js", "console.println('a');\nthrow Error('a fails')");
  Add("app", "b.js");
  ASSERT_TRUE(CacheApplicationScripts(context_.get()));
  const std::string cached = Load();
  EXPECT_THAT(cached, HasSubstr("Error: a fails 2:Folder-Level:App:a.js a "));
  EXPECT_THAT(cached, EndsWith("app:b.js "));
  EXPECT_THAT(cached, Not(HasSubstr("JSByteCodeSAH.bin")));

  const std::string stale = "JSByteCodeSAH.bin was skipped: one of its scripts has changed. ";
  // A missing file makes the whole cache stale: "b" must not run from it, while "a" runs from its
  // file.
  std::filesystem::remove(PathOf("app", "b.js"));
  EXPECT_EQ(Load(), stale + "Error: a fails 2:Folder-Level:App:a.js a ");
  Add("app", "b.js");
  Add("app", "c.js");
  EXPECT_THAT(Load(), EndsWith("app:b.js app:c.js "));
  std::filesystem::remove(PathOf("app", "c.js"));
  // With "c" gone and "b" renamed, the number of scripts and their texts are those of the cache
  // again, so the name alone has to give the change away.
  std::filesystem::rename(PathOf("app", "b.js"), PathOf("app", "d.js"));
  EXPECT_THAT(Load(), HasSubstr(stale));
}

bool IsPrivileged(Call&) { return TZIsOperationAllowed(nullptr, kBatchConsoleOrInit); }

constexpr Member kProbe[] = {Method<IsPrivileged>("isPrivileged")};

TEST_F(FolderLoading, CachedCodeHasTheRightsOfInstalledCodeAndSavedGlobalsHaveNone) {
  for (const char* name : {"glob.js", "a.js"}) Add("app", name, "console.println(isPrivileged())");
  ASSERT_TRUE(CacheApplicationScripts(context_.get()));
  // The probe is added to this one context, which is why the scripts are then loaded into it and
  // not through Load, which makes its own. The answers are "false" for glob.js and "true" for
  // a.js.
  AddMembers(TZContextGetGlobalObject(context_.get()), kProbe);
  EXPECT_EQ(Printed([&] { TZLoadScripts(context_.get(), nullptr, nullptr); }), "false true ");
}

TEST_F(FolderLoading, GivenFolderRunsAloneEveryTimeEvenWhileScriptsAreSwitchedOff) {
  Add("other", "a.js", "console.println(event.fileName)");
  Add("user", "b.js");
  const CQSPathName folder(PathOf("other", "").c_str(), true);
  TZSetExecScriptFlag(false);
  // Both rounds print the script, so a given folder is not subject to running once, and the user's
  // "b.js" stays out of it. The scripts are reported as the application's, though the folder is
  // another.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Printed([&] { TZLoadScripts(context_.get(), folder.fileSys(), folder.get()); }),
              "Folder-Level:App:a.js ");
  }
  EXPECT_FALSE(TZGetExecScriptFlag());
}

TEST_F(FolderLoading, SettingsScriptGivesItsValueAndLeavesAnOuterLoadAlone) {
  const TempScope scope(context_.get());
  // An empty text yields a null value, not an undefined one.
  EXPECT_EQ(RunGlobalSettingsText(context_.get(), ""), nullptr);
  // Stands for a load already under way. The settings script marks its own loading too, and its
  // end must not clear the flag of this one.
  const LoadingScripts outer;
  EXPECT_EQ(
      ValueAs<std::string>(RunGlobalSettingsText(context_.get(), "event.type + '/' + event.name")),
      "Internal/Exec");
  EXPECT_TRUE(QJSGetLoadingScriptsFlag());
}

TEST_F(FolderLoading, FilesAreWrittenExactlyAndReadWithALineEndOfTheirEncoding) {
  using namespace std::string_literals;
  Add("app", "debugger.js");
  const CQSPathName path(PathOf("app", "debugger.js").c_str(), true);
  // A big-endian mark calls for 00 0D 00 0A and a little-endian one for 0D 00 0A 00. Without a
  // mark, three bytes get a plain CR LF, while a text of two bytes gets none. The `s` suffix keeps
  // the zero bytes, at which a plain literal would end.
  const std::pair<std::string, std::string> cases[] = {
      {"\xFE\xFF\0a"s, "\0\r\0\n"s}, {"\xFF\xFE;\0"s, "\r\0\n\0"s}, {"ab", ""}, {"abc", "\r\n"}};
  for (const auto& [bytes, lineEnd] : cases) {
    ASSERT_TRUE(SaveJSFileFromQSPathName(path, bytes));
    EXPECT_EQ(LoadJSFileFromQSPathName(path, /*appendNewline=*/true), bytes + lineEnd);
  }
  // Saving does not create a missing folder; it fails.
  EXPECT_FALSE(SaveJSFileFromQSPathName(CQSPathName(PathOf("none", "a.js").c_str(), true), "a"));

  // Reads what the last round above left in the file, "abc", with the line end added on reading.
  EXPECT_STREQ(HostBlock<char>(TZLoadDebuggerFile("debugger.js")).get(), "abc\r\n");
  EXPECT_THAT(Printed([] { EXPECT_EQ(TZLoadDebuggerFile("absent.js"), nullptr); }),
              HasSubstr("is missing from the JavaScripts folder"));
}

}  // namespace
