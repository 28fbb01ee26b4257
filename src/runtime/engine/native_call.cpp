// Calls from native code into script code, and the promise jobs that they queue.
#include "runtime/engine/native_call.h"

#include <js/Promise.h>

#include "runtime/engine/engine.h"
#include "runtime/engine/inspector.h"
#include "runtime/engine/realm.h"
#include "runtime/engine/runs.h"
#include "runtime/event.h"
#include "runtime/stack.h"

namespace engine {
namespace {

// The jobs themselves wait in the NativeCall that they belong to.
class JobQueue final : public JS::JobQueue {
  JSObject* getIncumbentGlobal(JSContext*) override { return JS::CurrentGlobalOrNull(cx); }
  bool enqueuePromiseJob(JSContext*, JS::HandleObject, JS::HandleObject job, JS::HandleObject,
                         JS::HandleObject) override {
    return NativeCall::QueueJob(job);
  }
  // NativeCall::Finish runs the jobs instead, so the engine is told that there is nothing to run
  // and that the queue is empty.
  void runJobs(JSContext*) override {}
  bool empty() const override { return true; }
  js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext*) override {
    return js::MakeUnique<SavedJobQueue>();
  }
};

JSObject* ValueGlobal(TZContext context) {
  JSObject* caller = NativeCall::CallerGlobal();
  return caller ? caller : GlobalOf(context);
}

}  // namespace

// The order of the members matters: `implicit_` and `callerGlobal_` ask about the outer call and
// the script that is calling, so they are worked out while `s_innermost` is still the outer call
// and before `hidden_` hides that script's frames.
NativeCall::NativeCall(TZContext context, Kind kind, bool internal)
    : outer_(s_innermost),
      context_(context),
      event_(TZEventStackGetTop()),
      kind_(kind),
      internal_(internal),
      implicit_(kind != Kind::kRun && (kind == Kind::kConversion || IsImplicit())),
      callerGlobal_(cx, kind == Kind::kRun ? nullptr : CallerGlobal()),
      jobs_(cx),
      pending_(cx),
      hidden_(cx) {
  s_innermost = this;
}

NativeCall::~NativeCall() { s_innermost = outer_; }

bool NativeCall::Finish(bool succeeded) {
  if (jobs_.empty()) return succeeded;

  // Whoever resolves a promise does not choose what it calls, so a job has no caller's rights.
  const JS::AutoSaveExceptionState outcome(cx);
  JS::RootedObjectVector batch(cx);
  JS::RootedObject job(cx);
  while (!jobs_.empty()) {
    // A job may queue more jobs on this call while the batch runs. The swap sends those to an
    // empty vector: if A and B wait and A queues C, then A and B run first and C runs in the next
    // round.
    std::swap(batch.get(), jobs_.get());
    for (size_t i = 0; i < batch.length(); ++i) {
      job = batch[i];
      if (IsRunTerminated()) return false;
      if (!CallUnprivileged(job)) ReportPendingException(context_);
      // `outcome` puts the call's own exception back only if no other is pending when it ends.
      JS_ClearPendingException(cx);
    }
    batch.clear();
  }
  return succeeded;
}

TZContext NativeCall::CurrentContext() {
  return s_innermost ? LiveContext(s_innermost->context_) : nullptr;
}

// A getter or setter written in script makes what it calls implicit, and calls nested in it
// inherit that through `implicit_`. A kRun call ends the inheritance, since it stores false.
bool NativeCall::IsImplicit() {
  if (!s_innermost) return false;
  const bool isAccess = s_innermost->kind_ == Kind::kRead || s_innermost->kind_ == Kind::kWrite;
  return s_innermost->implicit_ || (isAccess && IsCalledByScript());
}

bool NativeCall::IsInternal() {
  return s_innermost && s_innermost->internal_ && !(IsCalledByScript() && IsDocumentCodeOnStack());
}

JSObject* NativeCall::CallerGlobal() {
  JSObject* global = JS::GetScriptedCallerGlobal(cx);
  return global || !s_innermost ? global : s_innermost->callerGlobal_.get();
}

// A job belongs to the outermost call under the current event within the current run. Outside any
// run and event it is dropped, since an empty event stack allows everything.
bool NativeCall::QueueJob(JS::HandleObject job) {
  // True here means only that the engine has not run out of room; the job is dropped.
  NativeCall* owner = s_innermost;
  if (!owner) return true;
  // If a call and a read inside it share one event, a job queued in the read goes to the call. The
  // walk stops there if the next call out has another event, and it does not go past a kRun call.
  while (owner->kind_ != Kind::kRun && owner->outer_ && owner->outer_->event_ == owner->event_) {
    owner = owner->outer_;
  }
  return (owner->kind_ != Kind::kRun && !owner->event_) || owner->jobs_.append(job);
}

ValueRealm::ValueRealm(TZContext context) : realm_(cx, ValueGlobal(context)) {}

JSObject* GlobalOf(TZContext context) {
  const TZObject global = LiveContext(context)->global;
  return global && JS_IsGlobalObject(global->anchor) ? global->anchor : HomeScope();
}

void InstallJobQueue() {
  static JobQueue queue;
  JS::SetJobQueue(cx, &queue);
}

}  // namespace engine

bool TZIsExecutingImplicitFunction(TZContext context) {
  using namespace engine;
  return context && (NativeCall::IsImplicit() || IsDocumentCodeOnStack() ||
                     (DocumentCodeExists() && IsCalledByStandardMethod()));
}

bool TZIsCalledByDocumentCode() { return engine::IsCalledByDocumentCode(); }

// Unlike NativeCall::CallerGlobal, this does not fall back on the caller that an outer call
// remembered, so it gives null when no script runs above the innermost call.
TZObject TZGetCallerScope() {
  JSObject* global = engine::IsCalledByScript() ? JS::GetScriptedCallerGlobal(engine::cx) : nullptr;
  return global ? engine::OwnRecordOf(global) : nullptr;
}

QSBool TZIsInternalCall() { return engine::NativeCall::IsInternal(); }
