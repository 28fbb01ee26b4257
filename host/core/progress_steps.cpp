#include "core/progress_steps.h"

#include "core/error.h"

namespace host {

ProgressSteps::ProgressSteps(const ProgressMonitor* monitor, void* monitorData, CancelProc cancel,
                             void* cancelData, int32_t count)
    : monitor_(monitor), monitorData_(monitorData), cancel_(cancel), cancelData_(cancelData) {
  if (monitor_ && monitor_->setDuration) monitor_->setDuration(count, monitorData_);
  if (monitor_ && monitor_->setCurrentValue) monitor_->setCurrentValue(0, monitorData_);
}

bool ProgressSteps::Step() {
  if (monitor_ && monitor_->setCurrentValue) monitor_->setCurrentValue(++done_, monitorData_);
  return cancel_ && cancel_(cancelData_);
}

void ProgressSteps::StepOrRaise() {
  if (Step()) Raise(kErrorCancelled, "The user stopped the operation.");
}

}  // namespace host
