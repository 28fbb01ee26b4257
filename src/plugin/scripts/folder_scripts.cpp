// Runs the scripts of the JavaScript folders.
#include "plugin/scripts/folder_scripts.h"

#include "foundation/host_error.h"
#include "foundation/unix/platform.h"
#include "plugin/scripts/byte_code_cache.h"
#include "plugin/scripts/evaluation.h"
#include "plugin/scripts/globals_files.h"
#include "plugin/scripts/run_with_event.h"
#include "plugin/scripts/script_files.h"
#include "plugin/scripts/script_store.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/script.h"
#include "runtime/typed_values.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"

namespace {

using enum QVSpecialCategory;

// False when the file is empty or cannot be read, or its script fails.
bool LoadFolderScriptFile(ScriptFile& file, TZContext context, EventKind kind, TZVal result) {
  if (std::exchange(file.loaded, true)) return true;
  // With a line end appended, an error at the end of the text would name a line that is not there.
  const std::u16string text =
      DecodeScriptFile(LoadJSFileFromQSPathName(file.path, /*appendNewline=*/false));
  if (text.empty()) return false;
  const std::string label = FolderScriptName(file.owner, file.name);
  CScriptStore().storeScript(CQSText(text), FromUtf8(label.substr(label.find(':') + 1)),
                             u"Folder-Level", ScriptType::kFolderLevel);

  return OrOnHostError(false, [&] {
    const LoadingScripts loading;
    const TempScope scope(context);
    const TZObject event = NewEvent(context, kind);
    DefineProperty(event, "fileName", label);
    DefineProperty(event, "targetName", file.name);
    return RunScript(nullptr, text, event, {.result = result});
  });
}

bool LoadNamedScript(ScriptListing& listing, std::string_view name, TZContext context,
                     EventKind kind) {
  ScriptFile* file = FindScript(listing, name);
  return file && LoadFolderScriptFile(*file, context, kind, nullptr);
}

std::string LineList(const std::vector<size_t>& numbers) {
  std::string list = numbers.size() == 1 ? "line " : "lines ";
  for (size_t i = 0; i < numbers.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
  }
  return list;
}

// A stop asked for while a file of the globals runs ends that run, as any other. Once the run is
// stopping, as when the globals are read to be saved at its end, they still run, so that nothing
// that they keep is lost; a line that does not end at once is stopped all the same.
bool MayStop() { return !mdGetCancelState(); }

// Each line runs on its own, so that a damaged one costs only its own variable. Answers the
// numbers of the lines that failed, and of those that restored no variable, of all lines when
// `everyLineRestores` and otherwise of those of the saved form.
std::vector<size_t> RunGlobalsLines(std::u16string_view text, const std::string& label,
                                    bool everyLineRestores, TZContext context) {
  std::vector<size_t> damaged;
  size_t number = 0;
  for (size_t start = 0; start < text.size(); ++number) {
    const size_t end = std::min(text.find(u'\n', start), text.size());
    std::u16string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.find_first_not_of(u" \t\r") == line.npos) continue;

    const size_t restored = RestoredGlobalVariableCount();
    // Errors name the line where it stands in the file.
    const std::u16string placed = std::u16string(number, u'\n') + std::u16string(line);
    const bool ran = OrOnHostError(false, [&] {
      const TempScope scope(context);
      const TZObject event = NewEvent(context, kInternalExec);
      DefineProperty(event, "fileName", label);
      DefineProperty(event, "targetName", kGlobalsScript);
      return RunScript(nullptr, placed, event, {.abortAllowed = MayStop()});
    });
    const bool mustRestore = everyLineRestores || ToUtf8(line).starts_with(kSavedGlobalLineStart);
    if (!ran || (mustRestore && RestoredGlobalVariableCount() == restored)) {
      damaged.push_back(number + 1);
    }
  }
  return damaged;
}

