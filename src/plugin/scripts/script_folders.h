// The script files that the user's and the application's JavaScript folders hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/path_name.h"

// The files with a role of their own. Names are compared without regard to case.
inline constexpr char kConfigScript[] = "Config.js";
inline constexpr char kGlobalsScript[] = "glob.js";
inline constexpr char kGlobalSettingsScript[] = "glob.settings.js";
inline constexpr char kDebuggerScript[] = "debugger.js";

struct ScriptFile {
  CQSPathName path;
  std::string name;
  QVSpecialCategory owner;
  bool loaded = false;
};
using ScriptListing = std::vector<ScriptFile>;

// The ".js" files of a folder, in the byte order of their names; none when it is missing.
ScriptListing EnumScriptFolder(const CQSPathName& folder, QVSpecialCategory owner);
// The same for one of the two JavaScript folders.
ScriptListing ListScriptFolder(QVSpecialCategory owner);

// The first file of that name, or null.
ScriptFile* FindScript(ScriptListing& listing, std::string_view name);
void MarkScriptLoaded(ScriptListing& listing, std::string_view name);

// What errors and events call a file's script, such as "Folder-Level:User:tools.js".
std::string FolderScriptName(QVSpecialCategory owner, std::string_view fileName);

// Whether either folder holds a script that someone has installed.
bool TZHasUserScripts();
