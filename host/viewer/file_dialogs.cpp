// The dialogs that ask for a file, answered from the queue of answers given in advance, and the
// requests to open one, which are only recorded.
#include "core/path.h"
#include "core/report.h"
#include "core/text.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "viewer/answers.h"
#include "viewer/modal.h"

namespace host {

QSPathName HostApplication_AskForFile(QSConstText title, QSConstText suggested, bool forWriting) {
  const auto modal = EnterModalState();
  const auto answer = TakeAnswer();
  Report(std::string(forWriting ? "Save file: " : "Open file: ") + Utf8Of(title) +
         (suggested ? " [" + Utf8Of(suggested) + "]" : std::string()) + " -> " +
         (answer ? *answer : "(cancelled)"));
  return answer ? NewPathName(*answer) : nullptr;
}

void HostShell_LaunchFile(QSConstText name) { Report("Launch: " + Utf8Of(name) + " (not opened)"); }

}  // namespace host
