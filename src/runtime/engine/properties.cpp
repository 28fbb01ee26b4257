// Native code's access to objects: structure, private data, properties, attributes and calls.
#include "runtime/engine/properties.h"

#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/PropertyDescriptor.h>

#include <cstring>

#include "runtime/engine/hooks.h"
#include "runtime/engine/native_call.h"
#include "runtime/engine/runs.h"
#include "runtime/object.h"

using namespace engine;

namespace {

// More than the engine passes to one call.
constexpr uint32_t kTooManyArguments = 500'000;

// Compares with a constant of known length, which takes no call.
template <size_t kSize>
bool IsKey(std::string_view key, const char (&constant)[kSize]) {
  // The array's size counts the terminator, so a constant of three letters has a `kSize` of 4 and
  // three bytes are compared. The test of the size comes first, so memcmp never reads past the end
  // of `key`.
  return key.size() == kSize - 1 && std::memcmp(key.data(), constant, kSize - 1) == 0;
}

TZObject Linked(TZObject object, AnchorSlot slot) {
  if (!object || !object->anchor) return nullptr;
  const JS::Value link = JS::GetReservedSlot(object->anchor, slot);
  return link.isObject() ? RecordOf(&link.toObject()) : nullptr;
}

void SetLink(TZObject object, AnchorSlot slot, TZObject target) {
  // Called for its effect, as the anchor that holds the slot must exist. It comes before `link` is
  // made, because `link` is not rooted and nothing that might collect garbage should run between
  // making and storing it.
  FaceOf(object);
  const JS::Value link = JS::ObjectOrNullValue(target ? FaceOf(target) : nullptr);
  JS::SetReservedSlot(object->anchor, slot, link);
}

bool IsReadOnly(const JS::PropertyDescriptor& property) {
  return property.isAccessorDescriptor() ? !property.setter() : !property.writable();
}

// Applies `use` to an own property; false when there is none.
template <class Use>
bool WithOwnProperty(TZObject object, JS::PropertyKey key, Use use) {
  const JS::RootedId id(cx, key);
  const JS::RootedObject backing(cx, BackingOf(object));
  JS::Rooted<JS::PropertyDescriptor> property(cx);
  // The result is also false when `use` returns false, so a caller that must tell that from a
  // missing property has to record it in `use`.
  return GetOwnProperty(backing, id, &property) && use(property.get());
}

template <class Change>
bool ChangeProperty(TZObject object, TZVal key, Change change) {
  // Reads the whole descriptor, lets `change` edit it and defines it again, so the attributes that
  // `change` leaves alone keep their values. `change` gets a null member when the property is not
  // a native one.
  JS::RootedId id(cx);
  if (!ToKey(key, &id)) return false;
  const JS::RootedObject backing(cx, BackingOf(object));
  JS::Rooted<JS::PropertyDescriptor> property(cx);
  if (!GetOwnProperty(backing, id, &property)) return false;
  change(property.get(), FindOwnMember(object, id));
  return Redefine(backing, id, property);
}

// Whether assigning to the name runs no code that a script could have planted on a prototype.
bool IsSafeToAssign(TZObject object, JS::HandleId id) {
  const auto isNative = [&](TZObject other) {
    return FindOwnMember(other, id) || IsIntercepting(FaceOf(other));
  };
  // An own property settles the matter without a walk. Otherwise something native must be found
  // along the chain; if nothing is, TZObjectSetEx defines the property instead of assigning to it.
  return WithOwnProperty(object, id, [](const auto&) { return true; }) ||
         FindOnChain(FaceOf(object), isNative);
}

// With nothing below that could catch it, the reporters are the only ones to hear of a failure.
bool Invoke(NativeCall& call, TZObject self, JS::HandleValue function, TZObject arguments,
            TZVal result) {
  // A failure to read the arguments counts as a failure of the call, and the function does not
  // run. `result` is written only on success. The report comes before Finish, while the exception
  // of this call is still the pending one.
  JS::RootedValueVector values(cx);
  JS::RootedValue returned(cx);
  const JS::RootedValue receiver(cx, JS::ObjectOrNullValue(self ? FaceOf(self) : nullptr));
  const bool succeeded =
      ReadArguments(arguments, &values) && JS::Call(cx, receiver, function, values, &returned);
  if (succeeded && result) result->value = returned;
  if (!succeeded && !isEntered) ReportPendingException(NativeCall::CurrentContext());
  return call.Finish(succeeded);
}

}  // namespace

