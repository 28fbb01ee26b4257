// Page transitions of presentations: how long a page shows, and the effect that brings it in.
#include <cmath>

#include "foundation/progress.h"
#include "hostdata/cos/smart_page.h"
#include "hostdata/pdf/transitions.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/numbers.h"

namespace {

// Durations are in whole 1/65536 seconds, and scripts read them in single precision.
TZVal Seconds(TZContext context, QSFixed duration) {
  return NewValue(context, static_cast<float>(FixedToDouble(duration)));
}

// [seconds shown, transition, seconds of the transition]; a page without one reads
// [-1, "Replace", 1]. Null when the page's entries cannot be read.
void GetPageTransition(DocCall& call) {
  int32_t number = 0;
  call.Parse(Optional("nPage", number));
  const PDDoc doc = call.Document();
  call.RequirePage(number, "nPage");
  TransitionData data;
  const CSmartPDPage page(doc, number);
  if (!QFPDPageGetTransition(page, data)) return call.Return(nullptr);
  const TZContext context = call.context();
  call.Return(std::vector<TZVal>{Seconds(context, data.pageDuration),
                                 NewValue(context, HostKernel_AtomToString(data.name)),
                                 Seconds(context, data.transitionDuration)});
}

void SetPageTransitions(DocCall& call) {
  call.Document(PermissionOperation::kModify, PermissionObject::kPage);
  std::optional<int32_t> start, end;
  TZObject settings = nullptr;
  call.Parse(Optional("nStart", start), Optional("nEnd", end), Optional("aTrans", settings));
  const PDDoc doc = call.Document();
  const PageRange range = call.Range(start, end, call.AllPages());

  // Setting transitions always shows the pages: the record is never hidden.
  TransitionData data;
  TransitionDataInit(data);
  if (settings) {
    const auto element = [&](uint32_t index) -> TZVal {
      const TZVal value = GetProperty<TZVal>(settings, index);
      return TZValGetType(value) == TZValType::kUndefined ? nullptr : value;
    };
    const auto seconds = [](TZVal value) {
      const double number = ValueAs<double>(value);
      if (!std::isfinite(number)) throw ScriptError::Type("aTrans");
      return DoubleToFixed(number);
    };
    if (const TZVal shown = element(0)) {
      data.pageDuration = seconds(shown);
      if (const TZVal name = element(1)) {
        const QSAtom atom = HostKernel_AtomFromString(ValueAs<std::string>(name).c_str());
        if (!QVAppTransitionNameIsValid(atom)) throw ScriptError::Type("aTrans");
        data.name = atom;
        if (const TZVal duration = element(2)) data.transitionDuration = seconds(duration);
      }
    }
  }

  Progress progress(IDS_PROGRESSMONITOR_PAGETRANSITIONS, range.size());
  for (int32_t number = range.first; number <= range.last; ++number) {
    {
      const CSmartPDPage page(doc, number);
      QFPDPageSetTransition(page, data);
    }
    if (!progress.Advance()) break;
  }
}

constexpr Member kMembers[] = {
    Method<GetPageTransition>("getPageTransition"),
    Method<SetPageTransitions>("setPageTransitions"),
};

}  // namespace

constinit const MemberList kDocTransitionsMembers = kMembers;
