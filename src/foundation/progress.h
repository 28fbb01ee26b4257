// The viewer's progress bar over long work, and the user's way to stop that work.
#pragma once

#include "foundation/string_ids.h"
#include "foundation/text.h"
#include "tezra/host/progress.h"

// Takes the viewer's monitor and cancel procedure; any of them may be missing, and is then
// skipped. A bar that was begun ends on every way out. A host operation that reports on its own is
// handed the monitor and the cancel procedure.
class Progress {
 public:
  // A bar that begins when the work does.
  Progress();
  // Begins the bar at once with its text and, when it is known, the number of steps.
  explicit Progress(StrIDS text, int32_t duration = 0);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress();

  void Begin(int32_t duration);
  // An empty text clears the bar's.
  void SetText(const CQSText& text);
  void SetText(StrIDS text);
  // Counts that much work done. False when the user has asked to stop, and the text is then
  // cleared.
  bool Advance(int32_t amount = 1);

  const ProgressMonitor* monitor() const { return monitor_; }
  void* monitorData() const { return monitorData_; }
  CancelProc cancel() const { return cancel_; }
  void* cancelData() const { return cancelData_; }

 private:
  const ProgressMonitor* monitor_ = nullptr;
  void* monitorData_ = nullptr;
  CancelProc cancel_ = nullptr;
  void* cancelData_ = nullptr;
  int32_t done_ = 0;
  bool begun_ = false;
};
