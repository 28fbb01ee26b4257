// The records behind the runtime's handles, and how they are tied to the engine's objects.
#pragma once

#include <js/Array.h>
#include <js/CallArgs.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/props.h"
#include "runtime/restrictions.h"
#include "runtime/value.h"
#include "tezra/owned.h"
#include "tezra/script.h"

namespace engine {

// The process's one engine context; null while no script context exists.
inline JSContext* cx = nullptr;

// An entry of a context's temporary list.
struct Temporary {
  enum class Kind : uint8_t { kScope, kRemoved, kValue, kObject, kScript, kExec, kHostBlock };
  Kind kind;
  void* pointer;
};

struct ErrorProcData {
  TZErrorProc proc;
  void* data;
  bool skippable;
};

// A member's name, converted once for the engine's life.
struct MemberName {
  MemberName(JS::PropertyKey key, const std::string& bytes)
      : id(cx, key), text(bytes + std::string(2, '\0')) {}

  JS::PersistentRootedId id;
  // A PDF text string, as it was registered. The zeros after it end even marked text of an odd
  // length, which procedures measure to its zero unit.
  std::string text;
};

// The procedures that serve one name of one object. It stays in place as long as the record.
struct PreciseMember {
  TZObject holder;
  const MemberName* name;
  const JSSec::Class::Property* row;
  TZGetProc get = nullptr;
  TZSetProc set = nullptr;
  TZCallProc call = nullptr;
  bool described = false;
  bool enumerable = true;
  // A script deleted the engine's property or tried to redefine it; the next look-up puts it back.
  bool displaced = false;
  // Not defined in the engine yet; the first look-up at the object defines every such member.
  bool pending = false;
};

}  // namespace engine

struct _s_TZValRec {
  enum class Lifetime : uint8_t { kLasting, kTemporary, kOfOneEntry };

  _s_TZValRec(TZContext context, Lifetime lifetime, JS::Value initial = JS::UndefinedValue())
      : value(engine::cx, initial), context(context), lifetime(lifetime) {}

  JS::PersistentRootedValue value;
  TZContext context;
  Lifetime lifetime;
};

struct _s_TZClassRec : std::enable_shared_from_this<_s_TZClassRec> {
  _s_TZClassRec(std::string name, bool isScriptClass);

  // The member's row in the restriction tables, if it has one.
  const JSSec::Class::Property* FindRow(std::string_view member) const;

  std::string name;
  bool isScriptClass;  // Rather than one of the engine's.
  const JSSec::Class* security = nullptr;
  std::map<std::string_view, const JSSec::Class::Property*> rows;

  TZObject prototype = nullptr;  // Referenced until the class's context ends.
  TZCallProc construct = nullptr;
  TZGetProc get = nullptr;
  TZSetProc set = nullptr;
  TZClassCallProc call = nullptr;
  TZClassEnumProc enumerate = nullptr;
  bool objectsConstruct = false;
};

// A record points, weakly unless it has references, to its anchor: an engine object of our own
// whose finaliser ends the record. The anchor points to the face, which is the object that scripts
// see:
//   - the anchor itself, for an ordinary object of a script class and for a top-level scope;
//   - a proxy over the anchor, for an object with generic or class procedures;
//   - any other object, which then keeps its anchor alive through a weak map.
struct _s_TZObjectRec : mozilla::LinkedListElement<_s_TZObjectRec> {
  explicit _s_TZObjectRec(TZContext context) : context(context) {}

  TZContext context;
  JSObject* anchor = nullptr;
  // For the arguments of a call, whose array and anchor are made only if someone needs them.
  const JS::CallArgs* lazyArguments = nullptr;
  int32_t references = 0;
  int32_t temporaryReferences = 0;  // Counted in `references` too.
  std::shared_ptr<_s_TZClassRec> scriptClass;
  std::shared_ptr<TZObject> weakCell;
  Props privateData;

  std::list<engine::PreciseMember> members;
  TZGetProc get = nullptr;
  TZSetProc set = nullptr;
  TZDelProc del = nullptr;
  TZDestructProc destruct = nullptr;
  TZResolveProc resolve = nullptr;
  void* resolveData = nullptr;
  void (*defineNames)(TZObject) = nullptr;  // Until a first look.
  bool genericProcsDescribed = false;
  bool servesEveryName = false;    // Indexes too reach the generic procedures.
  bool isShared = false;           // Serves every document from the shared scope.
  bool takesNoMembers = false;     // From scripts; a top-level scope none from documents' code.
  bool guardsConversions = false;  // Takes none from scripts that the engine looks up by itself.
  bool hasDisplacedMembers = false;
  bool hasPendingMembers = false;
  bool isBeingChecked = false;
};

