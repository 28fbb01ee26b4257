// The viewer's progress bar over work on pages, and the user's way to stop that work.
#pragma once

#include "foundation/string_ids.h"
#include "tezra/host/progress.h"

// Begins the bar with its text and, when it is known, the number of steps; ends it on every way
// out. A host operation that reports on its own is handed the monitor and the cancel procedure.
class Progress {
 public:
  explicit Progress(StrIDS text, int32_t duration = 0);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress();

  // Counts a step done. False when the user has asked to stop, and the text is then cleared.
  bool Advance();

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
};
