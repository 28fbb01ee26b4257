// Runs the scripts of the JavaScript folders.
#include "plugin/scripts/folder_scripts.h"

#include "plugin/scripts/script_store.h"

#include "foundation/host_error.h"
#include "plugin/scripts/byte_code_cache.h"
#include "plugin/scripts/evaluation.h"
#include "plugin/scripts/run_with_event.h"
#include "plugin/scripts/script_files.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/script.h"
#include "runtime/typed_values.h"

namespace {

using enum QVSpecialCategory;

// False when the file is empty or cannot be read, or its script fails.
bool LoadFolderScriptFile(ScriptFile& file, TZContext context, EventKind kind, TZVal result) {
  if (std::exchange(file.loaded, true)) return true;
  // With a line end appended, an error at the end of the text would name a line that is not there.
  const std::u16string text =
      DecodeScriptFile(LoadJSFileFromQSPathName(file.path, /*appendNewline=*/false));
  if (text.empty()) return false;

  return OrOnHostError(false, [&] {
    const LoadingScripts loading;
    const TempScope scope(context);
    const TZObject event = NewEvent(context, kind);
    DefineProperty(event, "fileName", FolderScriptName(file.owner, file.name));
    DefineProperty(event, "targetName", file.name);
    return RunScript(nullptr, text, event, {.result = result});
  });
}

bool LoadNamedScript(ScriptListing& listing, std::string_view name, TZContext context,
                     EventKind kind, TZVal result = nullptr) {
  ScriptFile* file = FindScript(listing, name);
  return file && LoadFolderScriptFile(*file, context, kind, result);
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

  const OnExit restore([previous = TZGetExecScriptFlag()] { TZSetExecScriptFlag(previous); });
  TZSetExecScriptFlag(true);
  const NoEnableJSQuestion quiet;

  ScriptListing application = ownFolders
                                  ? ListScriptFolder(kApplication)
                                  : EnumScriptFolder(CQSPathName(folder, fileSystem), kApplication);
  LoadNamedScript(application, kConfigScript, context, kAppInit);
  LoadNamedScript(application, kGlobalsScript, context, kInternalExec);
  MarkSpecialScripts(application);
  if (!ownFolders) return LoadRemainingScripts(application, context);

  ScriptListing user = ListScriptFolder(kUser);
  LoadNamedScript(user, kGlobalsScript, context, kInternalExec);
  MarkScriptLoaded(user, kGlobalSettingsScript);
  CatchHostError([&] { LoadByteCodeCache(application, context); });
  LoadRemainingScripts(application, context);
  LoadRemainingScripts(user, context);
  CScriptStore().storeAllFEATScripts();
}

TZVal ReadUserSettingsScript(TZContext context, std::string_view name) {
  const NoEnableJSQuestion quiet;
  ScriptListing listing = ListScriptFolder(kUser);
  const TZVal value = TZValCreate(context, kTemporary);
  return LoadNamedScript(listing, name, context, kInternalExec, value) ? value : nullptr;
}

bool CacheApplicationScripts(TZContext context) {
  ScriptListing listing = ListScriptFolder(kApplication);
  MarkSpecialScripts(listing);
  return WriteByteCodeCache(listing, context);
}
