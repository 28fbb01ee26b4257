// Reading objects without running script.
#pragma once

#include "runtime/engine/records.h"

namespace engine {

// Whether the object has that property of its own, which is then described.
bool GetOwnProperty(JS::HandleObject object, JS::HandleId id,
                    JS::MutableHandle<JS::PropertyDescriptor> property);

// The names of its own enumerable properties, in the engine's order.
std::vector<std::u16string> OwnNamesOf(JS::HandleObject object);

// Changes the attributes of an own property, past the guard on members. False when it is permanent.
bool Redefine(JS::HandleObject object, JS::HandleId id,
              JS::Handle<JS::PropertyDescriptor> property);

// The elements of an array; none for null or any other object. False with an exception pending.
bool ReadArguments(TZObject array, JS::MutableHandleValueVector values);

}  // namespace engine
