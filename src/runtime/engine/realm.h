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

// A new global object of that class, in the compartment of `sibling` or else in a new one, with its
// standard classes hardened. Null when the engine fails.
JSObject* NewRealm(JSObject* sibling, const JSClass* kind);

// Freezes the standard classes of the current realm, with their members, accessors and prototypes.
// `global` is the realm's global object.
void FreezeStandardClasses(JS::HandleObject global);

// From now on, text that `eval` or `Function` is handed is compiled only for a script of their own
// realm that calls them itself.
void CheckCodeFromText();

// The global of the user's own code that works on the top-level scope `scope`, which is its `this`.
// A name resolves to the code's own declarations and assignments, then to the standard names, then
// to what the context's shared scope `shared` holds, and only last to `scope`'s members; no
// document can answer any of the first three. Each scope keeps one for all such code, unless
// `fresh` asks for a new one that nothing keeps. Null when the engine fails.
JSObject* UserScopeOf(JS::HandleObject scope, JS::HandleObject shared, bool fresh);
JSObject* NewUserScope(JS::HandleObject scope, JS::HandleObject shared);

// The object that a getter serves, when it is one that the lock-down gave a shared object's name;
// otherwise null.
JSObject* SharedObjectOf(JSObject* getter);

// Forgets what the last regular expressions matched in the realm of that global.
void ClearRealmState(JS::HandleObject global);

// Shares a plug-in object that a shared object's getter hands out, as `app.fs`, as the lock-down
// shares what they hold: with its prototype fixed, its members kept, and what it holds with it.
void ShareHandedOut(JSObject* object);

// Locks the class of that name that the plug-in has just added to `holder`, as the lock-down
// locks those of start-up, when the lock-down has sealed `holder` already: a class that comes
// with the first document serves every document after it.
void LockAddedClass(JS::HandleObject holder, const char* name);

// Calls a function through a frame that counts as a document's code and carries no privilege.
bool CallUnprivileged(JS::HandleObject function);

// Compiles and runs a text of the runtime's own in the current realm.
bool EvaluateOwn(std::string_view source, Origin origin, JS::MutableHandleValue result);

}  // namespace engine
