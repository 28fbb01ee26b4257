// Engine strings and property keys to and from the forms that native code uses.
#pragma once

#include <string>
#include <string_view>

#include "runtime/engine/records.h"

namespace engine {

// These raise when the engine has no room.
JSString* NewString(std::u16string_view units);
std::u16string UnitsOf(JSString* string);
JS::PropertyKey KeyOf(std::u16string_view name);
// The key of a terminated name, marked or in the host encoding.
JS::PropertyKey KeyOf(const char* name);

// Converts as a script would, which may run script. False when that throws.
bool ToUnits(TZContext context, JS::HandleValue value, std::u16string& units);
bool ToKey(TZVal key, JS::MutableHandleId id);

// The string as a terminated PDF text string, as procedures receive names.
std::string PdfNameOf(JSString* string);
// The same for a key that is a string or an index.
std::string PdfNameOf(JS::PropertyKey id);

}  // namespace engine
