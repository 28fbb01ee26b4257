// Class records, and making objects by class name.
#include <js/CallAndConstruct.h>
#include <js/Symbol.h>

#include <algorithm>
#include <ranges>

#include "runtime/class.h"
#include "runtime/engine/hooks.h"
#include "runtime/engine/native_call.h"
#include "runtime/engine/properties.h"
#include "runtime/engine/realm.h"
#include "runtime/object.h"
#include "runtime/upcalls.h"

using namespace engine;

_s_TZClassRec::_s_TZClassRec(std::string className, bool isScriptClass)
    : name(std::move(className)), isScriptClass(isScriptClass) {
  for (const JSSec::Class& candidate : SecurityStructs) {
    if (name != candidate.name) continue;
    security = &candidate;
    for (const auto& row : candidate.properties) rows.emplace(row.name, &row);
  }
}

const JSSec::Class::Property* _s_TZClassRec::FindRow(std::string_view member) const {
  auto row = rows.find(member);
  if (row == rows.end()) row = rows.find(JSSec::kAllProperties);
  return row != rows.end() ? row->second : nullptr;
}

namespace {

constexpr char kFunctionProcKey[] = "vntrfunc";
constexpr char kNeedsNew[] = "Constructor function needs to be called with new";

// The standard classes that native code can make objects of.
constexpr std::pair<std::string_view, JSProtoKey> kStandardClasses[] = {
    {"Object", JSProto_Object},
    {"Array", JSProto_Array},
    {"Boolean", JSProto_Boolean},
    {"Date", JSProto_Date},
    {"Error", JSProto_Error},
    {"Function", JSProto_Function},
    {"Number", JSProto_Number},
    {"RegExp", JSProto_RegExp},
    {"String", JSProto_String},
    {"EvalError", JSProto_EvalError},
    {"InternalError", JSProto_InternalError},
    {"RangeError", JSProto_RangeError},
    {"ReferenceError", JSProto_ReferenceError},
    {"SyntaxError", JSProto_SyntaxError},
    {"TypeError", JSProto_TypeError},
    {"URIError", JSProto_URIError},
};

// The records of the classes that are only a name: standard ones, and script classes.
std::map<std::string, std::shared_ptr<_s_TZClassRec>, std::less<>> s_namedClasses[2];

TZClass NamedClass(std::string_view name, bool isScriptClass) {
  auto& classes = s_namedClasses[isScriptClass];
  auto known = classes.find(name);
  if (known == classes.end()) {
    const auto made = std::make_shared<_s_TZClassRec>(std::string(name), isScriptClass);
    known = classes.emplace(name, made).first;
  }
  return known->second.get();
}

// Gives "[object Doc]", as far as the object's own class tells.
void Label(JS::HandleObject object, const std::string& className) {
  const JS::RootedId tag(cx, JS::GetWellKnownSymbolKey(cx, JS::SymbolCode::toStringTag));
  const JS::RootedString label(cx, Sure(JS_AtomizeString(cx, className.c_str())));
  Sure(JS_DefinePropertyById(cx, object, tag, label, JSPROP_READONLY | JSPROP_PERMANENT));
}

// Objects of script classes belong to the context's realm, so that none that documents share has a
// prototype that one of them owns.
TZObject NewInstance(TZClass scriptClass, TZContext context, QSBool temporary, TZObject prototype) {
  const JSAutoRealm realm(cx, GlobalOf(context));
  const JS::RootedObject inherited(cx,
                                   prototype ? FaceOf(prototype) : JS::GetRealmObjectPrototype(cx));
  const JS::RootedObject anchor(cx, Sure(JS_NewObjectWithGivenProto(cx, &kObjectClass, inherited)));
  Label(anchor, scriptClass->name);

  const TZObject object = NewRecord(context, anchor, temporary);
  object->scriptClass = scriptClass->shared_from_this();
  if (prototype) object->destruct = prototype->destruct;
  TZObjectSetParent(object, context->global);
  if (scriptClass->get || scriptClass->set || scriptClass->call || scriptClass->enumerate ||
      scriptClass->objectsConstruct) {
    Intercept(object);
  }
  return object;
}

TZObject Instantiate(TZClass scriptClass, TZContext context, QSBool temporary, TZObject arguments,
                     TZObject prototype) {
  Owned<TZObject, TZObjectRelease> object(
      NewInstance(scriptClass, context, kLasting, prototype ? prototype : scriptClass->prototype));
  if (scriptClass->construct) {
    EntryValue result(context);
    scriptClass->construct(object.get(), scriptClass->name.c_str(), arguments, &result);
  }
  return Reference(context, object.get(), temporary);
}

TZObject NewStandardObject(JSProtoKey key, TZContext context, QSBool temporary, TZObject arguments,
                           TZObject prototype) {
  const ValueRealm realm(context);
  JS::RootedObject made(cx);
  if (!arguments && (key == JSProto_Object || key == JSProto_Array)) {
    made = Sure(key == JSProto_Array ? JS::NewArrayObject(cx, 0) : JS_NewPlainObject(cx));
  } else {
    JS::RootedValueVector values(cx);
    if (!ReadArguments(arguments, &values) || !JS_GetClassObject(cx, key, &made)) return nullptr;
    const JS::RootedValue constructor(cx, JS::ObjectValue(*made));
    NativeCall call(context, NativeCall::Kind::kConversion);
    if (!call.Finish(JS::Construct(cx, constructor, values, &made))) return nullptr;
  }
  const TZObject object = Wrap(context, made, temporary);
  if (prototype) TZObjectSetProto(object, prototype);
  return object;
}

TZObject Create(TZContext context, QSBool temporary, const char* name, TZObject arguments,
                TZObject prototype) {
  context = LiveContext(context);
  if (!context || !name) RaiseHostError(kErrorBadParameter);
  for (const auto& made : context->classes | std::views::reverse) {
    if (made->name == name)
      return Instantiate(made.get(), context, temporary, arguments, prototype);
  }
  for (const auto& [standardName, key] : kStandardClasses) {
    if (standardName == name)
      return NewStandardObject(key, context, temporary, arguments, prototype);
  }
  return Instantiate(NamedClass(name, true), context, temporary, arguments, prototype);
}

// The constructor's slot holds the prototype of what `new` makes, whose record has the class.
bool ConstructorNative(JSContext*, unsigned argc, JS::Value* vp) {
  const JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  const TZObject prototype =
      OwnRecordOf(&js::GetFunctionNativeReserved(&args.callee(), 0).toObject());
  const TZClass scriptClass = prototype->scriptClass.get();
  return Enter(prototype, scriptClass->name.c_str(), [&](TZContext context) -> bool {
    if (!args.isConstructing()) {
      return ScriptError::General(kNeedsNew).MakePending(context->global,
                                                         scriptClass->name.c_str());
    }
    return Construct(NewInstance(scriptClass, context, kTemporary, prototype), args);
  });
}

bool FunctionNative(JSContext*, unsigned argc, JS::Value* vp) {
  const JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  const auto function =
      static_cast<TZObject>(js::GetFunctionNativeReserved(&args.callee(), 0).toPrivate());
  const JS::RootedId id(
      cx, JS::PropertyKey::NonIntAtom(JS_GetFunctionId(JS_GetObjectFunction(&args.callee()))));
  TZObject blamed = function;
  return EnterNamed(blamed, id, [&](TZContext context, const char* name) {
    const auto proc = reinterpret_cast<TZCallProc>(function->privateData.Get(kFunctionProcKey));
    const TZObject parent = TZObjectGetParent(function, kTemporary);
    if (parent) blamed = parent;
    return proc && CallWithArguments(context, args, [&](TZObject arguments, TZVal result) {
             return proc(parent, name, arguments, result);
           });
  });
}

// Copies what native code has put on an object before making it a top-level scope.
void CopyPlainProperties(TZObject object, JS::HandleObject from, JS::HandleObject to) {
  JS::RootedIdVector ids(cx);
  Sure(js::GetPropertyKeys(cx, from, JSITER_OWNONLY | JSITER_HIDDEN | JSITER_SYMBOLS, &ids));
  for (size_t i = 0; i < ids.length(); ++i) {
    JS::Rooted<JS::PropertyDescriptor> property(cx);
    if (!FindOwnMember(object, ids[i]) && GetOwnProperty(from, ids[i], &property)) {
      Sure(JS_DefinePropertyById(cx, to, ids[i], property));
    }
  }
}

// Only a global object can have standard classes, so the record moves to a new one. A scope of
// its own, such as a document's, keeps full use of them; user code that works on it runs in a
// global of its own.
bool MoveToNewRealm(TZObject object) {
  const JS::RootedObject old(cx, FaceOf(object));
  if (JS_IsGlobalObject(old)) return true;
  if (JS::GetClass(old) != &kObjectClass) return false;

  const JS::RootedObject global(cx, Sure(NewRealm(HomeScope(), &kScopeClass)));
  const JSAutoRealm realm(cx, global);
  JS::RootedObject prototype(cx);
  Sure(JS_GetPrototype(cx, old, &prototype));
  if (JS::IdentifyStandardPrototype(prototype) != JSProto_Object) {
    Sure(JS_SetPrototype(cx, global, prototype));
  }
  // The scope also serves the console and other documents, so no script may swap its prototype.
  bool ignored = false;
  Sure(JS_SetImmutablePrototype(cx, global, &ignored));
  CopyPlainProperties(object, old, global);
  Reanchor(object, global);
  for (PreciseMember& member : object->members) Install(member);
  return true;
}

}  // namespace