bool engine::GetOwnProperty(JS::HandleObject object, JS::HandleId id,
                            JS::MutableHandle<JS::PropertyDescriptor> property) {
  JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> found(cx);
  Sure(JS_GetOwnPropertyDescriptorById(cx, object, id, &found));
  // When there is no such property, `property` keeps what it held before.
  if (found.isSome()) property.set(*found.get());
  return found.isSome();
}

bool engine::Redefine(JS::HandleObject object, JS::HandleId id,
                      JS::Handle<JS::PropertyDescriptor> property) {
  const ScopedValue native(isDefiningNatively, true);
  JS::ObjectOpResult result;
  // The engine can refuse a definition without throwing, for example when the property is
  // permanent, and notes this only in `result`. Both kinds of failure come back as false, but a
  // refusal leaves no exception pending.
  return JS_DefinePropertyById(cx, object, id, property, result) && result.ok();
}

bool engine::ReadArguments(TZObject array, JS::MutableHandleValueVector values) {
  // Null and anything that is not an array have length 0, so they mean a call without arguments
  // and not an error. An array of 500,000 elements is still read; one of 500,001 is refused before
  // any room is made for it.
  const uint32_t count = TZObjectGetLen(array);
  if (count == 0) return true;
  if (count > kTooManyArguments || !values.resize(count)) {
    JS_ReportOutOfMemory(cx);
    return false;
  }
  const JS::RootedObject elements(cx, FaceOf(array));
  for (uint32_t i = 0; i < count; ++i) {
    if (!JS_GetElement(cx, elements, i, values[i])) return false;
  }
  return true;
}

TZContext TZObjectGetContext(TZObject object) {
  return object ? LiveContext(object->context) : TZGetPrivateContext();
}

QSBool TZObjectIsArrayObject(TZObject object) {
  if (!object) return false;
  // Lazy arguments are known to be an array, so the question is answered without asking for the
  // object's face. TZObjectGetLen takes the same short cut.
  if (object->lazyArguments) return true;
  const JS::RootedObject face(cx, FaceOf(object));
  bool isArray = false;
  return JS::IsArrayObject(cx, face, &isArray) && isArray;
}

uint32_t TZObjectGetLen(TZObject object) {
  if (!TZObjectIsArrayObject(object)) return 0;
  if (object->lazyArguments) return object->lazyArguments->length();
  const JS::RootedObject array(cx, FaceOf(object));
  uint32_t length = 0;
  Sure(JS::GetArrayLength(cx, array, &length));
  return length;
}

TZObject TZObjectGetParent(TZObject object, QSBool temporary) {
  return object ? Reference(object->context, Linked(object, kParentSlot), temporary) : nullptr;
}

QSBool TZObjectSetParent(TZObject object, TZObject parent) {
  // Refuses a parent that would close a ring, since FindPrivateData follows parents until there
  // are none and would not end. If A is the parent of B, making B the parent of A walks from B to
  // A and returns false. An object cannot be its own parent either, while a null parent removes
  // the link.
  for (TZObject above = parent; above; above = Linked(above, kParentSlot)) {
    if (above == object) return false;
  }
  SetLink(object, kParentSlot, parent);
  return true;
}

TZObject TZObjectGetProto(TZObject object, QSBool temporary) {
  JS::RootedObject current(cx, FaceOf(object));
  Sure(JS_GetPrototype(cx, current, &current));
  return Wrap(TZObjectGetContext(object), current, temporary);
}

QSBool TZObjectSetProto(TZObject object, TZObject prototype) {
  // The prototype is set on the backing object, while TZObjectGetProto asks the face. The engine
  // may refuse the change, for example when it would make the prototype chain circular, and the
  // result is then false.
  const JS::RootedObject backing(cx, BackingOf(object));
  const JS::RootedObject inherited(cx, prototype ? FaceOf(prototype) : nullptr);
  return JS_SetPrototype(cx, backing, inherited);
}

