// Asks for files to open and places to save them: with the answers given in advance while there
// are any, else in a chooser window under a display. Each answer is a path, relative to the working
// folder, and an empty one cancels. A path that a chooser would refuse is reported, and the dialog
// takes the next answer; with none left it cancels.
#include "viewer/file_dialogs.h"

#include <utility>

#include "core/error.h"
#include "core/path.h"
#include "core/report.h"
#include "core/text.h"
#include "tezra/host/application.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"
#include "viewer/answers.h"

namespace fs = std::filesystem;

namespace host {
namespace {

// Gives Owned a deleter that takes one argument; paths made here belong to the default file
// system, which null stands for.
void ReleasePath(QSPathName path) { HostUtility_ReleasePath(nullptr, path); }

// Empty until SetFileChooser is called; while it is empty, AskForPath takes queued answers alone.
FileChooser s_chooser;

// Writes the outputs only on success, so a cancelled window leaves the caller's variables as they
// were. The path made here passes to the caller.
bool AskInWindow(FileChoice choice, const QVFileDialogParams& params, QSFileSys* fileSys,
                 QSPathName* path) {
  const auto chosen = s_chooser(choice, params);
  if (!chosen) return false;
  const QSPathName made = NewPathName(chosen->string());
  if (!made) return false;
  *fileSys = OrDefault(params.fileSys);
  *path = made;
  return true;
}

// Loops until an answer is accepted or the answers run out. Queued answers go before the window,
// even when a chooser is set.
bool AskForPath(FileChoice choice, const QVFileDialogParams* params, QSFileSys* fileSys,
                QSPathName* path) {
  Require(Deref(params).size == sizeof *params, "The dialog record has the wrong size.");
  // Both outputs go through Deref before an answer is taken, since they are not written until one
  // has been accepted.
  Deref(fileSys);
  Deref(path);
  if (s_chooser && !PeekAnswer()) return AskInWindow(choice, *params, fileSys, path);
  const std::string initial = Utf8Of(params->initialName);
  std::string asked = choice == FileChoice::kOpen ? "Open" : "Save";
  // Empty and null parts are left out. An open dialog titled "Import" for "PDF files" with the
  // initial name "a.pdf" is reported as "Open: Import: PDF files [a.pdf]".
  for (const char* part : {params->title, params->filterDescription}) {
    if (part && *part) asked += std::string(": ") + part;
  }
  if (!initial.empty()) asked += " [" + initial + "]";
  for (;;) {
    const auto answer = TakeAnswer();
    if (!answer || answer->empty()) {
      Report(asked + " -> (cancelled)");
      return false;
    }
    Owned<QSPathName, ReleasePath> chosen(NewPathName(*answer));
    const auto refusal = chosen ? RefusalOf(choice, PathOf(chosen.get())) : "no path";
    // When no path could be made of the answer, the report shows the answer as it was given.
    const std::string shown = chosen ? PathOf(chosen.get()).string() : *answer;
    Report(asked + " -> " + shown + (refusal ? " (refused: " + *refusal + ")" : ""));
    if (refusal) continue;
    // An existing file is no refusal, so the question comes after the refusals. A "no" goes on to
    // the next answer, like a refusal.
    if (choice == FileChoice::kSave && fs::exists(PathOf(chosen.get())) &&
        !MayReplace(PathOf(chosen.get()))) {
      continue;
    }
    *fileSys = OrDefault(params->fileSys);
    *path = chosen.release();
    return true;
  }
}

}  // namespace

// The overloads with an error code are used so that a path that cannot be examined does not throw;
// it then counts as missing. A save needs just the folder to exist, not the file.
std::optional<std::string> RefusalOf(FileChoice choice, const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_directory(status)) return "a folder";
  if (choice == FileChoice::kOpen) {
    if (!fs::exists(status)) return "no such file";
  } else if (!fs::is_directory(path.parent_path(), error)) {
    return "no such folder";
  }
  return std::nullopt;
}

bool MayReplace(const fs::path& path) {
  enum Button { kReplace = 1 };
  const std::string question = "A file named \"" + path.filename().string() +
                               "\" already exists. Do you want to replace it?";
  // Replace is passed as the first button, which is number 1; a result other than that counts as a
  // no.
  return HostApplication_ShowSimpleAlert(AlertIcon::kCaution, question.c_str(), "Replace", "Cancel",
                                         nullptr, /*beep=*/false) == kReplace;
}

void SetFileChooser(FileChooser chooser) { s_chooser = std::move(chooser); }

bool HostApplication_ShowOpenFileDialog(const QVFileDialogParams* params, QSFileSys* fileSys,
                                        QSPathName* path) {
  return AskForPath(FileChoice::kOpen, params, fileSys, path);
}

bool HostApplication_ShowSaveFileDialog(const QVFileDialogParams* params, QSFileSys* fileSys,
                                        QSPathName* path) {
  return AskForPath(FileChoice::kSave, params, fileSys, path);
}

}  // namespace host
