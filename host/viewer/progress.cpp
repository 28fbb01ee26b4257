// The progress bar of long work, which shows on a terminal as a line that is written over. An
// interrupt (Ctrl-C) while the work runs asks it to stop, as a Stop button would.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>

#include "core/error.h"
#include "core/text.h"
#include "tezra/host/application.h"

namespace host {
namespace {

constexpr int kBarWidth = 30;

struct Progress {
  bool running = false;
  int32_t duration = 0;
  int32_t value = 0;
  std::string text;
};

Progress s_progress;

volatile std::sig_atomic_t s_interrupted = 0;
struct sigaction s_interruptBefore {};

void Interrupt(int) { s_interrupted = 1; }

// From the start of an operation to its end, an interrupt is a request to stop it, unless the
// viewer was started to ignore interrupts.
void CatchInterrupts(bool on) {
  s_interrupted = 0;
  if (on) {
    struct sigaction action {};
    action.sa_handler = Interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &s_interruptBefore);
    if (s_interruptBefore.sa_handler == SIG_IGN) sigaction(SIGINT, &s_interruptBefore, nullptr);
  } else {
    sigaction(SIGINT, &s_interruptBefore, nullptr);
  }
}

bool OnTerminal() { return isatty(STDERR_FILENO) != 0; }

void Draw(Progress& progress) {
  if (!progress.running || !OnTerminal()) return;
  const double share =
      progress.duration > 0 ? std::clamp(double(progress.value) / progress.duration, 0.0, 1.0) : 0;
  const int filled = static_cast<int>(share * kBarWidth);
  std::fprintf(stderr, "\r%s [%s%s] %3d%%", progress.text.c_str(), std::string(filled, '#').c_str(),
               std::string(kBarWidth - filled, ' ').c_str(), static_cast<int>(share * 100));
  std::fflush(stderr);
}

Progress& Of(void* clientData) { return Deref(static_cast<Progress*>(clientData)); }

void Begin(void* clientData) {
  Progress& progress = Of(clientData);
  if (!progress.running) CatchInterrupts(true);
  progress = {.running = true};
  Draw(progress);
}

void End(void* clientData) {
  Progress& progress = Of(clientData);
  if (!std::exchange(progress.running, false)) return;
  CatchInterrupts(false);
  if (OnTerminal()) std::fputs("\n", stderr);
}

void SetDuration(int32_t duration, void* clientData) {
  Of(clientData).duration = duration;
  Draw(Of(clientData));
}

void SetValue(int32_t value, void* clientData) {
  Of(clientData).value = value;
  Draw(Of(clientData));
}

int32_t GetDuration(void* clientData) { return Of(clientData).duration; }

int32_t GetValue(void* clientData) { return Of(clientData).value; }

void SetText(QSConstText text, void* clientData) {
  Of(clientData).text = Utf8Of(text);
  Draw(Of(clientData));
}

constexpr ProgressMonitor kMonitor{.beginOperation = Begin,
                                   .endOperation = End,
                                   .setDuration = SetDuration,
                                   .setCurrentValue = SetValue,
                                   .getDuration = GetDuration,
                                   .getCurrentValue = GetValue,
                                   .setText = SetText};

bool Interrupted(void*) { return s_interrupted != 0; }

}  // namespace

const ProgressMonitor* HostApplication_GetProgressMonitor(void** clientData) {
  Deref(clientData) = &s_progress;
  return &kMonitor;
}

CancelProc HostApplication_GetCancelProc(void** clientData) {
  Deref(clientData) = nullptr;
  return Interrupted;
}

}  // namespace host
