// The registries through which modules and other plug-ins extend contexts that they do not own.
#include "runtime/clients.h"

#include <map>
#include <string>
#include <vector>

#include "foundation/unix/platform.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "runtime/upcalls.h"

namespace {

// Keeps callbacks in process-wide registries and runs them later for contexts and objects that
// belong to others. Client pairs and object hooks are appended and run in the order of
// registration, while constructors and string getters are held by name, where a later registration
// replaces the earlier one. Set-up and tear-down walk the same client list in the same direction.
// Client procedures, object hooks and constructors run inside a temporary scope opened here, so
// their temporaries do not pile up in the caller's scope.
struct _TZInitTermRec {
  TZClientProc init;
  TZClientProc term;
  void* data;
};

struct _TZGetStringRec {
  TZGetStringProc proc;
  void* data;
};

// The transparent comparison lets find take a C string without building a std::string first.
template <class Entry>
using ByName = std::map<std::string, Entry, std::less<>>;
using ObjectHooks = ByName<std::vector<TZClientObjectProc>>;

// The private-data key that ties a getter object to its registry entry; GetFastString must read
// with the same key that TZGetStringFastInit writes.
constexpr char kFastStringKey[] = "FastString_Data";

std::vector<_TZInitTermRec> s_clients;
ObjectHooks s_objectHooks;
ObjectHooks s_destroyHooks;
ByName<TZClientConstructProc> s_constructors;
// Objects point to these entries, so that a getter registered again also serves the earlier ones.
ByName<_TZGetStringRec> s_stringGetters;

struct {
  TZConsolePrintProc proc = nullptr;
  void* data = nullptr;
  QSBool enabled = true;
} s_consolePrint;

// By index, since a client may register another.
void CallClients(TZContext context, TZClientProc _TZInitTermRec::*which) {
  const TempScope scope(context);
  // The size is read afresh on each pass, so with two clients, a third that the first one
  // registers is still reached at index 2.
  for (size_t i = 0; i < s_clients.size(); ++i) {
    if (const TZClientProc proc = s_clients[i].*which) proc(context, s_clients[i].data);
  }
}

bool AddHook(ObjectHooks& hooks, TZClientObjectProc proc, const char* className) {
  if (!className) return false;
  // A null procedure counts as success but is not stored, so Announce can call what it finds
  // without a test.
  if (proc) hooks[className].push_back(proc);
  return true;
}

bool Announce(const ObjectHooks& hooks, TZContext context, TZObject object, const char* className) {
  if (!className) return false;
  const auto entry = hooks.find(className);
  // A class without hooks is a success; only a null name fails.
  if (entry == hooks.end()) return true;

  const TempScope scope(context);
  // A copy, because a hook may register another for the same class and so reallocate the list
  // being walked. The newcomer is first called at the next announcement.
  const std::vector<TZClientObjectProc> registeredSoFar = entry->second;
  for (const TZClientObjectProc proc : registeredSoFar) proc(context, object);
  return true;
}

QSBool GetFastString(TZObject object, const char* name, TZVal result) {
  const auto* getter = GetPrivate<const _TZGetStringRec*>(object, kFastStringKey);
  if (getter && getter->proc) {
    const CQSText text;
    if (getter->proc(name, text.get(), getter->data)) SetValue(result, text);
  }
  // Succeeds even when the getter does not know the name; the result is then left as it came in.
  return true;
}

// A client's init runs for the contexts made after it registers; the private context, once made,
// never sees it. That is a mistake of the client's order, which would otherwise go unnoticed.
void WarnIfLate(TZClientProc init) {
  // Without an init procedure there is nothing to miss, and before the private context exists
  // nobody is late.
  if (!init || !TZPeekPrivateContext()) return;
  std::string name = mdModuleNameOf(reinterpret_cast<const void*>(init));
  if (name.empty()) name = "a client";
  mdOutputDebugString(("Tezra: " + name +
                       " registered its context procedures after the script context was made; "
                       "its classes are missing from that context\n")
                          .c_str());
}

}  // namespace

QSBool TZRegisterClientInitTerm(TZClientProc init, TZClientProc term, void* data) {
  WarnIfLate(init);
  s_clients.push_back({init, term, data});
  return true;
}

void RegisterOwnClient(TZClientProc init, TZClientProc term, void* data) {
  // Stored as well as run below, so that contexts made later are set up too.
  s_clients.push_back({init, term, data});
  if (const TZContext context = TZPeekPrivateContext(); context && init) {
    const TempScope scope(context);
    init(context, data);
  }
}

void TZInitClients(TZContext context) { CallClients(context, &_TZInitTermRec::init); }

void TZTermClients(TZContext context) {
  // The test concerns the private context, whichever context is being torn down.
  if (TZAreScriptsLoaded()) CallClients(context, &_TZInitTermRec::term);
}

QSBool TZRegisterClientTZObject(TZClientObjectProc proc, const char* className) {
  return AddHook(s_objectHooks, proc, className);
}

QSBool TZClientAddTZObject(TZContext context, TZObject object, const char* className) {
  return Announce(s_objectHooks, context, object, className);
}

QSBool TZRegisterClientTZObjectDestroy(TZClientObjectProc proc, const char* className) {
  return AddHook(s_destroyHooks, proc, className);
}

QSBool TZClientTZObjectDestroy(TZContext context, TZObject object, const char* className) {
  return Announce(s_destroyHooks, context, object, className);
}

QSBool TZObjectSetConstruct(TZClientConstructProc proc, const char* className) {
  if (!className) return false;
  // A null procedure overwrites too, which withdraws the class: TZObjectNewTZObject treats it like
  // a missing entry.
  s_constructors[className] = proc;
  return true;
}

TZObject TZObjectNewTZObject(TZContext context, const char* className, void* data) {
  if (!className) return nullptr;
  const auto entry = s_constructors.find(className);
  if (entry == s_constructors.end() || !entry->second) return nullptr;

  // A value of the caller's scope carries the object across the end of the procedure's.
  const TZVal made = TZValCreate(context, kTemporary);
  {
    const TempScope scope(context);
    TZValSetObject(made, entry->second(context, data));
  }
  return TZValGetObject(made, kTemporary);
}

QSBool TZRegisterGetStringFast(const char* name, TZGetStringProc proc, void* data) {
  if (!name) return false;
  s_stringGetters[name] = {proc, data};
  return true;
}

void TZGetStringFastInit(TZContext context) {
  const TempScope scope(context);
  const TZObject global = TZContextGetGlobalObject(context);
  for (auto& [name, getter] : s_stringGetters) {
    // A property that the global already has wins, so a second pass over the same global does not
    // replace the objects of the first.
    if (TZValGetType(GetProperty(global, name)) != TZValType::kUndefined) continue;
    const TZObject object = NewObject(context, "stringGetterObj");
    AddGenericProcs(object, GetFastString, nullptr);
    // Map entries stay where they are while others are added, so this address remains good after
    // later registrations.
    TZObjectSetPrivateData(object, kFastStringKey, &getter);
    DefineProperty(global, name, object);
  }
}

QSBool TZPrintToJSConsole(const char* text) {
  return miPrintToJSConsole(CQSText::FromUtf8(text ? text : "").get());
}

QSBool TZSetPrintToConsoleEnabled(QSBool enable) {
  return std::exchange(s_consolePrint.enabled, enable);
}

QSBool TZRegisterConsolePrint(TZConsolePrintProc proc, void* data) {
  s_consolePrint.proc = proc;
  s_consolePrint.data = data;
  return true;
}
