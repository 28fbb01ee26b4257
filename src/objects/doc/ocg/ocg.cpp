// OCG objects, which stand for the optional content groups (layers) of a document, and the
// scripts that run when a group's state changes.
#include "objects/doc/ocg/ocg.h"

#include <map>
#include <string>
#include <vector>

#include "foundation/host_error.h"
#include "foundation/notifications.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_things.h"
#include "plugin/scripts/run_with_event.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "tezra/host/document.h"

namespace {

constexpr char kOCGClass[] = "OCG";
constexpr char kGroupKey[] = "OCG";
constexpr char16_t kDeadName[] = u"<DEAD OCG>";
constexpr EventKind kOCGExec{"OCG", "Exec"};

// Objects are made anew on each request; these lists only serve to end them with their group.
std::map<PDOCG, std::vector<WeakObject>> s_objects;
// The scripts of each group, in the order in which they were set.
std::map<PDOCG, std::vector<std::u16string>> s_actions;

PDOCG Resolve(TZObject object) {
  const auto* dictionary = GetPrivateValue<CosObj>(object, kGroupKey);
  if (!dictionary || *dictionary == CosObj()) return nullptr;
  return OrOnHostError<PDOCG>(nullptr, [&] { return HostDocument_OCGFromObject(*dictionary); });
}

class OCGCall : public LiveCall {
 public:
  using LiveCall::LiveCall;

  // Null when the group no longer resolves.
  PDOCG Group() const { return Resolve(self()); }
  PDDoc Document(PDOCG group) const {
    const auto doc = GetPrivate<PDDoc>(self(), kPDDocKey);
    return doc ? doc : HostDocument_OCGGetDocument(group);
  }
  // For a member that changes the group: GeneralError without one, NotAllowedError unless the
  // document allows changes.
  PDOCG GroupToChange() const {
    const PDOCG group = Group();
    const PDDoc doc = group ? HostDocument_OCGGetDocument(group) : nullptr;
    if (!doc) throw ScriptError::General();
    if (HostDocument_RequestPermission(doc, PermissionObject::kDocument,
                                       PermissionOperation::kModify) !=
        PermissionStatus::kGranted) {
      throw ScriptError::NotAllowed();
    }
    return group;
  }
};

std::u16string Name(OCGCall& call) {
  const PDOCG group = call.Group();
  if (!group) return kDeadName;
  std::string bytes(HostDocument_OCGGetName(group, nullptr, 0), '\0');
  HostDocument_OCGGetName(group, bytes.data(), bytes.size());
  std::u16string name = CQSText::FromPdfText(bytes).Units();
  return name.empty() ? kDeadName : name;
}

void SetName(OCGCall& call, const std::u16string& name) {
  const PDOCG group = call.GroupToChange();
  const std::string bytes = CQSText(name).PdfText();
  HostDocument_OCGSetName(group, bytes.data(), bytes.size());
}

bool State(OCGCall& call) {
  const PDOCG group = call.Group();
  return group &&
         HostDocument_OCGGetCurrentState(group, HostDocument_GetOCContext(call.Document(group)));
}

void SetState(OCGCall& call, bool on) {
  if (const PDOCG group = call.Group()) {
    HostDocument_OCGSetCurrentState(group, HostDocument_GetOCContext(call.Document(group)), on);
  }
}

PDOCConfig ConfigOf(OCGCall& call, PDOCG group) {
  return HostDocument_GetOCConfig(call.Document(group));
}

bool InitState(OCGCall& call) {
  const PDOCG group = call.Group();
  const PDOCConfig config = group ? ConfigOf(call, group) : PDOCConfig();
  return config == PDOCConfig() || HostDocument_OCGGetInitState(group, config);
}

void SetInitState(OCGCall& call, bool on) {
  const PDOCG group = call.GroupToChange();
  if (const PDOCConfig config = ConfigOf(call, group); config != PDOCConfig()) {
    HostDocument_OCGSetInitState(group, config, on);
  }
}

bool Locked(OCGCall& call) {
  const PDOCG group = call.Group();
  const PDOCConfig config = group ? ConfigOf(call, group) : PDOCConfig();
  return config != PDOCConfig() && HostDocument_OCGIsLocked(group, config);
}

void SetLocked(OCGCall& call, bool locked) {
  const PDOCG group = call.GroupToChange();
  if (const PDOCConfig config = ConfigOf(call, group); config != PDOCConfig()) {
    HostDocument_OCGSetLocked(group, config, locked);
  }
}

void GetIntent(OCGCall& call) {
  const PDOCG group = call.Group();
  std::vector<QSAtom> intents(group ? HostDocument_OCGGetIntent(group, nullptr, 0) : 0);
  if (intents.empty()) return call.Return(true);
  HostDocument_OCGGetIntent(group, intents.data(), intents.size());
  std::vector<std::string> names;
  for (QSAtom intent : intents) names.emplace_back(HostKernel_AtomToString(intent));
  call.Return(names);
}

void SetIntent(OCGCall& call) {
  TZObject list = nullptr;
  call.Parse(Required("aIntentArray", list));
  call.GroupToChange();
  if (!list) throw ScriptError::General();
  std::vector<QSAtom> intents;
  for (uint32_t i = 0, count = TZObjectGetLen(list); i < count; ++i) {
    const TZVal element = GetProperty(list, i);
    if (TZValGetType(element) != TZValType::kString) continue;
    intents.push_back(HostKernel_AtomFromString(ValueAs<std::string>(element).c_str()));
  }
  // Reading the elements may have run a script that closed the document.
  call.RequireAlive();
  HostDocument_OCGSetIntent(call.GroupToChange(), intents.data(), intents.size());
}

void SetAction(OCGCall& call) {
  std::u16string script;
  call.Parse(Required("cExpr", script));
  call.Return(nullptr);
  const PDOCG group = call.Group();
  if (script.empty() || !group) return;
  call.RequireMayStoreScriptsIn(call.Document(group));
  s_actions[group].push_back(std::move(script));
}

std::u16string ToString(OCGCall& call) {
  if (!call.Group()) return u"[object OCG=<DEAD OCG>]";
  return u"[object OCG=\"" + Name(call) + u"\"]";
}

constexpr Member kMembers[] = {
    Property<Name, SetName>("name"),
    Property<State, SetState>("state"),
    Property<InitState, SetInitState>("initState"),
    Property<Locked, SetLocked>("locked"),
    Method<GetIntent>("getIntent"),
    Method<SetIntent>("setIntent"),
    Method<SetAction>("setAction"),
    Method<ToString>("toString"),
    Method<ToString>("valueOf"),
};

TZObject ReadOnlyValues(TZContext context, const char* className,
                        std::initializer_list<std::pair<const char*, TZVal>> values) {
  const TZObject object = NewObject(context, className);
  for (const auto& [name, value] : values) {
    DefineProperty(object, name, value, TZAttributes::kReadOnly);
  }
  return object;
}

void AddConstants(TZContext context, TZObject object) {
  const TZObject constants = NewObject(context, "constants");
  DefineProperty(
      constants, "states",
      ReadOnlyValues(context, "states",
                     {{"on", NewValue(context, true)}, {"off", NewValue(context, false)}}));
  DefineProperty(constants, "intents",
                 ReadOnlyValues(context, "intents",
                                {{"view", NewValue(context, "View")},
                                 {"design", NewValue(context, "Design")}}));
  DefineProperty(object, "constants", constants);
}

QSBool OCGDestruct(TZObject object, const char*, TZObject, TZVal) {
  FreePrivateValue<CosObj>(object, kGroupKey);
  return true;
}

void KillGroup(PDOCG group) {
  if (const auto entry = s_objects.find(group); entry != s_objects.end()) {
    // A dead object no longer looks at its group.
    for (const WeakObject& weak : entry->second) weak.MarkDead();
    s_objects.erase(entry);
  }
  s_actions.erase(group);
}

// Every group of the document, even one that it no longer lists.
void OCGDocWillCloseHdl(PDDoc doc, void*) {
  std::vector<PDOCG> groups;
  for (const auto& entry : s_objects) groups.push_back(entry.first);
  for (const auto& entry : s_actions) groups.push_back(entry.first);
  for (PDOCG group : groups) {
    if (HostDocument_OCGGetDocument(group) == doc) KillGroup(group);
  }
}

void OCGKillHdl(PDDoc, OCGChange change, PDOCG group, void*) {
  if (group && (change == OCGChange::kReplaced || change == OCGChange::kDestroyed)) {
    KillGroup(group);
  }
}

// Runs the scripts of the groups that changed in the document's current context. A script may
// add scripts or close the document, so each group's list is copied first, and the runs stop once
// the document or the group has gone.
void OCGRunActionsHdl(PDOCContext context, bool flag, const PDOCG* groups, int32_t kind, void*) {
  if (flag || !groups || kind != 0 || !context) return;
  const PDDoc doc = HostDocument_OCContextGetDocument(context);
  if (!doc || HostDocument_GetOCContext(doc) != context) return;
  for (; *groups; ++groups) {
    const auto entry = s_actions.find(*groups);
    if (entry == s_actions.end()) continue;
    const std::vector<std::u16string> scripts = entry->second;
    for (const std::u16string& script : scripts) {
      if (HostDocument_OCContextGetDocument(context) != doc || !s_actions.contains(*groups)) return;
      const TZObject docObject = TZDocObjFromPDDoc(doc);
      const TempScope scope(TZObjectGetContext(docObject));
      const TZObject event = NewEvent(TZObjectGetContext(docObject), kOCGExec);
      TZEventSetTarget(event, docObject);
      RunScript(doc, script, event);
    }
  }
}

}  // namespace

