// Lists the JavaScript folders.
#include "plugin/scripts/script_folders.h"

#include <algorithm>

#include "foundation/ascii.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

// Lists the .js files of the user's and the application's JavaScript folders and finds files in
// such a listing by name. A listing is a snapshot that the caller owns. The `loaded` marks live in
// it alone, so a fresh listing starts with none set.
constexpr std::string_view kNeverUserScripts[] = {kDebuggerScript, kGlobalsScript,
                                                  kGlobalSettingsScript};

// One file outside the known names is enough; an empty listing answers false.
bool HasOtherThanKnownScripts(const ScriptListing& listing) {
  return std::ranges::any_of(listing, [](const ScriptFile& file) {
    return std::ranges::none_of(kNeverUserScripts, [&](std::string_view known) {
      return EqualsIgnoringCase(file.name, known);
    });
  });
}

}  // namespace

ScriptListing EnumScriptFolder(const CQSPathName& folder, QVSpecialCategory owner) {
  const QSFileSys fileSys = folder.fileSys();
  QSPathName item = nullptr;
  const QSFolderIterator items = HostUtility_FirstFolderItem(fileSys, folder.get(), &item);
  if (!items) return {};
  // Set up once there is an iterator, so that it is ended on each way out, exceptions included.
  const OnExit end([&] { HostUtility_EndFolderItems(fileSys, items); });

  ScriptListing listing;
  do {
    // Takes over the path just handed out, before the next call overwrites `item`.
    CQSPathName path = CQSPathName::Adopt(item, fileSys);
    std::string name = path.getFilename();
    // Only the test uses lower case: "Tools.JS" is listed, under that spelling.
    if (ToAsciiLower(name).ends_with(".js")) {
      listing.push_back({std::move(path), std::move(name), owner});
    }
  } while (HostUtility_NextFolderItem(fileSys, items, &item));
  return listing;
}

ScriptListing ListScriptFolder(QVSpecialCategory owner) {
  CQSPathName folder;
  folder.initSpecialFolder(owner, QVSpecialFolder::kJavaScript, /*create=*/false);
  return folder ? EnumScriptFolder(folder, owner) : ScriptListing();
}

// The pointer leads into the vector, so it holds only until the listing grows or goes away.
ScriptFile* FindScript(ScriptListing& listing, std::string_view name) {
  const auto file = std::ranges::find_if(
      listing, [&](const ScriptFile& other) { return EqualsIgnoringCase(other.name, name); });
  return file != listing.end() ? &*file : nullptr;
}

void MarkScriptLoaded(ScriptListing& listing, std::string_view name) {
  if (ScriptFile* file = FindScript(listing, name)) file->loaded = true;
}

std::string FolderScriptName(QVSpecialCategory owner, std::string_view fileName) {
  const bool ofApplication = owner == QVSpecialCategory::kApplication;
  return (ofApplication ? "Folder-Level:App:" : "Folder-Level:User:") + std::string(fileName);
}

bool TZHasUserScripts() {
  return HasOtherThanKnownScripts(ListScriptFolder(QVSpecialCategory::kUser)) ||
         HasOtherThanKnownScripts(ListScriptFolder(QVSpecialCategory::kApplication));
}
