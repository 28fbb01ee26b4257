// Asks for files to open and places to save them, with the answers given in advance.
#include "core/error.h"
#include "core/path.h"
#include "core/report.h"
#include "core/text.h"
#include "tezra/host/application.h"
#include "viewer/answers.h"

namespace host {
namespace {

// The next answer is the path, relative to the working folder; without one the dialog cancels.
bool AskForPath(const char* verb, const QVFileDialogParams* params, QSFileSys* fileSys,
                QSPathName* path) {
  Require(Deref(params).size == sizeof *params, "The dialog record has the wrong size.");
  const std::string initial = Utf8Of(params->initialName);
  std::string text = std::string(verb) + ": " + params->filterDescription;
  if (!initial.empty()) text += " [" + initial + "]";
  const auto answer = TakeAnswer();
  Report(text + " -> " + (answer ? *answer : "(cancelled)"));
  if (!answer) return false;
  const QSPathName chosen = NewPathName(*answer);
  if (!chosen) Raise(kErrorBadParameter, "The answer is no path.");
  Deref(fileSys) = OrDefault(params->fileSys);
  Deref(path) = chosen;
  return true;
}

}  // namespace

bool HostApplication_ShowOpenFileDialog(const QVFileDialogParams* params, QSFileSys* fileSys,
                                        QSPathName* path) {
  return AskForPath("Open", params, fileSys, path);
}

bool HostApplication_ShowSaveFileDialog(const QVFileDialogParams* params, QSFileSys* fileSys,
                                        QSPathName* path) {
  return AskForPath("Save", params, fileSys, path);
}

}  // namespace host
