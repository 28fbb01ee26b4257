// Realms: a top-level scope with its own standard classes, closed against ways round security.
#pragma once

#include "runtime/engine/records.h"

namespace engine {

// Whose code a script is. It keeps its origin for life, and passes it on to code that it evaluates.
enum class Origin { kUser, kDocument };

// The engine stores this text with the script's source.
const char* IntroductionType(Origin origin);

// Whether any code of a document has been compiled yet.
bool DocumentCodeExists();

// Runs a compiled script in the current realm, or else in the scope of `chain`, as code of that
// origin; every function that it defines keeps the origin.
bool RunWithOrigin(JS::HandleScript script, Origin origin, JS::HandleObjectVector chain,
                   JS::MutableHandleValue result);

// Whether the innermost script frame above the innermost native call is a document's code. Cheap:
// it asks the engine, not the debugger.
bool IsCalledByDocumentCode();

// A new anchor that is a global object, in the compartment of `sibling` or else in a new one. Null
// when the engine fails.
JSObject* NewRealm(JSObject* sibling);

// Makes the standard classes of the current realm, their members and accessors read-only and
// permanent. `global` is the realm's global object.
void LockStandardClasses(JS::HandleObject global);

// Shares a plug-in object that a shared object's getter hands out, as `app.fs`, as the lock-down
// shares what they hold: with its prototype fixed, its members kept, and what it holds with it.
void ShareHandedOut(JSObject* object);

// Calls a function through a frame that counts as a document's code and carries no privilege.
bool CallUnprivileged(JS::HandleObject function);

// Compiles and runs a text of the runtime's own in the current realm.
bool EvaluateOwn(std::string_view source, Origin origin, JS::MutableHandleValue result);

}  // namespace engine
