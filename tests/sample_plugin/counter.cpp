// A second plug-in, which knows Tezra only through the exported table.
//
// It adds the class `Counter`, and to every document the method `measure`.
#include "plugin_entry.h"
#include "tezra/host/kernel.h"
#include "tezra/tzhft.h"

namespace {

// Reaches the host through one table of functions, and uses it to register a class and a document
// method. Import fetches the table into tz and has to succeed before Init or a callback runs, as
// they call through that pointer unchecked. Init registers two callbacks, which later install the
// script functions on the global object and on documents. Counters keep their state as private
// data on their own script object.
constexpr char kCountKey[] = "Count";

const TZHFTTable* tz = nullptr;

void SetCount(TZObject counter, intptr_t count) {
  // The number itself is stored in the pointer's bits, so nothing is allocated and nothing needs
  // freeing.
  tz->TZObjectSetPrivateData(counter, kCountKey, reinterpret_cast<void*>(count));
}

// Fills the one required parameter, or makes the parser's error pending.
bool Parse(TZObject self, const char* member, TZObject arguments, _TZArgParseRec parameter) {
  // The empty record marks the end of the parameters.
  _TZArgParseRec parameters[] = {parameter, {}};
  _TZArgParseErrorRec error{};
  int32_t index = 0;
  return tz->TZArgParse(parameters, tz->TZObjectGetContext(self), arguments, &index, &error) ||
         tz->TZThrowExceptionExVoid(self, member, nullptr, error.type, error.datum);
}

QSBool Next(TZObject self, const char*, TZObject, TZVal result) {
  // The result is the count from before the step: a counter started at 5 answers 5, then 6.
  const auto count = reinterpret_cast<intptr_t>(tz->TZObjectGetPrivateData(self, kCountKey));
  SetCount(self, count + 1);
  tz->TZValSetInt32(result, static_cast<int32_t>(count));
  return true;
}

QSBool ConstructCounter(TZObject self, const char* name, TZObject arguments, TZVal) {
  int32_t start = 0;
  if (!Parse(self, name, arguments, {"nStart", TZArgType::kNumber, true, false, &start})) {
    return false;
  }
  SetCount(self, start);
  tz->TZObjectSetPreciseCallProc(self, "next", Next);
  return true;
}

// Answers the length of its argument as a string.
QSBool Measure(TZObject self, const char* name, TZObject arguments, TZVal result) {
  TZVal value = nullptr;
  if (!Parse(self, name, arguments, {"value", TZArgType::kValue, false, false, &value})) {
    return false;
  }
  size_t length = 0;
  // On failure the callback returns false and leaves the result unset.
  if (!tz->TZValGetStringStream(value, kTemporary, &length)) return false;
  tz->TZValSetUns32(result, length);
  return true;
}

void InitContext(TZContext context, void*) {
  tz->TZClassCreate(context, tz->TZContextGetGlobalObject(context), nullptr, "Counter",
                    ConstructCounter);
}

void ExtendDocument(TZContext, TZObject doc) {
  tz->TZObjectSetPreciseCallProc(doc, "measure", Measure);
}

QSBool Import() {
  tz = static_cast<const TZHFTTable*>(
      HostKernel_GetTable(HostKernel_AtomFromString(kTZHFTName), kTZHFTVersion));
  return tz != nullptr;
}

QSBool Init() {
  return tz->TZRegisterClientInitTerm(InitContext, nullptr, nullptr) &&
         tz->TZRegisterClientTZObject(ExtendDocument, "Doc");
}

}  // namespace

const PluginSteps kPluginSteps{"Counter", Import, Init};