// The user's file is replaced when the run ends, by one that holds only the variables, so a line
// that restores none is damaged, and the file is kept aside.
void RunGlobalsFile(const std::string& bytes, QVSpecialCategory owner, TZContext context) {
  const std::u16string text = DecodeScriptFile(bytes);
  if (text.empty()) return;
  const std::string label = FolderScriptName(owner, kGlobalsScript);
  CScriptStore().storeScript(CQSText(text), FromUtf8(label.substr(label.find(':') + 1)),
                             u"Folder-Level", ScriptType::kFolderLevel);
  const LoadingScripts loading;
  const bool ofUser = owner == QVSpecialCategory::kUser;
  const std::vector<size_t> damaged = RunGlobalsLines(text, label, ofUser, context);
  if (damaged.empty()) return;

  std::string report = label + ": " + LineList(damaged) + " cannot be read";
  if (ofUser) {
    const std::string copy = KeepDamagedCopy(kGlobalsScript, bytes);
    report += copy.empty() ? ", and no copy of the file could be kept"
                           : "; the file as it was is kept as " + copy;
  }
  PrintErrorToJSConsole(report + ".");
}

void LoadRemainingScripts(ScriptListing& listing, TZContext context) {
  for (ScriptFile& file : listing) LoadFolderScriptFile(file, context, kAppInit, nullptr);
}

// Marks the application's files that do not run in their turn: they run earlier, or never.
void MarkSpecialScripts(ScriptListing& listing) {
  for (const char* name : {kConfigScript, kGlobalsScript, kGlobalSettingsScript, kDebuggerScript}) {
    MarkScriptLoaded(listing, name);
  }
}

}  // namespace

void TZLoadScripts(TZContext context, QSFileSys fileSystem, QSPathName folder) {
  const bool ownFolders = !fileSystem || !folder;
  if (ownFolders && TZContextScriptsLoaded(context)) return;
  TZContextSetScriptsLoaded(context);
  const OnExit debuggerScripts([] { CScriptStore().storeAllFEATScripts(); });

  const OnExit restore([previous = TZGetExecScriptFlag()] { TZSetExecScriptFlag(previous); });
  TZSetExecScriptFlag(true);
  const NoEnableJSQuestion quiet;

  ScriptListing application = ownFolders
                                  ? ListScriptFolder(kApplication)
                                  : EnumScriptFolder(CQSPathName(folder, fileSystem), kApplication);
  LoadNamedScript(application, kConfigScript, context, kAppInit);
  if (ScriptFile* globals = FindScript(application, kGlobalsScript)) {
    RunGlobalsFile(LoadJSFileFromQSPathName(globals->path, /*appendNewline=*/false),
                   QVSpecialCategory::kApplication, context);
  }
  MarkSpecialScripts(application);
  if (!ownFolders) return LoadRemainingScripts(application, context);

  ScriptListing user = ListScriptFolder(kUser);
  RunGlobalsFile(LoadedGlobals().pair.lines, kUser, context);
  MarkScriptLoaded(user, kGlobalsScript);
  MarkScriptLoaded(user, kGlobalSettingsScript);
  CatchHostError([&] { LoadByteCodeCache(application, context); });
  LoadRemainingScripts(application, context);
  LoadRemainingScripts(user, context);
}

TZVal RunGlobalSettingsText(TZContext context, const std::string& bytes) {
  const std::u16string text = DecodeScriptFile(bytes);
  if (text.empty()) return nullptr;
  const NoEnableJSQuestion quiet;
  const TZVal value = TZValCreate(context, kTemporary);
  const bool ran = OrOnHostError(false, [&] {
    const LoadingScripts loading;
    const TempScope scope(context);
    const TZObject event = NewEvent(context, kInternalExec);
    DefineProperty(event, "fileName", FolderScriptName(kUser, kGlobalSettingsScript));
    DefineProperty(event, "targetName", kGlobalSettingsScript);
    return RunScript(nullptr, text, event, {.result = value, .abortAllowed = MayStop()});
  });
  return ran ? value : nullptr;
}

bool CacheApplicationScripts(TZContext context) {
  ScriptListing listing = ListScriptFolder(kApplication);
  MarkSpecialScripts(listing);
  return WriteByteCodeCache(listing, context);
}
