// The steps of a long operation, told to the progress monitor that a plug-in hands it.
#pragma once

#include "tezra/host/progress.h"

namespace host {

class ProgressSteps {
 public:
  // Any of them may be null. The monitor learns the number of steps.
  ProgressSteps(const ProgressMonitor* monitor, void* monitorData, CancelProc cancel,
                void* cancelData, int32_t count);

  // Counts a step done, and answers whether the user has asked to stop.
  bool Step();
  // The same, raising kErrorCancelled, for work that is undone when it stops.
  void StepOrRaise();

 private:
  const ProgressMonitor* monitor_;
  void* monitorData_;
  CancelProc cancel_;
  void* cancelData_;
  int32_t done_ = 0;
};

}  // namespace host
