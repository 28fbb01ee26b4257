// tezra-host: a small viewer that loads the plug-in and serves it real PDF files.
#include <algorithm>
#include <csignal>
#include <cstdio>

#include "cli/application.h"
#include "core/disk_file.h"
#include "core/interrupts.h"
#include "core/report.h"
#include "gtk/gui.h"
#include "pdf/document.h"
#include "viewer/answers.h"
#include "viewer/idle.h"
#include "viewer/window.h"

namespace host {
namespace {

void SaveFrontDocument(const std::filesystem::path& path) {
  const QVDoc window = ActiveWindow();
  if (!window) Raise(kErrorGeneral, "Cannot write " + path.string() + ": no document is open.");
  SaveDocument(window->doc, path);
}

// What follows is skipped, as after a failed script.
ExitStatus Interrupted() {
  Report("tezra-host: interrupted; what was open is closed and what is kept is saved.");
  return ExitStatus::kScriptFailed;
}

// Without a window the first failure ends the run. With one, as in any viewer, a file that cannot
// be opened or a failing script is reported and the rest goes on; the run then ends with the
// status of the first failure, and -o writes nothing.
ExitStatus Run(const Options& options) {
  if (options.help || options.version) {
    std::fputs(options.help ? HelpText().c_str() : "tezra-host " TEZRA_VERSION "\n", stdout);
    return ExitStatus::kSuccess;
  }

  if (options.gui) {
    StartGui();
    ShowMainWindow();
  }
  StartApplication(options);
  if (RunStopRequested()) return Interrupted();
  if (options.gui) ShowMenubar();
  ExitStatus status = ExitStatus::kSuccess;
  const auto remember = [&](ExitStatus failure) {
    if (status == ExitStatus::kSuccess) status = failure;
  };
  if (options.batch) SetBatchFiles(options.files);
  for (const auto& file : options.batch ? decltype(options.files)() : options.files) {
    if (!options.gui) {
      OpenFileInWindow(file);
    } else if (!OpenFileOrTell(file)) {
      remember(ExitStatus::kTrouble);
    }
    RunDeferredProcs();
    if (RunStopRequested()) return Interrupted();
  }
  for (const Step& step : options.steps) {
    if (const ExitStatus failure = step(); failure != ExitStatus::kSuccess) {
      if (RunStopRequested()) return Interrupted();
      if (!options.gui) return failure;
      remember(failure);
    }
    RunDeferredProcs();
    if (RunStopRequested()) return Interrupted();
  }
  if (options.wait.count() > 0) RunIdleProcs(std::chrono::ceil<IdleClock::duration>(options.wait));
  const bool saving = status == ExitStatus::kSuccess && !options.output.empty();
  if (options.gui) RunMainWindow(/*frontIsSaved=*/saving);
  if (RunStopRequested()) return Interrupted();
  if (saving) SaveFrontDocument(options.output);
  return status;
}

void FlushOutput() {
  errno = EIO;  // The cause of an earlier failure is lost.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) RaiseFileError("write", "standard output");
}

ExitStatus Main(std::span<const char* const> arguments) {
  CatchInterrupts();
  ExitStatus status = ExitStatus::kSuccess;
  const auto attempt = [&](auto work) {
    const auto error = Try(work);
    // Work that a stop cut short has nothing to tell but the stop, which is told below.
    if (!error || RunStopRequested()) return;
    Report("tezra-host: " + error->message);
    status = ExitStatus::kTrouble;
  };
  attempt([&] { status = Run(ParseOptions(arguments)); });
  // What a plug-in could not keep, such as the persistent globals, fails the run as a failed save.
  attempt([&] {
    if (!QuitApplication() && status == ExitStatus::kSuccess) status = ExitStatus::kScriptFailed;
  });
  // A stop that comes while what is kept is saved still ends the run as stopped.
  if (RunStopRequested() && status == ExitStatus::kSuccess) status = Interrupted();
  ReportUnusedAnswers();
  attempt(FlushOutput);
  return status;
}

}  // namespace
}  // namespace host

int main(int argc, char** argv) {
  // A write past the limit on file sizes then fails with EFBIG, and the save is reported as failed.
  std::signal(SIGXFSZ, SIG_IGN);
  return static_cast<int>(host::Main({argv + std::min(argc, 1), argv + argc}));
}