bool engine::Construct(TZObject object, const JS::CallArgs& args) {
  const TZClass scriptClass = object->scriptClass.get();
  const char* name = scriptClass->name.c_str();
  return Enter(object, name, [&](TZContext context) -> bool {
    const auto construct = [&](TZObject arguments, TZVal result) {
      return scriptClass->construct && scriptClass->construct(object, name, arguments, result);
    };
    if (!CallWithArguments(context, args, construct)) {
      return !JS_IsExceptionPending(cx) &&
             ScriptError::General(kNeedsNew).MakePending(context->global, name);
    }
    if (!args.rval().isObject()) args.rval().setObject(*FaceOf(object));
    return true;
  });
}

TZClass TZClassCreate(TZContext context, TZObject parent, TZObject prototype, const char* name,
                      TZCallProc construct) {
  if (!context || !name) RaiseHostError(kErrorBadParameter);
  const TempScope scope(context);
  const auto scriptClass = std::make_shared<_s_TZClassRec>(name, true);
  scriptClass->construct = construct;

  const JS::RootedObject holder(cx, BackingOf(parent));
  const JSAutoRealm realm(cx, holder);
  const JS::RootedObject ofNew(
      cx, FaceOf(NewInstance(scriptClass.get(), context, kTemporary, prototype)));
  OwnRecordOf(ofNew)->destruct = nullptr;
  const JS::RootedObject constructor(cx, JS_GetFunctionObject(Sure(js::NewFunctionWithReserved(
                                             cx, ConstructorNative, 1, JSFUN_CONSTRUCTOR, name))));
  js::SetFunctionNativeReserved(constructor, 0, JS::ObjectValue(*ofNew));
  Sure(JS_LinkConstructorAndPrototype(cx, constructor, ofNew) &&
       JS_DefineProperty(cx, holder, name, constructor, 0));
  LockAddedClass(holder, name);

  scriptClass->prototype = Reference(context, prototype, kLasting);
  return context->classes.emplace_back(scriptClass).get();
}

