// glob.js and glob.settings.js, which keep the persistent global variables from run to run in the
// user's JavaScript folder. Runs that share the folder read and replace the two as one unit, under
// a lock, and a run cut short while replacing them leaves a pending pair that the next finishes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/path_name.h"
#include "foundation/unix/folder_lock.h"

struct GlobalsPair {
  std::string lines;     // glob.js
  std::string settings;  // glob.settings.js

  bool operator==(const GlobalsPair&) const = default;
};

// The pair as read. A file that is there but cannot be read counts as empty, and `unreadable` then
// says which and why, in the system's words; a file that is not there counts as empty too, and is
// told apart by its flag.
struct GlobalsRead {
  GlobalsPair pair;
  std::string unreadable;
  bool linesMissing = false;
  bool settingsMissing = false;
};

// Holds the user's folder against other runs from reading the pair to replacing it.
class [[nodiscard]] GlobalsLock {
 public:
  // Finishes a replacement that a run left half done. With `create`, makes the folder if need be.
  explicit GlobalsLock(bool create);

  // Empty texts for files that are missing.
  GlobalsRead Read() const;
  // Puts both files in place, or neither; nothing when they hold these bytes already. Answers why
  // they could not be written, in the system's words; nothing when they were.
  std::optional<std::string> Replace(const GlobalsPair& pair) const;

 private:
  CQSPathName File(const char* name) const;
  void FinishReplacement() const;

  std::string folderTrouble_;  // Why there is no folder.
  CQSPathName folder_;
  std::optional<FolderLock> lock_;
};

// What the pair held when this run of the script layer first needed it; read once a run.
const GlobalsRead& LoadedGlobals();
// Ends the run: a new start of the script layer reads the pair again.
void ForgetLoadedGlobals();

// Keeps bytes that could not be read beside the user's file of that name, under a name that no
// earlier copy has, such as "glob.js.damaged". Answers the copy's path, empty when it could not.
std::string KeepDamagedCopy(const char* fileName, std::string_view bytes);

// How every line that this program writes in glob.js starts.
inline constexpr std::string_view kSavedGlobalLineStart = "try{eval(";

// The line of glob.js that assigns the variable the value of that source again.
std::string SavedGlobalLine(std::u16string_view name, std::u16string_view source);
// The name of the variable that such a line assigns; nothing for a line of any other form.
std::optional<std::u16string> NameOfSavedGlobalLine(std::string_view line);