TZObject NewOCGObject(TZContext context, PDOCG group) {
  const TZObject object = TZObjectCreate(context, kTemporary, kOCGClass, nullptr);
  TZObjectSetParent(object, nullptr);
  AddConstants(context, object);
  AddMembers(object, kMembers);
  TZObjectSetPrivateData(object, kPDDocKey, HostDocument_OCGGetDocument(group));
  SetPrivateValue(object, kGroupKey, HostDocument_OCGGetObject(group));
  TZObjectSetDestructProc(object, OCGDestruct);
  TZClientAddTZObject(context, object, kOCGClass);
  std::vector<WeakObject>& objects = s_objects[group];
  std::erase_if(objects, [](const WeakObject& weak) { return weak.expired(); });
  objects.emplace_back(object);
  return object;
}

PDOCG GroupOfObject(TZObject object) {
  if (!object || TZObjectGetClassName(object) != std::string_view(kOCGClass) || IsDead(object)) {
    return nullptr;
  }
  return Resolve(object);
}

void QTZOptContInit() {
  TZObjectSetConstruct(
      [](TZContext context, void* group) {
        return group ? NewOCGObject(context, static_cast<PDOCG>(group)) : nullptr;
      },
      kOCGClass);
  RegisterNotification<Notification::kDocWillClose>(OCGDocWillCloseHdl);
  RegisterNotification<Notification::kOCContextDidChange>(OCGRunActionsHdl);
  RegisterNotification<Notification::kOCGWillChange>(OCGKillHdl);
}
