// Object records: the native side of script objects.
//
// A record lives as long as its object, and the object at least as long as native code holds a
// reference. Whatever takes a `temporary` argument hands out one reference.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tezra/script.h"

// Private data with a meaning for the runtime itself.
inline constexpr char kDeadKey[] = "Dead";
inline constexpr char kPDDocKey[] = "PDDoc";

// An object of a class made by TZClassCreate in this context, else of a standard class such as
// "Array" or "Date", else of a script class that has only a name. Scripts cannot affect the choice.
TZObject TZObjectCreate(TZContext context, QSBool temporary, const char* className,
                        TZObject arguments);
// A null class name means the prototype's.
TZObject TZObjectCreateWithProto(TZContext context, QSBool temporary, const char* className,
                                 TZObject prototype);
TZObject TZObjectCreateArrayFromTZVals(TZContext context, const TZVal* values, size_t count,
                                       QSBool temporary);
// The procedure receives the parent, whatever `this` is.
TZObject TZObjectCreateFunction(TZContext context, QSBool temporary, const char* name,
                                TZCallProc proc, TZObject parent);

// Makes a new object of a script class, which no script has seen yet, a top-level scope with
// standard classes of its own. The first is a scope for scripts of its own, such as a document's:
// user code that runs there uses the context's standard classes. The second also makes it the
// context's global object, whose standard classes TZLockDownContext freezes later.
QSBool TZObjectInitStandardClasses(TZContext context, TZObject object);
QSBool TZObjectInitAsGlobal(TZContext context, TZObject object);

void TZObjectAcquire(TZObject object);
// Both drop one lasting reference.
void TZObjectRelease(TZObject object);
void TZObjectDestroy(TZObject object);

// The private context for a null object.
TZContext TZObjectGetContext(TZObject object);
TZClass TZObjectGetClass(TZObject object);
const char* TZObjectGetClassName(TZObject object);
QSBool TZObjectIsArrayObject(TZObject object);
// 0 for anything but an array.
uint32_t TZObjectGetLen(TZObject object);

// The parent is a link that only native code sees; it keeps the parent alive. It starts as the
// context's global object for objects of script classes, and cannot form a cycle.
TZObject TZObjectGetParent(TZObject object, QSBool temporary);
QSBool TZObjectSetParent(TZObject object, TZObject parent);
TZObject TZObjectGetProto(TZObject object, QSBool temporary);
QSBool TZObjectSetProto(TZObject object, TZObject prototype);

// A second such link, for an object that native code must find again whatever scripts do. Reading
// it gives no reference.
void TZObjectSetCompanion(TZObject object, TZObject companion);
TZObject TZObjectGetCompanion(TZObject object);

void TZObjectSetPrivateData(TZObject object, const char* key, void* value);
// The first value that is not null on the object or its parents; for kDeadKey on the object alone.
void* TZObjectGetPrivateData(TZObject object, const char* key);
// The same for a key of known length, which is found without measuring it.
void* FindPrivateData(TZObject object, std::string_view key);
// The same along the prototypes, which scripts can change.
void* TZObjectGetPrivateDataProto(TZObject object, const char* key);

// Members with procedures of their own. They are enumerable; without a setter they are read-only,
// and scripts cannot redefine them.
void TZObjectSetPreciseGetProc(TZObject object, const char* name, TZGetProc proc);
void TZObjectSetPreciseSetProc(TZObject object, const char* name, TZSetProc proc);
void TZObjectSetPreciseCallProc(TZObject object, const char* name, TZCallProc proc);
// The procedures of one member at once, of which any may be null, defined once; the member counts
// as described, and is enumerable or not. On first use, the engine defines it only when a script
// first looks at the object, which then gets all such members in their order.
// The name's bytes are a PDF text string.
void TZObjectSetPreciseMember(TZObject object, std::string_view name, TZGetProc get, TZSetProc set,
                              TZCallProc call, bool enumerable, bool onFirstUse = false);
// Removes a member or a plain property.
QSBool TZObjectDeleteProp(TZObject object, const char* name);

// Procedures for all other names; answering 0 without an error leaves the name to the engine. They
// need an object of a script class that is not a top-level scope, before any script has seen it.
void TZObjectSetGetProc(TZObject object, TZGetProc proc);
void TZObjectSetSetProc(TZObject object, TZSetProc proc);
// Asked about every name. A method goes only when it agrees.
void TZObjectSetDelProc(TZObject object, TZDelProc proc);
// Hands the generic procedures the names that are indexes too, as a table of names needs. A name
// that holds a zero, which no procedure could be told whole, is then refused.
void TZObjectServeEveryName(TZObject object);
// Asked about a name that the object lacks.
QSBool TZRegisterPropResolve(TZObject object, TZResolveProc proc, void* data);
// Defines the object's own names once a script first looks for one or lists them, for an object
// whose names are many and are served meanwhile by its generic procedures.
using TZNamesProc = void (*)(TZObject object);
void TZObjectDefineNamesOnFirstLook(TZObject object, TZNamesProc proc);
// Runs once, some time after the object was collected or at the latest when the engine ends. An
// object starts with the procedure of the prototype that it was made with.
void TZObjectSetDestructProc(TZObject object, TZDestructProc proc);
TZSetProc TZObjectGetSetProc(TZObject object);
TZDestructProc TZObjectGetDestructProc(TZObject object);

