// Decides whether a script may run, and runs it on behalf of an event.
#include "plugin/scripts/run_with_event.h"

#include <utility>

#include "foundation/alert.h"
#include "foundation/host_error.h"
#include "foundation/unix/platform.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/scripts/evaluation.h"
#include "plugin/scripts/script_store.h"
#include "plugin/security/document_trust.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/script.h"
#include "runtime/typed_values.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "tezra/unicode.h"

namespace {

bool s_mayAskToEnable = true;

bool UserEnablesJavaScript() {
  if (!s_mayAskToEnable || CQVAlertEx().IDisplay(AlertIcon::kQuestion, AlertButtons::kYesNo,
                                                 IDS_JAVASCRIPT_ENABLE) != AlertAnswer::kYes) {
    return false;
  }
  HostShell_SetPrefFlag("JSPrefs", "EnableJS", true);
  return true;
}

// Keeps a closing document open, so that the user can still enable its scripts.
void HoldBackScriptsOf(PDDoc doc) {
  TZSetJavaScriptDisabledForDoc(doc, true);
  if (TZDocClosing(doc)) TZSetDocClosingCancelled(doc, true);
  if (const QVDoc window = HostApplication_DocFromPDDoc(doc)) HostShell_UpdateDocStatus(window);
}

// The label of the action whose script the event runs, when the script store has the action.
std::optional<std::u16string> LabelOfAction(TZObject event) {
  const auto* action = static_cast<const PDAction*>(TZObjectGetPrivateData(event, kActionKey));
  if (!action) return std::nullopt;
  auto label = CScriptStore().getLabel(*action);
  if (!label || label->empty()) return std::nullopt;
  return label;
}

// The name that errors show. An action's label also becomes the event's "fileName"; a failure to
// read or write that property leaves the name to the rest.
std::string NameOfScript(TZObject event) {
  const auto guarded = [&](auto work) {
    IgnoreErrors(work);
    TZClearPendingException(TZObjectGetContext(event));
  };
  if (const auto label = LabelOfAction(event)) {
    guarded([&] { DefineProperty(event, "fileName", *label); });
    return ToUtf8(*label);
  }
  std::string name;
  guarded([&] { name = OwnString(event, "fileName"); });
  if (!name.empty()) return name;
  const auto textOf = [](QSAtom atom, const char* fallback) -> std::string {
    return atom != kNullAtom ? HostKernel_AtomToString(atom) : fallback;
  };
  const TZEventPair kind = TZEventGetKind(event);
  return textOf(kind.type, "Unknown") + ':' + textOf(kind.name, "Event");
}

}  // namespace

QSBool TZExecuteScriptWithEvent(PDDoc doc, TZObject scope, const char* text, TZObject event,
                                TZVal result, QSBool pushEvent, QSBool abortAllowed) {
  return RunScript(doc, FromMarkedOrUtf8(TerminatedBytes(text)), event,
                   {scope, result, pushEvent != 0, abortAllowed > 0});
}

bool RunScript(PDDoc doc, std::u16string_view text, TZObject event, const RunOptions& options) {
  if (!event || !TZDocScriptsEnabled(doc)) return false;
  if (doc && !QJSGetLoadingScriptsFlag() && !EnsureDocLevelScripts(doc)) return false;
  if (text.empty() || !TZGetExecScriptFlag() || !TZExecScriptMaybeAlert(doc, event)) return true;

  const TZContext context = TZObjectGetContext(event);
  const TempScope temporaries(context);
  TZObject scope = options.scope;
  if (!scope) scope = doc ? TZDocObjFromPDDoc(doc) : TZContextGetGlobalObject(context);

  const PushedEvent pushed(options.pushEvent ? event : nullptr);
  HostData_CabinetPutBool(TZEventGetCab(event), kEventReturnCodeKey, true);
  return !TZDebuggerCanExec() ||
         QTZEvaluateScript(context, scope, text, NameOfScript(event).c_str(), options.result,
                           options.abortAllowed, options.userCode);
}

bool TZExecScriptMaybeAlert(PDDoc doc, TZObject event) {
  if (TZIsAlwaysRunEvent(event)) return true;
  if (TZDocScriptsBlackListed(doc)) return false;
  if (TZDocScriptsTrustedForDisabledJS(doc)) return true;
  // A document that requires JavaScript has the user's answer for itself alone.
  if (QSBool enabled = false; DoesDocRequireEnableJS(doc, &enabled)) return enabled;

  if (HostApplication_GetPrefFlag("JSPrefs", "EnableJS", true)) {
    TZSetJavaScriptDisabledForDoc(doc, false);
    return true;
  }
  if (!doc) return UserEnablesJavaScript();
  HoldBackScriptsOf(doc);
  return false;
}

bool TZIsAlwaysRunEvent(TZObject event) {
  return TZEventIs(event, {"App"}) || TZEventIs(event, {"Menu"}) || TZEventIs(event, {"Internal"});
}

bool TZGetEnableJSWarningFlag() { return s_mayAskToEnable; }

bool TZSetEnableJSWarningFlag(bool mayAsk) { return std::exchange(s_mayAskToEnable, mayAsk); }
