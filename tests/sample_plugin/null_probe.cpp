// A plug-in that calls every selector of the exported table with null and zero arguments, each in
// a process of its own, so that what the hosting guide says of null handles can be checked.
//
// Its document method `probeNullHandles()` answers one line a selector that takes a handle or any
// other pointer: the name, a blank and what came of it: "null", "non-null", a number, "returns",
// "raises 0x40000003", or "crashes".
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <type_traits>

#include "plugin_entry.h"
#include "tezra/host/kernel.h"
#include "tezra/tzhft.h"

namespace {

const TZHFTTable* tz = nullptr;

template <class Result, class... Arguments>
std::string CallWithNothing(Result (*operation)(Arguments...)) {
  if constexpr (std::is_void_v<Result>) {
    operation(Arguments{}...);
    return "returns";
  } else {
    const Result result = operation(Arguments{}...);
    if constexpr (std::is_pointer_v<Result>) {
      return result ? "non-null" : "null";
    } else if constexpr (std::is_arithmetic_v<Result> || std::is_enum_v<Result>) {
      return std::to_string(static_cast<long long>(result));
    } else {
      return "a value";
    }
  }
}

template <class Result, class... Arguments>
constexpr bool TakesPointers(Result (*)(Arguments...)) {
  return (std::is_pointer_v<Arguments> || ...);
}

// What the call gives, found in a child process, which may die of it.
template <class Operation>
std::string Outcome(Operation operation) {
  int channel[2];
  if (pipe(channel) != 0) return "unknown";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string outcome;
    HostKernel_PushErrorFrame(nullptr, CQS::throwInternalException);
    try {
      outcome = CallWithNothing(operation);
    } catch (const CQS::InternalException& failure) {
      char code[32];
      std::snprintf(code, sizeof code, "raises 0x%08X", static_cast<unsigned>(failure.code));
      outcome = code;
    }
    HostKernel_PopErrorFrame();
    const ssize_t written = write(channel[1], outcome.data(), outcome.size());
    _exit(written == static_cast<ssize_t>(outcome.size()) ? 0 : 1);
  }
  close(channel[1]);
  std::string outcome;
  char buffer[64];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
    outcome.append(buffer, got);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return outcome.empty() ? "crashes" : outcome;
}

QSBool ProbeNullHandles(TZObject, const char*, TZObject, TZVal result) {
  std::string lines;
#define SELECTOR(number, Result, Name, Parameters) \
  if (TakesPointers(tz->Name)) lines += std::string(#Name) + ' ' + Outcome(tz->Name) + '\n';
#define NOT_IMPLEMENTED(number)
#include "tezra/tzhft.def"
#undef SELECTOR
#undef NOT_IMPLEMENTED
  tz->TZValSetString(result, lines.c_str());
  return true;
}

void ExtendDocument(TZContext, TZObject doc) {
  tz->TZObjectSetPreciseCallProc(doc, "probeNullHandles", ProbeNullHandles);
}

QSBool Import() {
  tz = static_cast<const TZHFTTable*>(
      HostKernel_GetTable(HostKernel_AtomFromString(kTZHFTName), kTZHFTVersion));
  return tz != nullptr;
}

QSBool Init() { return tz->TZRegisterClientTZObject(ExtendDocument, "Doc"); }

}  // namespace

const PluginSteps kPluginSteps{"NullProbe", Import, Init};
