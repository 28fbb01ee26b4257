// Lists the properties of an object for native code.
#include <set>

#include "runtime/engine/hooks.h"
#include "runtime/object.h"
#include "tezra/unicode.h"

using namespace engine;

namespace {

std::set<std::u16string> EnumerableNames(TZObject object) {
  std::set<std::u16string> names;
  JS::RootedObject current(cx, FaceOf(object));
  JS::RootedValue name(cx);
  while (current && !JS_ObjectIsFunction(current)) {
    JS::RootedIdVector ids(cx);
    Sure(js::GetPropertyKeys(cx, current, JSITER_OWNONLY, &ids));
    for (size_t i = 0; i < ids.length(); ++i) {
      std::u16string units;
      Sure(JS_IdToValue(cx, ids[i], &name) && ToUnits(object->context, name, units));
      names.insert(std::move(units));
    }
    Sure(JS_GetPrototype(cx, current, &current));
  }
  return names;
}

bool Enumerate(TZObject object, TZEnumProc proc, void* data, bool markedNames) {
  const TZContext context = TZObjectGetContext(object);
  for (const std::u16string& name : EnumerableNames(object)) {
    const TempScope scope(context);
    const TZVal value = TZValCreate(context, kTemporary);
    if (!TZObjectGet(object, NewValue(context, name), value)) {
      JS_ClearPendingException(cx);
    } else if (!proc(object, markedNames ? MarkedText(name).Terminated() : ToUtf8(name).c_str(),
                     value, data)) {
      return false;
    }
  }
  return true;
}

}  // namespace

QSBool TZObjectEnum(TZObject object, TZEnumProc proc, void* data) {
  return Enumerate(object, proc, data, false);
}

QSBool TZObjectEnumWithUnicodePropertyNames(TZObject object, TZEnumProc proc, void* data) {
  return Enumerate(object, proc, data, true);
}
