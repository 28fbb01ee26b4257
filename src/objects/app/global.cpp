// The members of `global`, the check that keeps documents of different origins apart, and the calls
// to subscribers.
#include "objects/app/global.h"

#include "foundation/ascii.h"
#include "foundation/host_error.h"
#include "objects/app/global_variables.h"
#include "plugin/scripts/script_folders.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "runtime/script.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"

namespace {

constexpr char kGlobalClass[] = "Global";

bool IsOfClass(TZObject object, std::string_view className) {
  return object && TZObjectGetClassName(object) == className;
}

// Also when the document has closed under its script, which must gain nothing by that.
bool IsDocumentScriptRunning() {
  TZObject scope = CallingScope();
  while (scope && !IsOfClass(scope, "Doc")) scope = TZObjectGetParent(scope, kTemporary);
  return scope || CallingDocument();
}

bool IsGlobalsFileRunning() {
  const TZObject event = TZEventStackGetTop();
  return event && TZEventIs(event, kInternalExec) && !IsDocumentScriptRunning() &&
         EqualsIgnoringCase(OwnString(event, "targetName"), kGlobalsScript);
}

// Empty for a document without a file; nothing when the host cannot tell, as for a closed one.
std::optional<std::string> UrlOf(PDDoc doc) {
  return OrOnHostError(std::optional<std::string>(), [&]() -> std::string {
    const QSFile file = HostDocument_GetFile(doc);
    return file ? HostBlock<char>(HostUtility_GetFileURL(file)).get() : "";
  });
}

// Whether the document itself, whatever runs now, may learn a value of that origin through this
// `global` object.
bool MayDocumentTouch(TZObject global, PDDoc doc, const std::string& origin) {
  if (!HostApplication_GetPrefFlag("JSPrefs", "EnableGlobalSecurity", true) ||
      IsOfClass(TZObjectGetParent(global, kTemporary), "Feat") ||
      (doc && HostAuxiliary_TrustManagerQuery(doc, TrustAction::kPrivilegedScripts, nullptr))) {
    return true;
  }
  const std::optional<std::string> url = UrlOf(doc);
  return url && IsSameOrigin(*url, origin);
}

// Whether the document's running code may touch it, as console and batch scripts touch any.
bool CheckGlobalOrigin(TZObject global, PDDoc doc, const std::string& origin) {
  return TZIsOperationAllowed(TZObjectGetContext(global), kBatchOrConsole) ||
         MayDocumentTouch(global, doc, origin);
}

// The stored origins are there by now: they are loaded before any document gets its object.
bool MayTouch(TZObject global, const subScription& variable) {
  return !variable.written || !IsDocumentScriptRunning() ||
         CheckGlobalOrigin(global, CallingDocument(), variable.provenance.origin);
}

void RequireAccess(TZObject global, const subScription& variable) {
  if (!MayTouch(global, variable)) throw ScriptError::NotAllowed();
}

// Whoever learns a value has taken data from wherever its writer had.
void PassOnSources(const Provenance& provenance, PDDoc reader) {
  if (!reader) return;
  for (const SchemeAndHost& source : provenance.gets) RecordDocSource(reader, source);
}

// The callback runs as its own document's script, with none of the writer's rights, and its error
// is not the writer's.
void CallSubscriber(TZObject global, PDDoc doc, TZObject callback, TZVal value) {
  const TZContext context = TZObjectGetContext(global);
  const TempScope scope(context);
  const TZObject docObject = TZDocObjFromPDDoc(doc);
  if (!docObject || IsDead(docObject)) return;

  TZObjectAcquire(callback);
  const Owned<TZObject, TZObjectRelease> kept(callback);
  const PushedEvent event(NewEvent(context, kInternalExec));
  TZExecPushThis(docObject);
  const OnExit popThis(TZExecPopThis);
  if (!TZObjectCallObject(global, callback, NewArray(context, std::span(&value, 1)), nullptr)) {
    TZReportPendingException(context);
  }
}

// A callback may write or delete the variable and close documents, so the walk works on a copy and
// looks each subscriber up afresh.
void NotifyGlobalSubscribers(TZObject global, const std::string& name) {
  const subScription* current = FindGlobalVariable(name);
  if (!current || current->callbacks.empty()) return;
  const subScription before = *current;
  const TZVal value = NewValue(TZObjectGetContext(global), before.value);

  for (const auto& [doc, ignored] : before.callbacks) {
    current = FindGlobalVariable(name);
    if (!current || !current->callbacks.contains(doc)) continue;
    // The writer's rights are not the subscriber's.
    if (before.written && !MayDocumentTouch(global, doc, before.provenance.origin)) continue;
    PassOnSources(before.provenance, doc);
    CallSubscriber(global, doc, current->callbacks.at(doc), value);
  }
}

// Native code can open a variable to all by locking its property; an heir's own does not count.
bool IsPublished(TZObject global, const char* name) {
  return IsOfClass(global, kGlobalClass) && TZObjectIsReadOnly(global, name) &&
         TZObjectIsPermanent(global, name);
}

QSBool GlobalGetProc(TZObject global, const char* name, TZVal result) {
  const subScription* variable = FindGlobalVariable(std::string(TerminatedBytes(name)));
  if (!variable || TZIsPreciseProc(global, name)) return false;
  if (TZEventStackGetTop()) {
    if (!IsPublished(global, name)) RequireAccess(global, *variable);
    PassOnSources(variable->provenance, CallingDocument());
  }
  TZValSetVal(result, variable->value);
  return true;
}

QSBool GlobalSetProc(TZObject global, const char* member, TZVal value) {
  if (TZIsPreciseProc(global, member)) throw ScriptError::NotAllowed();
  const std::string name(TerminatedBytes(member));
  subScription& variable = EnsureGlobalVariable(TZObjectGetContext(global), name);
  RequireAccess(global, variable);

  if (const PDDoc doc = CallingDocument()) {
    variable.provenance = {UrlOf(doc).value_or(variable.provenance.origin), DocSources(doc)};
  }
  // Whose share of glob.js the variable takes.
  variable.provenance.byUser = !IsDocumentScriptRunning() ||
                               TZIsOperationAllowed(TZObjectGetContext(global), kBatchOrConsole);
  TZValSetVal(variable.value, value);
  variable.written = true;
  if (IsGlobalsFileRunning()) {
    RestoreGlobalVariable(name);
  } else {
    MarkGlobalChanged(variable);
  }
  NotifyGlobalSubscribers(global, name);
  return true;
}

subScription& RequireVariable(TZObject global, const std::string& name) {
  subScription* variable = FindGlobalVariable(name);
  if (!variable) throw ScriptError::General();
  RequireAccess(global, *variable);
  return *variable;
}

QSBool GlobalDelProc(TZObject global, const char* member, TZVal) {
  if (TZIsPreciseProc(global, member)) throw ScriptError::NotAllowed();
  const std::string name(TerminatedBytes(member));
  RequireVariable(global, name);
  DeleteGlobalVariable(name);
  s_droppedGlobals.insert(name);
  return true;
}

void GlobalSetPersistent(Call& call) {
  CQSText name;
  bool persist = false;
  call.Parse(Required("cVariable", name), Required("bPersist", persist));
  subScription& variable = RequireVariable(call.self(), name.PdfText());
  variable.persistent = persist;
  MarkGlobalChanged(variable);
  if (persist) {
    s_droppedGlobals.erase(name.PdfText());
  } else {
    s_droppedGlobals.insert(name.PdfText());
  }
}

void GlobalSubscribe(Call& call) {
  CQSText text;
  TZObject callback = nullptr;
  call.Parse(Required("cVariable", text), Required("fCallback", callback));
  const PDDoc doc = CallingDocument();
  if (!doc) throw ScriptError::General();

  const std::string name = text.PdfText();
  const bool isNew = !FindGlobalVariable(name);
  subScription& variable = EnsureGlobalVariable(call.context(), name);
  TZObjectAcquire(callback);
  TZObjectRelease(std::exchange(variable.callbacks[doc], callback));
  if (!isNew && MayTouch(call.self(), variable)) NotifyGlobalSubscribers(call.self(), name);
}

constexpr Member kGlobalMembers[] = {
    Method<GlobalSetPersistent>("setPersistent"),
    Method<GlobalSubscribe>("subscribe"),
};

}  // namespace

void QTZGlobalInit(TZContext context, TZObject target) {
  const TempScope scope(context);
  const TZObject global = NewObject(context, kGlobalClass);
  AddMembers(global, kGlobalMembers);
  AddGenericProcs(global, GlobalGetProc, GlobalSetProc, GlobalDelProc);
  TZObjectServeEveryName(global);
  TZObjectSetParent(global, target);
  DefineProperty(target, "global", global);
}
