// Runs console input through the table that the script plug-in exports.
#include "viewer/console_input.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "core/atom.h"
#include "core/interrupts.h"
#include "core/report.h"
#include "core/text.h"
#include "tezra/host/data.h"
#include "tezra/host/kernel.h"
#include "tezra/owned.h"
#include "tezra/tzhft.h"
#include "tezra/unicode.h"

namespace host {
namespace {

// Set by the plug-in as a script starts; the script may clear it again.
constexpr char kReturnCodeKey[] = "bRetCode";
// An event's kind, in its cabinet.
constexpr char kEventTypeKey[] = "qsType";
constexpr char kEventNameKey[] = "qsName";
constexpr char kConsoleType[] = "Console";
constexpr char kExecName[] = "Exec";

const TZHFTTable& ScriptTable() {
  const HFT table = HostKernel_GetTable(AtomOf(kTZHFTName), kTZHFTVersion);
  if (!table) Raise(kErrorNotImplemented, "No plug-in runs scripts.");
  return *static_cast<const TZHFTTable*>(table);
}

QSCabinet CabinetOf(const TZHFTTable& tz, TZObject event) {
  return static_cast<QSCabinet>(tz.TZObjectGetPrivateData(event, "Event"));
}

TZObject NewConsoleEvent(const TZHFTTable& tz, TZContext context, const std::string& fileName) {
  const TZObject event = tz.TZEventNew(context, nullptr);
  const QSCabinet cabinet = CabinetOf(tz, event);
  HostData_CabinetPutAtom(cabinet, kEventTypeKey, AtomOf(kConsoleType));
  HostData_CabinetPutAtom(cabinet, kEventNameKey, AtomOf(kExecName));
  HostData_CabinetPutBool(cabinet, kReturnCodeKey, false);
  if (!fileName.empty()) {
    tz.TZObjectSet(event, tz.TZValCreateString(context, kTemporary, "fileName"),
                   tz.TZValCreateString(context, kTemporary, fileName.c_str()));
  }
  return event;
}

ConsoleOutcome Failure(const std::string& cause) {
  Report("tezra-host: " + cause);
  return {.failure = cause};
}

ConsoleOutcome OutcomeWithValue(const TZHFTTable& tz, TZContext context, TZVal value) {
  if (tz.TZValGetType(value) == TZValType::kUndefined) return {.succeeded = true};
  const Owned<QSText, HostData_DestroyText> text(tz.TZValGetText(value));
  if (text) return {.succeeded = true, .value = Utf8Of(text.get())};
  tz.TZClearPendingException(context);
  return Failure("The script's value cannot be turned into text.");
}

}  // namespace

ConsoleOutcome RunConsoleInput(const ConsoleInput& input) {
  if (input.text.empty()) return {.succeeded = true};
  const CallUnderWay call(CallUnderWay::Into::kPlugin);
  const TZHFTTable& tz = ScriptTable();
  const TZContext context = tz.TZGetPrivateContext();
  if (!context) Raise(kErrorGeneral, "The script engine cannot be started.");

  // The document's own scripts must be done before the privileged event is pushed.
  const PDDoc doc = tz.TZGetActiveDoc();
  if (doc) tz.TZDocReInit(doc, /*onlyOnce=*/true);

  tz.TZContextPushTempScope(context);
  const OnExit popScope([&] { tz.TZContextPopTempScope(context); });
  const TZObject event = NewConsoleEvent(tz, context, input.fileName);
  const ScriptErrorWatch errors(kConsoleType, kExecName);

  // The event stays until the value is text, since converting it can run script, and an empty event
  // stack allows everything.
  tz.TZEventStackPush(event);
  const OnExit popEvent([&] { tz.TZEventStackPop(); });

  // A refused run also answers true, but leaves the value at an object that no script can reach.
  const TZObject untouched = tz.TZObjectCreate(context, kTemporary, "Object", nullptr);
  const TZVal value = tz.TZValCreateObject(context, kTemporary, untouched);
  if (!tz.TZExecuteScriptWithEvent(doc, nullptr, MarkedText(input.text).Terminated(), event, value,
                                   /*push=*/false, /*abortAllowed=*/true)) {
    const std::string failure = errors.Failed() ? errors.FirstError() : "The script was stopped.";
    // A script that the person stopped has not failed: the run tells of the stop itself.
    if (RunStopRequested()) return {.failure = failure};
    if (!errors.Failed()) return Failure(failure);
    if (input.errorsToStandardError) Report(failure);
    return {.failure = failure};
  }
  const bool refused = !HostData_CabinetGetBool(CabinetOf(tz, event), kReturnCodeKey, false) &&
                       tz.TZValGetType(value) == TZValType::kObject &&
                       tz.TZValGetObject(value, kTemporary) == untouched;
  if (refused) return Failure("The script was not run, because JavaScript is disabled.");
  return input.wantsValue ? OutcomeWithValue(tz, context, value) : ConsoleOutcome{true};
}

ScriptErrorWatch::ScriptErrorWatch(std::string_view eventType, std::string_view eventName)
    : context_(ScriptTable().TZGetPrivateContext()),
      eventType_(AtomOf(eventType)),
      eventName_(AtomOf(eventName)),
      locationEnd_(":" + std::string(eventName)) {
  if (!context_) Raise(kErrorGeneral, "The script engine cannot be started.");
  ScriptTable().TZContextInsertErrorReporter(context_, Note, /*skippable=*/false, this);
}

ScriptErrorWatch::~ScriptErrorWatch() {
  ScriptTable().TZContextEraseErrorReporter(context_, Note, this);
}

QSBool ScriptErrorWatch::Note(TZContext, int32_t, int32_t, const char* message, void* watch) {
  auto& self = *static_cast<ScriptErrorWatch*>(watch);
  // The script that failed is the one whose event is on top while its error is reported.
  const TZObject event = ScriptTable().TZEventStackGetTop();
  const QSCabinet kind = event ? CabinetOf(ScriptTable(), event) : nullptr;
  if (!kind || HostData_CabinetGetAtom(kind, kEventTypeKey, kNullAtom) != self.eventType_ ||
      HostData_CabinetGetAtom(kind, kEventNameKey, kNullAtom) != self.eventName_) {
    return true;
  }
  if (!std::exchange(self.failed_, true) && message) {
    std::vector<std::string_view> lines;
    for (std::string_view rest(message); !rest.empty();) {
      const size_t end = std::min(rest.find('\n'), rest.size());
      lines.push_back(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    const auto location = std::ranges::find_if(
        lines, [&](std::string_view line) { return line.ends_with(self.locationEnd_); });
    self.firstError_ = lines.empty() ? "" : std::string(lines.front());
    for (auto line = location == lines.end() ? location : location + 1; line != lines.end();
         ++line) {
      const size_t start = line->find_first_not_of(' ');
      if (start != std::string_view::npos)
        self.firstError_ += " " + std::string(line->substr(start));
    }
  }
  return true;
}

}  // namespace host
