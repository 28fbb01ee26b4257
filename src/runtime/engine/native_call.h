// Every way from native code into script code: who started it, and what may follow from that.
#pragma once

#include <js/Exception.h>

#include "runtime/engine/records.h"

namespace engine {

// Surrounds one engine call that can run script. It sets aside an exception that was pending, and
// hides the script frames below, so that what runs above gets nothing from them.
class NativeCall {
 public:
  enum class Kind { kRun, kCall, kWrite, kRead, kConversion };

  NativeCall(TZContext context, Kind kind, bool internal = false);
  NativeCall(const NativeCall&) = delete;
  NativeCall& operator=(const NativeCall&) = delete;
  ~NativeCall();

  // Runs the promise jobs that belong to this call, and passes on whether it succeeded.
  bool Finish(bool succeeded);

  // That of the innermost call, or null.
  static TZContext CurrentContext();
  static bool IsImplicit();
  static bool IsInternal();
  // The global object of the script nearest to the top of the stack, hidden or not; or null.
  static JSObject* CallerGlobal();
  // False when the engine has no room.
  static bool QueueJob(JS::HandleObject job);

 private:
  static inline NativeCall* s_innermost = nullptr;

  NativeCall* outer_;
  TZContext context_;
  TZObject event_;
  Kind kind_;
  bool internal_;
  bool implicit_;
  JS::RootedObject callerGlobal_;
  JS::RootedObjectVector jobs_;
  JS::AutoSaveExceptionState pending_;
  JS::AutoHideScriptedCaller hidden_;
};

// Whether there is a script frame above the innermost NativeCall.
inline bool IsCalledByScript() { return JS::GetScriptedCallerGlobal(cx) != nullptr; }

// Enters the realm in which to make arrays, dates and errors, so that `instanceof` holds for the
// script that gets them: the calling script's, or else the context's.
class ValueRealm {
 public:
  explicit ValueRealm(TZContext context);

 private:
  JSAutoRealm realm_;
};

// The context's global object, or the home scope while it has none.
JSObject* GlobalOf(TZContext context);

void InstallJobQueue();

}  // namespace engine