TZObject TZClassInstantiate(TZClass scriptClass, TZContext context, QSBool temporary,
                            TZObject arguments) {
  if (!scriptClass) return nullptr;
  return Instantiate(scriptClass, LiveContext(context), temporary, arguments, nullptr);
}

const char* TZClassGetName(TZClass scriptClass) { return scriptClass->name.c_str(); }

TZObject TZClassGetProto(TZClass scriptClass) { return scriptClass->prototype; }

void TZClassSetGetProc(TZClass scriptClass, TZGetProc proc) {
  if (scriptClass->isScriptClass) scriptClass->get = proc;
}

void TZClassSetSetProc(TZClass scriptClass, TZSetProc proc) {
  if (scriptClass->isScriptClass) scriptClass->set = proc;
}

void TZClassSetEnumProc(TZClass scriptClass, TZClassEnumProc proc) {
  if (scriptClass->isScriptClass) scriptClass->enumerate = proc;
}

void TZClassSetCallProc(TZClass scriptClass, TZClassCallProc proc) {
  if (scriptClass->isScriptClass) scriptClass->call = proc;
}

void TZClassEnableGenericContructProc(TZClass scriptClass) {
  scriptClass->objectsConstruct = scriptClass->isScriptClass;
}

TZClass TZObjectGetClass(TZObject object) {
  if (!object) return nullptr;
  return object->scriptClass ? object->scriptClass.get()
                             : NamedClass(TZObjectGetClassName(object), false);
}

const char* TZObjectGetClassName(TZObject object) {
  if (!object) return nullptr;
  if (object->scriptClass) return object->scriptClass->name.c_str();
  return object->lazyArguments ? "Array" : JS::GetClass(FaceOf(object))->name;
}

TZObject TZObjectCreate(TZContext context, QSBool temporary, const char* className,
                        TZObject arguments) {
  return Create(context, temporary, className, arguments, nullptr);
}

TZObject TZObjectCreateWithProto(TZContext context, QSBool temporary, const char* className,
                                 TZObject prototype) {
  return Create(context, temporary, className ? className : TZObjectGetClassName(prototype),
                nullptr, prototype);
}

TZObject TZObjectCreateArrayFromTZVals(TZContext context, const TZVal* values, size_t count,
                                       QSBool temporary) {
  const ValueRealm realm(context);
  JS::RootedValueVector elements(cx);
  for (const TZVal value : std::span(values, count)) {
    Sure(elements.append(value ? value->value.get() : JS::UndefinedValue()));
  }
  return Wrap(context, Sure(JS::NewArrayObject(cx, elements)), temporary);
}

TZObject TZObjectCreateFunction(TZContext context, QSBool temporary, const char* name,
                                TZCallProc proc, TZObject parent) {
  const JSAutoRealm realm(cx, GlobalOf(context));
  const JS::RootedId id(cx, KeyOf(name));
  JSFunction* made =
      id.isString() ? js::NewFunctionByIdWithReserved(cx, FunctionNative, 0, 0, id) : nullptr;
  if (!made) RaiseHostError(kErrorGeneral);
  const TZObject function = Wrap(context, JS_GetFunctionObject(made), temporary);
  js::SetFunctionNativeReserved(FaceOf(function), 0, JS::PrivateValue(function));
  function->privateData.Set(kFunctionProcKey, reinterpret_cast<void*>(proc));
  TZObjectSetParent(function, parent);
  return function;
}

// A context's global is frozen once its installed scripts have run.
QSBool TZObjectInitStandardClasses(TZContext, TZObject object) { return MoveToNewRealm(object); }

QSBool TZObjectInitAsGlobal(TZContext context, TZObject object) {
  if (!MoveToNewRealm(object)) return false;
  TZContextSetGlobalObject(context, object);
  return true;
}
