// The members of `app` that run a script later, once or again and again, from the host's idle time.
#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/notifications.h"
#include "objects/app/app_members.h"
#include "plugin/scripts/run_with_event.h"
#include "runtime/context.h"
#include "runtime/script.h"
#include "runtime/stack.h"
#include "tezra/host/application.h"
#include "tezra/numbers.h"

namespace {

constexpr char kTimeOutClass[] = "TimeOut";
constexpr char kTimeOutKey[] = "TimeOutContext";

struct TimeOutRecord {
  PDDoc doc;  // Null for a timer of no document.
  std::u16string script;
  bool repeat;
  bool abortAllowed;
  bool allowModal;
  bool setByUserCode;  // Its text is then user code too, though it runs under a document's event.
  bool armed = false;
  bool registered = true;
  TZObject object = nullptr;
};

// The live timers, in the order of their making. A record that runs is shared with its run, which
// outlasts a script that clears the timer or closes the document.
std::vector<std::shared_ptr<TimeOutRecord>> s_timeOutList;

void TimeOutIdleProc(void* clientData);

std::shared_ptr<TimeOutRecord> FindTimeOut(const TimeOutRecord* record) {
  const auto found = std::ranges::find(s_timeOutList, record, &std::shared_ptr<TimeOutRecord>::get);
  return found == s_timeOutList.end() ? nullptr : *found;
}

void StopTimeOut(TimeOutRecord& record) {
  if (!std::exchange(record.registered, false)) return;
  IgnoreErrors([&] { HostApplication_UnregisterIdleProc(TimeOutIdleProc, &record); });
}

void ForgetTimeOut(const TimeOutRecord* record) {
  std::erase_if(s_timeOutList, [&](const auto& entry) { return entry.get() == record; });
}

void RunTimeOut(TimeOutRecord& record) {
  const TZObject object = record.object;
  TZObjectAcquire(object);
  const TZContext context = TZObjectGetContext(object);
  {
    const TempScope scope(context);
    const TZObject event = NewEvent(context, {record.doc ? "Doc" : "App", "Exec"});
    TZEventSetTarget(event, object);
    RunScript(record.doc, record.script, event,
              {.abortAllowed = record.abortAllowed, .userCode = record.setByUserCode});
  }
  TZObjectRelease(object);
}

// The first call only arms the timer, so that the script runs a period after it was set.
void TimeOutIdleProc(void* clientData) {
  const auto record = FindTimeOut(static_cast<TimeOutRecord*>(clientData));
  if (!record || !record->registered) return;
  if (!std::exchange(record->armed, true)) return;
  if (!record->allowModal && HostApplication_IsModal()) return;
  // Before the run, so that a time-out never runs twice.
  if (!record->repeat) StopTimeOut(*record);
  CatchHostError([&] { RunTimeOut(*record); });
}

QSBool TimeOutDestructProc(TZObject object, const char*, TZObject, TZVal) {
  auto* record = GetPrivate<TimeOutRecord*>(object, kTimeOutKey);
  if (!record) return true;
  TZObjectSetPrivateData(object, kTimeOutKey, nullptr);
  StopTimeOut(*record);
  ForgetTimeOut(record);
  return true;
}

// A document's timers end with it; their objects stay, without a record.
void TimeOutDocWillCloseProc(PDDoc doc, void*) {
  std::erase_if(s_timeOutList, [&](const std::shared_ptr<TimeOutRecord>& record) {
    if (record->doc != doc) return false;
    TZObjectSetPrivateData(record->object, kTimeOutKey, nullptr);
    StopTimeOut(*record);
    return true;
  });
}

// 60 ticks a second, truncated.
uint32_t TicksOf(double milliseconds) { return Saturate<uint32_t>(milliseconds * 3.0 / 50.0); }

void MakeTimeOut(Call& call, const std::u16string& script, double milliseconds, bool allowModal,
                 bool repeat) {
  if (!(milliseconds > 0)) throw ScriptError::Range();
  const uint32_t ticks = TicksOf(milliseconds);
  // A document's code sets a timer for its own document, whichever document's run it is in.
  const TZObject self = CallingScope();
  if (!self) return call.Return(nullptr);
  const bool isDoc = std::string_view(TZObjectGetClassName(self)) == "Doc";
  if (isDoc && IsDead(self)) return call.Return(nullptr);

  const auto record = std::make_shared<TimeOutRecord>(TimeOutRecord{
      .doc = GetPrivate<PDDoc>(self, kPDDocKey),
      .script = script,
      .repeat = repeat,
      .abortAllowed = GetJSAbortAllowed(call.context()),
      .allowModal = allowModal,
      .setByUserCode = TZIsUserEventOnTop() && !TZIsCalledByDocumentCode() &&
                       !TZIsExecutingImplicitFunction(call.context()),
  });
  const TZObject object = TZObjectCreate(call.context(), kTemporary, kTimeOutClass, nullptr);
  TZObjectSetPrivateData(object, kPDDocKey, record->doc);
  TZObjectSetDestructProc(object, TimeOutDestructProc);
  RegisterNotification<Notification::kDocWillClose>(MakeCallback(TimeOutDocWillCloseProc));

  HostApplication_RegisterIdleProc(TimeOutIdleProc, record.get(), ticks);
  record->object = object;
  TZObjectSetPrivateData(object, kTimeOutKey, record.get());
  s_timeOutList.push_back(record);
  call.Return(object);
}

void QTZAppSetTimeOutCall(Call& call) {
  std::u16string script;
  double milliseconds = 1000;
  bool allowModal = false;
  call.Parse(Required("cExpr", script), Optional("nMilliseconds", milliseconds),
             Optional("bAllowModal", allowModal));
  MakeTimeOut(call, script, milliseconds, allowModal, /*repeat=*/false);
}

void QTZAppSetIntervalCall(Call& call) {
  std::u16string script;
  double milliseconds = 0;
  bool allowModal = false;
  call.Parse(Required("cExpr", script), Required("nMilliseconds", milliseconds),
             Optional("bAllowModal", allowModal));
  MakeTimeOut(call, script, milliseconds, allowModal, /*repeat=*/true);
}

// Clearing stops the timer; its record goes with its object, or with its document.
void QTZAppClearTimeOutCall(Call& call) {
  TZObject timeOut = nullptr;
  call.Parse(Required("oTime", timeOut));
  if (!timeOut || std::string_view(TZObjectGetClassName(timeOut)) != kTimeOutClass) {
    throw ScriptError::Type("oTime");
  }
  if (auto* record = GetPrivate<TimeOutRecord*>(timeOut, kTimeOutKey)) StopTimeOut(*record);
}

constexpr Member kMembers[] = {
    Method<QTZAppSetTimeOutCall>("setTimeOut"),
    Method<QTZAppClearTimeOutCall>("clearTimeOut"),
    Method<QTZAppSetIntervalCall>("setInterval"),
    Method<QTZAppClearTimeOutCall>("clearInterval"),
};

}  // namespace

constinit const MemberList kAppTimerMembers = kMembers;
