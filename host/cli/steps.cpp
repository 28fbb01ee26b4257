// Makes the steps of a run.
#include "cli/steps.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/atom.h"
#include "core/atomic_file.h"
#include "core/error.h"
#include "core/interrupts.h"
#include "core/report.h"
#include "core/text.h"
#include "gtk/gui.h"
#include "pdf/document.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/unicode.h"
#include "viewer/console_input.h"
#include "viewer/idle.h"
#include "viewer/menus.h"
#include "viewer/message_bar.h"
#include "viewer/window.h"

namespace host {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kLittleEndianMark = "\xFF\xFE";

std::u16string DecodeScript(std::string bytes, const std::string& source) {
  if (bytes.starts_with(kLittleEndianMark)) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  } else if (bytes.starts_with(kUtf8Mark)) {
    bytes.erase(0, kUtf8Mark.size());
  }
  const std::u16string text = FromMarkedOrUtf8(bytes);
  // A zero would end the script early.
  if (!(IsMarked(bytes) || IsUtf8(bytes)) || text.find(u'\0') != text.npos) {
    Raise(kErrorBadParameter, "Cannot run " + source + ": it is not UTF-8 text.");
  }
  return text;
}

// Under --gui the console is a window that closes with the program, so errors are also printed.
Step ConsoleStep(ConsoleInput input) {
  return [input = std::move(input)]() mutable {
    input.errorsToStandardError = GuiEnabled();
    const ConsoleOutcome outcome = RunConsoleInput(input);
    if (outcome.value) {
      const std::string line = *outcome.value + '\n';
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return outcome.succeeded ? ExitStatus::kSuccess : ExitStatus::kScriptFailed;
  };
}

// The name that the batch command's handler registers under, and the event its scripts run under.
constexpr char kBatchCommand[] = "JavaScript";
constexpr char kBatchType[] = "Batch";
constexpr char kBatchName[] = "Exec";

CommandStatus RunBatchCommand(QVCommand command, const QVCommandHandlerRec& handler, QVDoc window,
                              const std::u16string& script) {
  SetCommandDocument(command, window->doc);
  const QSCabinet params = HostData_NewCabinet();
  HostData_CabinetPutText(params, "ScriptCode", NewText(script));
  if (handler.setParams) handler.setParams(command, params);
  HostData_DestroyCabinet(params);
  const CommandStatus status = handler.work ? handler.work(command) : CommandStatus::kNoParams;
  SetCommandDocument(command, nullptr);
  return status;
}

std::vector<std::filesystem::path>& BatchFiles() {
  static std::vector<std::filesystem::path> files;
  return files;
}

}  // namespace

Step EvalStep(std::string_view code) {
  return ConsoleStep({.text = DecodeScript(std::string(code), "the code"), .wantsValue = true});
}

Step ScriptStep(const std::filesystem::path& file) {
  return ConsoleStep({.text = DecodeScript(ReadWholeFile(file), file), .fileName = file});
}

Step MenuStep(std::string_view name) {
  return [name = std::string(name)] {
    const QVMenuItem item = FindMenuItem(name);
    if (!item) {
      Report("tezra-host: there is no menu item " + name);
      return ExitStatus::kScriptFailed;
    }
    if (!IsEnabled(item)) {
      Report("tezra-host: the menu item " + name + " is disabled");
      return ExitStatus::kScriptFailed;
    }
    if (const auto error = Try([&] { HostApplication_ExecuteMenuItem(item); })) {
      Report("tezra-host: " + error->message);
      return ExitStatus::kScriptFailed;
    }
    return ExitStatus::kSuccess;
  };
}

void SetBatchFiles(std::vector<std::filesystem::path> files) { BatchFiles() = std::move(files); }

Step BatchStep(const std::filesystem::path& file) {
  return [script = DecodeScript(ReadWholeFile(file), file)] {
    const QVCommand command = HostApplication_FindCommand(AtomOf(kBatchCommand));
    if (!command) Raise(kErrorGeneral, "There is no batch command \"JavaScript\".");
    const QVCommandHandlerRec& handler = HandlerOf(command);
    // An error does not stop the sequence, but the run has failed.
    std::vector<std::string> failures;
    ExitStatus worst = ExitStatus::kSuccess;
    int done = 0;
    // Answers whether the sequence goes on.
    const auto runOn = [&](QVDoc window) {
      const std::string title = TitleOf(window);
      CommandStatus status = CommandStatus::kStop;
      bool failed = true;
      std::string cause = "the batch command failed";
      TryAndReport([&] {
        const ScriptErrorWatch errors(kBatchType, kBatchName);
        status = RunBatchCommand(command, handler, window, script);
        failed = errors.Failed();
        cause = errors.FirstError();
      });
      // A run that the plug-in refuses stops the sequence as a script may, but without running
      // anything; the plug-in has then had the window's message bar say why.
      const MessageBar* bar = IsOpen(window) ? MessageBarOf(window) : nullptr;
      if (!failed && status == CommandStatus::kStop && bar) {
        cause = "it was not run: " + bar->description;
        failed = true;
      }
      if (failed) {
        failures.push_back("the script failed on " + title + ": " + cause);
        worst = std::max(worst, ExitStatus::kScriptFailed);
      } else {
        ++done;
      }
      if (status != CommandStatus::kStop && status != CommandStatus::kNoParams) return true;
      Report("Batch: the sequence stopped at " + title);
      return false;
    };
    const auto isBatchFile = [](QVDoc window) {
      return std::ranges::any_of(BatchFiles(), [&](const std::filesystem::path& path) {
        std::error_code ignored;
        return std::filesystem::equivalent(FilePathOf(window->doc), path, ignored);
      });
    };
    bool going = true;
    for (const QVDoc window : std::vector(Windows())) {
      if (going && IsOpen(window) && !isBatchFile(window)) going = runOn(window);
    }
    // Each file is closed only when the next opens, so that the last one that the batch reaches
    // stays in front, as a run without a batch leaves its last file.
    QVDoc previous = nullptr;
    for (const std::filesystem::path& path : BatchFiles()) {
      if (!going || RunStopRequested()) break;
      if (IsOpen(previous)) CloseWindow(previous);
      RunDeferredProcs();
      if (const auto error = Try([&] { previous = OpenFileInWindow(path); })) {
        failures.push_back(error->message);
        worst = ExitStatus::kTrouble;
        previous = nullptr;
        continue;
      }
      RunDeferredProcs();
      if (IsOpen(previous)) going = runOn(previous) && !RunStopRequested();
    }
    for (const std::string& failure : failures) Report("Batch: " + failure);
    Report("Batch: " + std::to_string(done) + " done, " + std::to_string(failures.size()) +
           " failed.");
    return worst;
  };
}

}  // namespace host
