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

// Marks user code that runs with a document's scope on its chain, and tells it from other code in
// the same way as IsCalledByDocumentCode.
void MarkAsGuest(JS::HandleScript script);
bool IsCalledByGuestCode();

// A new anchor that is a global object, in the compartment of `sibling` or else in a new one. Null
// when the engine fails.
JSObject* NewRealm(JSObject* sibling);

// Freezes the standard classes of the current realm, with their members, accessors and prototypes.
// `global` is the realm's global object.
void FreezeStandardClasses(JS::HandleObject global);

// From now on, text that `eval` or `Function` is handed is compiled only for a script of their own
// realm that calls them itself.
void CheckCodeFromText();

// Makes the standard classes and functions of `home`'s realm the first names that user code finds
// when it runs in that realm with `scope` as its scope, so that it uses none of `scope`'s own.
// `names` are those of a fresh realm's global object.
bool PrepareForUserCode(JS::HandleObject scope, JS::HandleObject home, JS::HandleIdVector names);

// What user code that runs in `home`'s realm has on its chain beside a scope that
// PrepareForUserCode prepared: the top-level `let`, `const` and `class` names of the scope's own
// scripts. Null when the engine fails.
JSObject* LexicalNamesOf(JS::HandleObject scope);

// Shares a plug-in object that a shared object's getter hands out, as `app.fs`, as the lock-down
// shares what they hold: with its prototype fixed, its members kept, and what it holds with it.
void ShareHandedOut(JSObject* object);

// Calls a function through a frame that counts as a document's code and carries no privilege.
bool CallUnprivileged(JS::HandleObject function);

// Compiles and runs a text of the runtime's own in the current realm.
bool EvaluateOwn(std::string_view source, Origin origin, JS::MutableHandleValue result);

}  // namespace engine
