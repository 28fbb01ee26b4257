#include "foundation/progress.h"

#include "foundation/local_strings.h"
#include "tezra/host/application.h"

Progress::Progress() {
  monitor_ = HostApplication_GetProgressMonitor(&monitorData_);
  cancel_ = HostApplication_GetCancelProc(&cancelData_);
}

Progress::Progress(StrIDS text, int32_t duration) : Progress() {
  Begin(duration);
  SetText(text);
}

Progress::~Progress() {
  if (begun_ && monitor_ && monitor_->endOperation) monitor_->endOperation(monitorData_);
}

void Progress::Begin(int32_t duration) {
  begun_ = true;
  if (!monitor_) return;
  if (duration > 0 && monitor_->setDuration) monitor_->setDuration(duration, monitorData_);
  if (monitor_->beginOperation) monitor_->beginOperation(monitorData_);
}

void Progress::SetText(const CQSText& text) {
  if (!monitor_ || !monitor_->setText) return;
  monitor_->setText(text.isEmpty() ? nullptr : text.get(), monitorData_);
}

void Progress::SetText(StrIDS text) { SetText(CQSText::FromUtf8(LocalText(text))); }

bool Progress::Advance(int32_t amount) {
  if (amount != 0 && monitor_ && monitor_->setCurrentValue) {
    done_ += amount;
    monitor_->setCurrentValue(done_, monitorData_);
  }
  if (!cancel_ || !cancel_(cancelData_)) return true;
  SetText(CQSText());
  return false;
}