void TZObjectSetCompanion(TZObject object, TZObject companion) {
  SetLink(object, kCompanionSlot, companion);
}

TZObject TZObjectGetCompanion(TZObject object) { return Linked(object, kCompanionSlot); }

void TZObjectSetPrivateData(TZObject object, const char* key, void* value) {
  if (!object || !key) RaiseHostError(kErrorBadParameter);
  Materialized(object);
  object->privateData.Set(key, value);
}

void* TZObjectGetPrivateData(TZObject object, const char* key) {
  return key ? FindPrivateData(object, key) : nullptr;
}

void* FindPrivateData(TZObject object, std::string_view key) {
  // This key is looked up on the object alone; every other key is inherited from the parents. The
  // nearest value that is not null wins, so storing null does not hide the value of a parent.
  if (IsKey(key, kDeadKey)) return object ? object->privateData.Get(key) : nullptr;
  for (; object; object = Linked(object, kParentSlot)) {
    if (void* value = object->privateData.Get(key)) return value;
  }
  return nullptr;
}

void* TZObjectGetPrivateDataProto(TZObject object, const char* key) {
  if (!object) return nullptr;
  const auto dataOf = [&](TZObject other) { return other->privateData.Get(key); };
  // Follows prototypes, where FindPrivateData follows parents. An object without an anchor has no
  // prototypes to search, so only its own data counts.
  const TZObject holder = object->anchor ? FindOnChain(FaceOf(object), dataOf) : object;
  return holder ? dataOf(holder) : nullptr;
}

QSBool TZObjectSetPropertyReadOnly(TZObject object, TZVal key, QSBool readOnly) {
  return ChangeProperty(object, key, [&](JS::PropertyDescriptor& property, PreciseMember* member) {
    // Zero and negative values both mean not read-only: 1 makes a data property unwritable, 0 and
    // -1 make it writable. An accessor becomes read-only by losing its setter, and gets one back
    // only if the native member has a set procedure. Any other accessor is defined again as it
    // was.
    if (property.isDataDescriptor()) {
      property.setWritable(readOnly <= 0);
    } else if (readOnly > 0) {
      property.setSetter(nullptr);
    } else if (member && member->set) {
      const JSAutoRealm realm(cx, object->anchor);
      property.setSetter(NewMemberFunction(*member, Access::kWrite));
    }
  });
}

QSBool TZObjectSetPropertyPermanent(TZObject object, TZVal key, QSBool permanent) {
  return ChangeProperty(object, key, [&](JS::PropertyDescriptor& property, PreciseMember*) {
    // This works in one direction only. The engine does not let a permanent property become
    // configurable again, so clearing the flag on one returns false.
    property.setConfigurable(permanent <= 0);
  });
}

QSBool TZObjectSetPropertyEnumerable(TZObject object, TZVal key, QSBool enumerable) {
  return ChangeProperty(object, key, [&](JS::PropertyDescriptor& property, PreciseMember* member) {
    property.setEnumerable(enumerable > 0);
    // Install takes the attribute from the member, so the member has to agree with the property.
    if (member) member->enumerable = enumerable > 0;
  });
}

QSBool TZObjectGetPropertyReadOnly(TZObject object, TZVal key, QSBool* readOnly) {
  JS::RootedId id(cx);
  // `readOnly` is written only when the property exists on the object itself; on false it keeps
  // its old value.
  return ToKey(key, &id) && WithOwnProperty(object, id, [&](const auto& property) {
           *readOnly = IsReadOnly(property);
           return true;
         });
}

bool TZObjectIsReadOnly(TZObject object, const char* name) {
  // A missing property gives false, as a writable one does.
  return WithOwnProperty(object, KeyOf(name), IsReadOnly);
}

bool TZObjectIsPermanent(TZObject object, const char* name) {
  return WithOwnProperty(object, KeyOf(name),
                         [](const auto& property) { return !property.configurable(); });
}

