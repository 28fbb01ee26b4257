// `app.thermometer`: the viewer's progress bar for long scripts, and whether the user asked them
// to stop. Nested begin and end pairs share the one current thermometer.
#include "objects/app/thermometer.h"

#include "runtime/clients.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "tezra/host/application.h"

namespace {

constexpr char kThermometerClass[] = "Thermometer";
constexpr char kThermometerKey[] = "Thermometer";

struct ThermometerRec {
  const ProgressMonitor* monitor = nullptr;
  void* monitorData = nullptr;
  CancelProc cancel = nullptr;
  void* cancelData = nullptr;
  int32_t depth = 0;  // Calls of begin that no end has matched.

  // Runs a slot of the monitor that it has; with none, the answer is the fallback.
  template <class Slot, class... Arguments>
  auto Run(Slot ProgressMonitor::*slot, Arguments... arguments) const {
    using Result = decltype((monitor->*slot)(arguments..., monitorData));
    if (!monitor || !(monitor->*slot)) return Result();
    return (monitor->*slot)(arguments..., monitorData);
  }
};

// The current thermometer, which holds a reference to its object.
TZObject s_Thermometer = nullptr;

ThermometerRec* RecordOf(TZObject object) {
  return GetPrivate<ThermometerRec*>(object, kThermometerKey);
}

// Makes the object an ordinary one, which lives as long as scripts hold it.
void Retire() { TZObjectRelease(std::exchange(s_Thermometer, nullptr)); }

int32_t GetDuration(LiveCall& call) {
  const ThermometerRec* record = RecordOf(call.self());
  return record ? record->Run(&ProgressMonitor::getDuration) : 0;
}

void SetDuration(LiveCall& call, TZVal value) {
  if (const ThermometerRec* record = RecordOf(call.self())) {
    record->Run(&ProgressMonitor::setDuration, TZValGetInt32(value));
  }
}

int32_t GetValue(LiveCall& call) {
  const ThermometerRec* record = RecordOf(call.self());
  return record ? record->Run(&ProgressMonitor::getCurrentValue) : 0;
}

void SetValue(LiveCall& call, TZVal value) {
  if (const ThermometerRec* record = RecordOf(call.self())) {
    record->Run(&ProgressMonitor::setCurrentValue, TZValGetInt32(value));
  }
}

void SetText(LiveCall& call, const CQSText& text) {
  if (const ThermometerRec* record = RecordOf(call.self())) {
    record->Run(&ProgressMonitor::setText, static_cast<QSConstText>(text.get()));
  }
}

bool GetCancelled(LiveCall& call) {
  const ThermometerRec* record = RecordOf(call.self());
  return record && record->cancel && record->cancel(record->cancelData);
}

void Begin(LiveCall& call) {
  ThermometerRec* record = RecordOf(call.self());
  if (record && ++record->depth == 1) record->Run(&ProgressMonitor::beginOperation);
}

// The end that matches the first begin ends the viewer's operation and retires the thermometer;
// one on a thermometer retired already leaves the current one alone.
void End(LiveCall& call) {
  ThermometerRec* record = RecordOf(call.self());
  if (!record) return;
  record->depth = std::max(record->depth - 1, 0);
  if (record->depth > 0) return;
  if (call.self() == s_Thermometer) Retire();
  record->Run(&ProgressMonitor::endOperation);
}

std::string Describe(LiveCall&) { return std::string("[object ") + kThermometerClass + "]"; }

constexpr Member kThermometerMembers[] = {
    Property<GetDuration, SetDuration>("duration"),
    Property<GetValue, SetValue>("value"),
    {.name = "text", .set = AccessorProc<SetText, Access::kWrite>},
    Getter<GetCancelled>("cancelled"),
    Method<Describe>("toString"),
    Method<Begin>("begin"),
    Method<End>("end"),
};

QSBool ThermometerDestructProc(TZObject object, const char*, TZObject, TZVal) {
  delete RecordOf(object);
  TZObjectSetPrivateData(object, kThermometerKey, nullptr);
  return true;
}

TZObject GetThermometer(TZContext context) {
  if (s_Thermometer) return s_Thermometer;
  const TempScope scope(context);
  const TZObject object = TZObjectCreate(context, kTemporary, kThermometerClass, nullptr);
  if (!object) return nullptr;
  TZObjectSetParent(object, nullptr);
  AddMembers(object, kThermometerMembers);
  TZObjectSetDestructProc(object, ThermometerDestructProc);
  TZObjectAcquire(object);
  s_Thermometer = object;
  TZClientAddTZObject(context, object, kThermometerClass);

  auto record = std::make_unique<ThermometerRec>();
  record->monitor = HostApplication_GetProgressMonitor(&record->monitorData);
  record->cancel = HostApplication_GetCancelProc(&record->cancelData);
  TZObjectSetPrivateData(object, kThermometerKey, record.release());
  return object;
}

void QTZAppGetThermometer(LiveCall& call) {
  if (const TZObject thermometer = GetThermometer(call.context())) call.Return(thermometer);
}

constexpr Member kAppMembers[] = {Getter<QTZAppGetThermometer>("thermometer")};

void AddThermometer(TZContext, TZObject app) { AddMembers(app, kAppMembers); }

}  // namespace

void QTZProgressMonitorInit() { TZRegisterClientTZObject(AddThermometer, "App"); }

// Whatever document started the work, its report ends with any window.
PDDoc QTZProgressMonitorWillClose(PDDoc doc) {
  if (!s_Thermometer) return doc;
  if (const ThermometerRec* record = RecordOf(s_Thermometer); record && record->depth > 0) {
    record->Run(&ProgressMonitor::endOperation);
  }
  MarkDead(s_Thermometer);
  Retire();
  return doc;
}
