// Opens documents in the host and runs console input in them.
#include "document.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "pdf/document.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/scripts/run_with_event.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "tezra/host/application.h"
#include "tezra/unicode.h"
#include "viewer/notifications.h"
#include "viewer/window.h"

namespace {

// The host tells on standard error of the questions that it answers, such as where to save; that is
// no output of the benchmark's.
class QuietStandardError {
 public:
  // Keeps a duplicate of the real descriptor, since dup2 then replaces number 2 itself; code that
  // writes to standard error by number or through stdio is silenced alike.
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(null, STDERR_FILENO);
    close(null);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;
  ~QuietStandardError() {
    // Flushes while descriptor 2 still points at /dev/null, so that text left in the stdio buffer
    // goes there too and does not appear once the real descriptor is back.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

}  // namespace

// The members are made before this body runs, so the folder exists by the time the file is written
// into it. It is also removed after the destructor's body, when the windows are closed.
Document::Document(const PdfBuilder& pdf) {
  pdf.Write(folder_ / "document.pdf");
  Open(folder_ / "document.pdf");
}

Document::Document(const std::filesystem::path& file) { Open(file); }

void Document::Open(const std::filesystem::path& file) {
  static bool started = false;
  // The flag is shared by all documents of the process: the first one opened announces the start
  // of the application, before it is opened, and later ones do not announce it again.
  if (!std::exchange(started, true)) host::Broadcast<Notification::kAppDidInitialize>();
  doc_ = host::OpenDocument(file, PasswordPrompt::kNever);
  HostApplication_OpenDocWindow(doc_, nullptr);
  LoadDocLevelScripts(doc_, /*force=*/false);
}

Document::~Document() { host::CloseAllWindows(); }

bool Document::Run(benchmark::State& state, const std::u16string& script) const {
  const TZContext context = TZGetPrivateContext();
  const TempScope scope(context);
  const TZVal result = TZValCreate(context, kTemporary);
  // An exception becomes a string, so that one check of the result below covers it: throwing "x"
  // gives "failed: x". A script whose own value begins with "failed" therefore counts as failed
  // too. The script must not end in a line comment, which would swallow the closing brace and the
  // catch.
  const std::u16string checked = u"try { " + script + u" } catch (e) { 'failed: ' + e }";
  const QuietStandardError quiet;
  RunScript(doc_, checked, NewEvent(context, kConsoleExec), {.result = result});
  const std::string value = ValueAs<std::string>(result);
  if (value.starts_with("failed")) state.SkipWithError(value.c_str());
  return !value.starts_with("failed");
}

bool Document::Run(benchmark::State& state, const std::string& script) const {
  return Run(state, FromUtf8(script));
}