QSBool TZObjectGet(TZObject object, TZVal key, TZVal result) {
  if (!object) return false;
  // An integer key into lazy arguments is answered directly, with no NativeCall, since no script
  // can run. Every other key goes through the engine, where a getter may run.
  if (object->lazyArguments && key && key->value.isInt32()) {
    result->value = object->lazyArguments->get(key->value.toInt32());
    return true;
  }
  JS::RootedId id(cx);
  if (!ToKey(key, &id)) return false;
  const JS::RootedObject face(cx, FaceOf(object));
  JS::RootedValue value(cx);
  NativeCall call(object->context, NativeCall::Kind::kRead);
  // Finish runs the promise jobs after the read, and `result` is written only after that. A
  // property that does not exist is no failure: it gives undefined and true.
  if (!call.Finish(JS_GetPropertyById(cx, face, id, &value))) return false;
  result->value = value;
  return true;
}

// Looks at an argument without converting it, so no script runs. The number is filled in for
// numbers and booleans only: true gives kBoolean with 1.0, while strings, null and undefined all
// give kOther. Without lazy arguments the default comes back.
ArgumentGlance GlanceAtArgument(TZObject arguments, uint32_t index) {
  using enum ArgumentGlance::Kind;
  if (!arguments || !arguments->lazyArguments) return {};
  const JS::Value value = arguments->lazyArguments->get(index);
  if (value.isObject()) return {kObject};
  if (value.isNumber()) return {kNumber, value.toNumber()};
  if (value.isBoolean()) return {kBoolean, value.toBoolean() ? 1.0 : 0.0};
  return {kOther};
}

QSBool TZObjectSetEx(TZObject object, TZVal key, TZVal value, QSBool internal) {
  JS::RootedId id(cx);
  if (!object || !value || !ToKey(key, &id)) return false;
  const JS::RootedObject face(cx, FaceOf(object));
  NativeCall call(object->context, NativeCall::Kind::kWrite, internal);
  // Assigning could call a setter that a script has put on a prototype. When IsSafeToAssign cannot
  // rule that out, the value becomes an own, enumerable property, which calls no inherited setter.
  return call.Finish(IsSafeToAssign(object, id)
                         ? JS_SetPropertyById(cx, face, id, value->value)
                         : JS_DefinePropertyById(cx, face, id, value->value, JSPROP_ENUMERATE));
}

QSBool TZObjectSet(TZObject object, TZVal key, TZVal value) {
  // Marks the write as internal, which is what NativeCall::IsInternal then tells the code that
  // runs inside it. TZObjectCall does the same for calls.
  return TZObjectSetEx(object, key, value, true);
}

QSBool TZObjectPropertyExists(TZObject object, const char* name) {
  if (!object) return false;
  const JS::RootedId id(cx, KeyOf(name));
  const JS::RootedObject face(cx, FaceOf(object));
  bool exists = false;
  // Inherited properties count too. A lookup that fails gives false, just like a missing property.
  return JS_HasPropertyById(cx, face, id, &exists) && exists;
}

bool TZObjectHasGivenProperty(TZObject object, const char* name) {
  const JS::RootedId id(cx, KeyOf(name));
  JS::RootedObject current(cx, FaceOf(object));
  // Walks up the prototypes but stops before the standard Object prototype, so that what every
  // object inherits does not count: asking a plain object for "toString" gives false. The object
  // itself is always looked at, even if it is that prototype.
  do {
    bool exists = false;
    Sure(JS_HasOwnPropertyById(cx, current, id, &exists) && JS_GetPrototype(cx, current, &current));
    if (exists) return true;
  } while (current && JS::IdentifyStandardPrototype(current) != JSProto_Object);
  return false;
}

TZObject TZObjectGetFromName(TZContext context, TZObject object, const char* name) {
  const TempScope scope(context);
  EntryValue value(context);
  const bool isObject = TZObjectGet(object, TZValCreateString(context, kTemporary, name), &value) &&
                        value.value.isObject();
  return isObject ? RecordOf(&value.value.toObject()) : nullptr;
}

