// What the objects bound to a 3D annotation share: the registry that ends them with their
// annotation, document or runtime instance, and the conversions of values to and from a scene.
#pragma once

#include <string_view>

#include "runtime/typed_values.h"
#include "tezra/host/spatial.h"

inline constexpr char kAnnotKey[] = "PDAnnot";

// Binds the object to a copy of the annotation until one of them ends.
void Register3DObject(TZObject object, PDDoc doc, PDAnnot annot);

// Null for an object that is not bound, or no longer.
const PDAnnot* AnnotOf(TZObject object);

// The scene value that a proxy stands for, or null.
RuntimeScriptVariant* VariantOf(TZObject object);
// The proxy takes a reference to the value.
void Set3DObjectVariant(TZObject object, RuntimeScriptVariant* value);

// A new proxy for a value that the scene gives for the member, or null when the class is missing.
TZObject NewScriptProxy(TZContext context, std::string_view member, PDAnnot annot);
bool ScriptProxyClassExists();
// Made once, in the context of the first document.
void MakeScriptProxyClass(TZContext context);

// The error procedure that each runtime instance gets, with the instance as its client data.
int32_t Runtime3DErrorProc(int32_t warning, const char* message, void* clientData);

// The document of the annotation while it is open, else null.
PDDoc DocumentOfAnnot(PDAnnot annot);

// Documents' 3D members.
void AddAnnot3DMembers(TZObject doc);