// Declares the generic procedures to be the plug-in's own, which count as described even without
// a row in the restriction tables.
void TZObjectMarkGenericProcsDescribed(TZObject object);

enum TZNativeKind : int32_t {
  kNativeGetter = 1,
  kNativeSetter = 2,
  kNativeGenericGetter = 4,
  kNativeGenericSetter = 8,
  kNativeMethod = 16,
};
// How a name is served on the object or its prototypes, as a set of TZNativeKind.
int32_t TZIsNative(TZObject object, const char* name);
QSBool TZIsPreciseProc(TZObject object, const char* name);

// The attributes of an own property. The setters fail for one that is absent or permanent.
QSBool TZObjectSetPropertyReadOnly(TZObject object, TZVal key, QSBool readOnly);
QSBool TZObjectSetPropertyPermanent(TZObject object, TZVal key, QSBool permanent);
QSBool TZObjectSetPropertyEnumerable(TZObject object, TZVal key, QSBool enumerable);
QSBool TZObjectGetPropertyReadOnly(TZObject object, TZVal key, QSBool* readOnly);
bool TZObjectIsReadOnly(TZObject object, const char* name);
bool TZObjectIsPermanent(TZObject object, const char* name);

// When the following fail, the exception stays pending. Their names are in the host encoding or
// marked text.

QSBool TZObjectGet(TZObject object, TZVal key, TZVal result);
// A look at an argument of a call, which reads no property and makes no value record: whether it
// is an object, and the number that a number or a boolean holds (1 or 0), which converting leaves
// as it is. Only a call's own arguments are looked at; any other array is kUnseen.
struct ArgumentGlance {
  enum class Kind : uint8_t { kUnseen, kObject, kNumber, kBoolean, kOther };
  Kind kind = Kind::kUnseen;
  double number = 0;
};
ArgumentGlance GlanceAtArgument(TZObject arguments, uint32_t index);
// Writes an own property or a native member, and otherwise defines the property: a setter that a
// script planted on a prototype never runs. TZObjectSet is an internal call.
QSBool TZObjectSetEx(TZObject object, TZVal key, TZVal value, QSBool internal);
QSBool TZObjectSet(TZObject object, TZVal key, TZVal value);
// Own or inherited.
QSBool TZObjectPropertyExists(TZObject object, const char* name);
// The same, not counting what is inherited from Object.prototype, where any script can plant names.
bool TZObjectHasGivenProperty(TZObject object, const char* name);
// The record that the object in that property already has, if any; no reference is taken.
TZObject TZObjectGetFromName(TZContext context, TZObject object, const char* name);

enum class TZAttributes {
  kPlain,
  kReadOnly,        // Also permanent.
  kHiddenReadOnly,  // Also not enumerable.
  kHidden,
  kReadOnlyRemovable,  // Read-only, but may be deleted.
};
// These two touch only an own data property, and so run no script and no procedure. Reading
// anything else gives undefined.
bool TZObjectDefine(TZObject object, TZVal key, TZVal value,
                    TZAttributes attributes = TZAttributes::kPlain);
void TZObjectGetOwnData(TZObject object, TZVal key, TZVal result);
// The text of a string, a number or a boolean held as data under the name: the object's own or,
// with kInherited, failing that the nearest prototype's. Runs no script either; else "".
enum class TZDataLookup { kOwn, kInherited };
std::string TZObjectGetDataText(TZObject object, const char* name, TZDataLookup lookup);
// The names of its own enumerable properties, in their order. Runs no script either.
std::vector<std::u16string> TZObjectGetOwnNames(TZObject object);

// `arguments` is an array or null. TZObjectCall is an internal call that the user cannot abort.
QSBool TZObjectCallEx(TZObject object, const char* name, TZObject arguments, TZVal result,
                      QSBool internal, QSBool abortAllowed);
QSBool TZObjectCall(TZObject object, const char* name, TZObject arguments, TZVal result);
QSBool TZObjectCallObject(TZObject self, TZObject function, TZObject arguments, TZVal result);

// Visits the enumerable properties of an object and its prototypes, sorted as text; a function has
// none. Properties that cannot be read are skipped. Answers whether the walk reached its end.
QSBool TZObjectEnum(TZObject object, TZEnumProc proc, void* data);
// The same with the names as marked text.
QSBool TZObjectEnumWithUnicodePropertyNames(TZObject object, TZEnumProc proc, void* data);

// Makes the objects that the plug-in has put on the context's global object, what they hold and
// their prototypes unchangeable: they take no new members and no other prototype. A script that
// assigns such a name elsewhere gets its own property.
void TZLockSharedObjects(TZContext context);
// The same for one object that serves others' code too, such as a document's own `app`.
void TZObjectShare(TZObject object);
// Makes an object take no other prototype, and no member from scripts that the engine looks up by
// itself when it converts the object or resolves a promise with it, as an event, which a
// document's function may be handed while others' code runs under it.
void TZObjectGuardConversions(TZObject object);
// Freezes the standard classes of the context's global object, makes every function that can be
// reached from it read-only and permanent, and lets no document's code add to the global object.
void TZLockDownContext(TZContext context);
inline constexpr char kTrustPropagatorKey[] = "trustPropagatorFunc";