struct _s_TZExecRec {
  TZObject scope;
  bool temporary;
  bool terminated = false;
  bool hasTimeLimit = false;
  bool standsIn = false;  // Pushed by TZExecPushThis rather than by a run.
  bool userCode = false;
  // The error of a stop, made where the script stopped and reported when the run ends.
  Owned<TZVal, TZValDestroy> stop;
  Props privateData;
};

struct _s_TZContextRec {
  TZAllocProc alloc;
  TZPrintProc print;
  TZBranchProc branch;
  std::vector<engine::ErrorProcData> reporters;  // The greatest first.
  std::vector<engine::Temporary> temporaries;
  std::vector<std::shared_ptr<_s_TZClassRec>> classes;  // Those made by TZClassCreate.
  TZObject global = nullptr;
  bool gcAllowed = true;
  bool abortAllowed = true;
  bool branchPeekEnabled = true;
  bool scriptsLoaded = false;
  bool clientsInitialised = false;
};

namespace engine {

// The reserved slots of an anchor.
enum AnchorSlot { kRecordSlot, kFaceSlot, kParentSlot, kCompanionSlot, kAnchorSlotCount };

// contexts.cpp

inline TZContext s_tzcPrivate = nullptr;

// A record may outlive its context. This gives the context itself while that exists, and then the
// private one, or any that is left.
TZContext FindLiveContext(TZContext context);
inline TZContext LiveContext(TZContext context) {
  return context == s_tzcPrivate ? context : FindLiveContext(context);
}

inline void AddTemporary(TZContext context, Temporary::Kind kind, void* pointer) {
  context->temporaries.push_back({kind, pointer});
}
// Takes the newest entry for the pointer off the list, without releasing it.
bool RemoveTemporary(TZContext context, const void* pointer);

// records.cpp

// The record that an object already has, or null.
TZObject RecordOf(JSObject* object);
// The same, but only for an object of a script class.
TZObject OwnRecordOf(JSObject* object);
// A new reference to the object's record, which is made if need be. Null for a null object.
TZObject Wrap(TZContext context, JSObject* unrooted, QSBool temporary);
// Adds a reference, unless the object is null, and returns the object. A temporary one belongs to
// the innermost scope of the context.
TZObject Reference(TZContext context, TZObject object, QSBool temporary);
void DropTemporaryReference(TZObject object);
// Makes the record of a new anchor.
TZObject NewRecord(TZContext context, JSObject* anchor, QSBool temporary);
// Moves a record to another anchor, which becomes the face.
void Reanchor(TZObject object, JSObject* anchor);

// The object that scripts see. Raises for a null record and for one whose object is gone.
JSObject* FaceOf(TZObject object);
// The same record, which may now be changed or kept even if it is the arguments of a call.
inline TZObject Materialized(TZObject object) {
  if (object->lazyArguments) FaceOf(object);
  return object;
}
// The object that holds its properties: the face, or what is behind a proxy.
JSObject* BackingOf(TZObject object);

// Lends a procedure the arguments of a call, as an array that is not made unless it is needed.
class LazyArguments {
 public:
  LazyArguments(TZContext context, const JS::CallArgs& arguments);
  LazyArguments(const LazyArguments&) = delete;
  LazyArguments& operator=(const LazyArguments&) = delete;
  ~LazyArguments();

  operator TZObject() const { return record_; }

 private:
  TZObject record_;
};

// The hooks and flags that every class of anchors has.
void FinalizeAnchor(JS::GCContext* gcx, JSObject* anchor);
extern const js::ClassExtension kAnchorExtension;

void StartRecords();
// Runs the destruct procedures of the objects collected so far; answers whether there were any.
bool RunDestructProcs();
// Drops the references to the objects of script classes that were made in the context.
void AbandonObjectsOf(TZContext context);
// Runs the destruct procedures of all objects that are left, before the engine ends.
void StopRecords();

// Raises kErrorNoMemory for the null that the engine answers when it has no room.
[[noreturn]] void RaiseEngineFailure();
template <class T>
T Sure(T result) {
  if (!result) RaiseEngineFailure();
  return result;
}

}  // namespace engine