bool TZObjectDefine(TZObject object, TZVal key, TZVal value, TZAttributes attributes) {
  constexpr unsigned kLocked = JSPROP_READONLY | JSPROP_PERMANENT;
  // The value of TZAttributes is the index, so the order here must match the enumeration. Index 1
  // gives a property that is listed but cannot be changed or deleted; index 4 gives one that is
  // listed and read-only but can still be deleted.
  constexpr unsigned kFlags[] = {JSPROP_ENUMERATE, JSPROP_ENUMERATE | kLocked, kLocked, 0,
                                 JSPROP_ENUMERATE | JSPROP_READONLY};
  JS::RootedId id(cx);
  if (!ToKey(key, &id)) return false;
  const JS::RootedObject backing(cx, BackingOf(object));
  // Members that wait for a first use keep their place before what is added later.
  InstallPending(object);
  const ScopedValue native(isDefiningNatively, true);
  return JS_DefinePropertyById(cx, backing, id, value->value, kFlags[static_cast<int>(attributes)]);
}

void TZObjectGetOwnData(TZObject object, TZVal key, TZVal result) {
  JS::RootedId id(cx);
  Sure(ToKey(key, &id));
  // The key has been converted by now, so `key` and `result` may be the same value. Undefined
  // stays when the property is missing or is an accessor, whose getter is not called.
  result->value.setUndefined();
  WithOwnProperty(object, id, [&](const JS::PropertyDescriptor& property) {
    if (property.isDataDescriptor()) result->value = property.value();
    return true;
  });
}

std::string TZObjectGetDataText(TZObject object, const char* name, TZDataLookup lookup) {
  const JS::RootedId id(cx, KeyOf(name));
  JS::RootedObject holder(cx, BackingOf(object));
  JS::Rooted<JS::PropertyDescriptor> property(cx);
  // The first holder of the name ends the search, even if its value turns out to be unusable.
  while (!GetOwnProperty(holder, id, &property)) {
    if (lookup == TZDataLookup::kOwn) return {};
    Sure(JS_GetPrototype(cx, holder, &holder));
    if (!holder) return {};
  }
  const JS::RootedValue value(cx, property.isDataDescriptor() ? property.value() : JS::Value());
  // Calls no getter and no script's toString: an accessor counts as undefined, and objects are
  // turned away before the conversion. The number 12 gives "12" and true gives "true", while null
  // and undefined give an empty text.
  if (!(value.isString() || value.isNumber() || value.isBoolean())) return {};
  return ToUtf8(UnitsOf(Sure(JS::ToString(cx, value))));
}

QSBool TZObjectCallEx(TZObject object, const char* name, TZObject arguments, TZVal result,
                      QSBool internal, QSBool abortAllowed) {
  if (!object) return false;
  const TZContext context = TZObjectGetContext(object);
  // Covers the lookup of the method as well as the call, since a getter may run script too; the
  // former setting returns on every way out.
  const ScopedValue abortable(context->abortAllowed, abortAllowed > 0);
  EntryValue key(context);
  EntryValue method(context);
  TZValSetString(&key, name);
  // The lookup is a NativeCall of its own, which ends with its promise jobs before the one for the
  // call begins. A missing method passes this test as undefined, and it is Invoke that then fails
  // because the value cannot be called.
  if (!TZObjectGet(object, &key, &method)) return false;
  NativeCall call(context, NativeCall::Kind::kCall, internal);
  return Invoke(call, object, method.value, arguments, result);
}

QSBool TZObjectCall(TZObject object, const char* name, TZObject arguments, TZVal result) {
  return TZObjectCallEx(object, name, arguments, result, true, false);
}

QSBool TZObjectCallObject(TZObject self, TZObject function, TZObject arguments, TZVal result) {
  if (!function) return false;
  const JS::RootedValue callee(cx, JS::ObjectValue(*FaceOf(function)));
  // The context is that of the function and not that of `self`, which may be null. The call is not
  // marked as internal, unlike those from TZObjectCall.
  NativeCall call(function->context, NativeCall::Kind::kCall);
  return Invoke(call, self, callee, arguments, result);
}
