// Catches SIGINT, SIGTERM and SIGHUP for the whole run: a hang-up, as when the terminal closes or
// the connection to it is lost, ends the run as a request to terminate does.
#include "core/interrupts.h"

#include <csignal>
#include <optional>

#include "core/error.h"
#include "tezra/host/progress.h"

namespace host {
namespace {

volatile std::sig_atomic_t s_inWork = 0;
volatile std::sig_atomic_t s_workInterrupted = 0;
volatile std::sig_atomic_t s_stopRequested = 0;

void OnSignal(int signal) {
  if (signal == SIGINT && s_inWork) {
    s_workInterrupted = 1;
  } else if (!s_stopRequested) {
    s_stopRequested = 1;
  } else {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
}

bool s_catching = false;
// What SIGINT did before long work, in a process that does not catch interrupts throughout.
std::optional<struct sigaction> s_beforeWork;

// Answers what the signal did before.
struct sigaction Catch(int signal) {
  struct sigaction before {};
  sigaction(signal, nullptr, &before);
  if (before.sa_handler == SIG_IGN) return before;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  return before;
}

}  // namespace

void CatchInterrupts() {
  s_catching = true;
  Catch(SIGINT);
  Catch(SIGTERM);
  Catch(SIGHUP);
}

bool RunStopRequested() { return s_stopRequested != 0; }

void RaiseIfStopRequested() {
  if (s_stopRequested) Raise(kErrorCancelled, "The run is to stop.");
}

void BeginInterruptibleWork() {
  s_workInterrupted = 0;
  s_inWork = 1;
  if (!s_catching && !s_beforeWork) s_beforeWork = Catch(SIGINT);
}

void EndInterruptibleWork() {
  s_inWork = 0;
  if (s_beforeWork) sigaction(SIGINT, &*s_beforeWork, nullptr);
  s_beforeWork.reset();
}

bool WorkInterrupted() { return s_stopRequested != 0 || (s_inWork && s_workInterrupted); }

}  // namespace host
