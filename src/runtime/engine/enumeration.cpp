// Lists the properties of an object for native code.
#include <set>

#include "runtime/engine/hooks.h"
#include "runtime/engine/properties.h"
#include "runtime/object.h"
#include "tezra/unicode.h"

using namespace engine;

namespace {

// Gathers the names that an object and its prototypes offer, then hands each with its value to a
// native procedure. The set is complete before the first call, so the procedure may change the
// object meanwhile, and a name found on several levels is told once, in sorted order. The walk up
// the prototypes stops before the first function.
std::set<std::u16string> EnumerableNames(TZObject object) {
  std::set<std::u16string> names;
  JS::RootedObject current(cx, FaceOf(object));
  while (current && !JS_ObjectIsFunction(current)) {
    for (std::u16string& name : OwnNamesOf(current)) names.insert(std::move(name));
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
      // A property that cannot be read is skipped, and its exception must not linger into the next
      // read.
      JS_ClearPendingException(cx);
    } else if (!proc(object, markedNames ? MarkedText(name).Terminated() : ToUtf8(name).c_str(),
                     value, data)) {
      // A procedure that returns false ends the listing, and the caller gets false too.
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<std::u16string> engine::OwnNamesOf(JS::HandleObject object) {
  JS::RootedIdVector ids(cx);
  // Without further flags this gives enumerable string and index keys, but no symbols.
  Sure(js::GetPropertyKeys(cx, object, JSITER_OWNONLY, &ids));
  std::vector<std::u16string> names(ids.length());
  JS::RootedValue name(cx);
  for (size_t i = 0; i < ids.length(); ++i) {
    Sure(JS_IdToValue(cx, ids[i], &name) && ToUnits(nullptr, name, names[i]));
  }
  return names;
}

std::vector<std::u16string> TZObjectGetOwnNames(TZObject object) {
  const JS::RootedObject backing(cx, BackingOf(object));
  return OwnNamesOf(backing);
}

QSBool TZObjectEnum(TZObject object, TZEnumProc proc, void* data) {
  return Enumerate(object, proc, data, false);
}

QSBool TZObjectEnumWithUnicodePropertyNames(TZObject object, TZEnumProc proc, void* data) {
  return Enumerate(object, proc, data, true);
}
