// Decides whether a restricted operation may run now.
#include <algorithm>
#include <span>

#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/stack.h"
#include "runtime/typed_values.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"

// Answers whether a restricted operation may run, from the event on top of the stack, the code
// that called and the trust in its document. TZIsOperationAllowed tries a privileged frame first,
// then the list of admitted events, then document trust. Code that a document supplied takes a
// stricter path, since it can run under an event that it did not start. These lists serve as
// arguments and as the measure of what counts as a user event.
const EventList kBatchOrConsole{kBatchExec, kConsoleExec};
const EventList kInitOrConsole{kAppInit, kConsoleExec};
const EventList kBatchConsoleOrInit{kBatchExec, kConsoleExec, kAppInit};

namespace {

const EventList kOnlyInit{kAppInit};

std::span<const TZEventPair> PairsOf(const TZEventPair* list) {
  size_t count = 0;
  while (list[count].type != kNullAtom) ++count;
  return {list, count};
}

// A pair without a name admits every name of its type, while an event without a name matches
// nothing.
bool Admits(const TZEventPair* list, TZEventPair event) {
  return event.name != kNullAtom && std::ranges::any_of(PairsOf(list), [&](TZEventPair pair) {
           return pair.type == event.type && (pair.name == kNullAtom || pair.name == event.name);
         });
}

// A pair without a name makes this false, because Admits refuses it as an event.
bool HoldsOnlyUserEvents(const TZEventPair* list) {
  return std::ranges::all_of(PairsOf(list),
                             [](TZEventPair pair) { return Admits(kBatchConsoleOrInit, pair); });
}

bool EventAllows(TZContext context, TZObject event, const TZEventPair* list) {
  if (!list) return true;
  const bool isAdmitted = !event || Admits(list, TZEventGetKind(event)) ||
                          (TZEventIs(event, kMenuExec) && IsMenuPrivilegeEnabled());
  // With only user events listed, a match is not enough: a conversion or promise job under a
  // console event is still refused.
  return isAdmitted && !(HoldsOnlyUserEvents(list) && TZIsExecutingImplicitFunction(context));
}

bool IsTrusted(PDDoc doc) {
  return doc && HostAuxiliary_TrustManagerQuery(doc, TrustAction::kPrivilegedScripts, nullptr);
}

bool IsDocumentTrusted(TZObject event) {
  PDDoc doc = RunningDocument();
  if (!doc) doc = GetPrivate<PDDoc>(TZObjectGetCompanion(event), kPDDocKey);
  return IsTrusted(doc);
}

}  // namespace

QSBool TZIsOperationAllowed(TZContext context, const TZEventPair* allowed, QSBool) {
  const TZObject event = TZEventStackGetTop();
  if (event && TZContextIsPrivFrame(context)) return true;
  if (!context) context = event ? TZObjectGetContext(event) : TZPeekPrivateContext();
  // Neither the user's event nor a trusted document's run gives anything to a document's code that
  // it calls, which has the rights of the document that it was compiled in, and of no other.
  const bool byDocumentCode = allowed && event && TZIsCalledByDocumentCode();
  // Decided before EventAllows, which would let a document's function through merely because the
  // console called it.
  if (byDocumentCode && TZIsUserEventOnTop()) {
    return IsTrusted(GetPrivate<PDDoc>(TZGetCallerScope(), kPDDocKey));
  }
  if (EventAllows(context, event, allowed)) return true;
  if (!IsDocumentTrusted(event)) return false;
  // Both must be trusted here: the running document and the one whose code made the call.
  return !byDocumentCode || IsTrusted(GetPrivate<PDDoc>(TZGetCallerScope(), kPDDocKey));
}

// Also true with no event or in a trusted document, since the list is only one of the ways to
// pass.
bool isTrustedContext(TZContext context) { return TZIsOperationAllowed(context, kOnlyInit); }

bool TZIsUserEventOnTop() {
  const TZObject event = TZEventStackGetTop();
  return !event || Admits(kBatchConsoleOrInit, TZEventGetKind(event)) ||
         TZEventIs(event, kMenuExec);
}

bool IsMenuPrivilegeEnabled() {
  return HostApplication_GetPrefFlag("JSPrefs", "EnableMenuItems", false);
}
