// The progress bar of long work, which shows on a terminal as a line that is written over. The
// cancel procedure tells the work, and running scripts, of interrupts (core/interrupts.h).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "core/error.h"
#include "core/interrupts.h"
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
  if (!progress.running) BeginInterruptibleWork();
  progress = {.running = true};
  Draw(progress);
}

void End(void* clientData) {
  Progress& progress = Of(clientData);
  if (!std::exchange(progress.running, false)) return;
  EndInterruptibleWork();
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

bool Interrupted(void*) { return WorkInterrupted(); }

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
