#include "objects/doc/page_progress.h"

#include "foundation/local_strings.h"
#include "foundation/text.h"
#include "tezra/host/application.h"

Progress::Progress(StrIDS text, int32_t duration) {
  monitor_ = HostApplication_GetProgressMonitor(&monitorData_);
  cancel_ = HostApplication_GetCancelProc(&cancelData_);
  if (!monitor_) return;
  if (monitor_->beginOperation) monitor_->beginOperation(monitorData_);
  if (monitor_->setText) monitor_->setText(CQSText::FromUtf8(LocalText(text)).get(), monitorData_);
  if (duration > 0 && monitor_->setDuration) monitor_->setDuration(duration, monitorData_);
}

Progress::~Progress() {
  if (monitor_ && monitor_->endOperation) monitor_->endOperation(monitorData_);
}

bool Progress::Advance() {
  if (monitor_ && monitor_->setCurrentValue) monitor_->setCurrentValue(++done_, monitorData_);
  if (!cancel_ || !cancel_(cancelData_)) return true;
  if (monitor_ && monitor_->setText) monitor_->setText(CQSText().get(), monitorData_);
  return false;
}
