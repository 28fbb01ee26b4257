// New script values as CTZ::Val, which alone keeps them alive.
#pragma once

#include "runtime/cpp/proxy.h"

namespace CTZ {

// Null for a class that declines to make an object. `arguments` is an array for its constructor.
Val newObject(const Context& context, const char* className);
Val newObject(const Context& context, const char* className, const Val& arguments);
Val newArray(const Context& context, std::span<const Val> elements = {});

// See TZValCreateFromURL.
Val fromURL(const Context& context, const char* url, bool singleByte);

Val docObject(PDDoc doc);

// See TZNewException. Undefined when the error cannot be made.
Val errorObject(TZObject object, const char* member, const char* name, const char* message);

}  // namespace CTZ
