// Script and exec records, compiling, byte-code images and running.
#include "runtime/engine/runs.h"

#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <js/Transcoding.h>
#include <js/experimental/JSStencil.h>

#include <algorithm>
#include <ranges>

#include "foundation/time_record.h"
#include "runtime/context.h"
#include "runtime/engine/hooks.h"
#include "runtime/engine/native_call.h"
#include "runtime/engine/realm.h"
#include "runtime/event.h"
#include "runtime/script.h"
#include "tezra/unicode.h"

using namespace engine;

struct _s_TZScriptRec {
  TZContext context;
  std::u16string text;
  std::string fileName;
  int32_t firstLine;
  bool temporary;
  RefPtr<JS::Stencil> compiled;  // Instead of the text, for a thawed image.
  Props privateData;
};

namespace {

constexpr std::u16string_view kWhiteSpace = u" \t\r\n\v\f";

// What the error of a stopped run adds to its message.
constexpr char kStopText[] = "script terminated";

std::vector<TZExec> s_thisStack;
bool s_execScriptFlag = true;
uint32_t s_expireTime = 0;

std::u16string_view Trimmed(std::u16string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
  return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

// The lines that trimming takes from the front: CR LF, CR and LF each end one.
int32_t LeadingLines(std::u16string_view text) {
  const std::u16string_view lead = text.substr(0, text.find_first_not_of(kWhiteSpace));
  int32_t lines = 0;
  for (size_t i = 0; i < lead.size(); ++i) {
    const bool crLf = lead[i] == u'\r' && i + 1 < lead.size() && lead[i + 1] == u'\n';
    lines += (lead[i] == u'\n' || lead[i] == u'\r') && !crLf;
  }
  return lines;
}

JS::CompileOptions& Describe(JS::CompileOptions& options, const _s_TZScriptRec& script,
                             Origin origin) {
  return options.setFileAndLine(script.fileName.c_str(), std::max(script.firstLine, 1))
      .setIntroductionType(IntroductionType(origin));
}

bool Borrow(const _s_TZScriptRec& script, JS::SourceText<char16_t>& source) {
  return source.init(cx, script.text.data(), script.text.size(), JS::SourceOwnership::Borrowed);
}

// Null after a reported error.
RefPtr<JS::Stencil> Compile(TZContext context, const _s_TZScriptRec& script) {
  const JSAutoRealm realm(cx, GlobalOf(context));
  const NativeCall call(context, NativeCall::Kind::kRun);
  JS::SourceText<char16_t> source;
  RefPtr<JS::Stencil> compiled;
  if (Borrow(script, source)) {
    JS::CompileOptions options(cx);
    compiled =
        JS::CompileGlobalScriptToStencil(cx, Describe(options, script, Origin::kUser), source);
  }
  ReportPendingException(context);
  JS_ClearPendingException(cx);
  return compiled;
}

// The nearest top-level scope among the object and its parents.
JSObject* GlobalAbove(TZObject scope) {
  for (TZObject above = scope; above; above = TZObjectGetParent(above, kTemporary)) {
    if (JS_IsGlobalObject(FaceOf(above))) return FaceOf(above);
  }
  return GlobalOf(scope->context);
}

// User code never runs in a document's realm, whose standard classes are the document's to
// change, nor in the shared scope, which every document reads: the console's, a batch's, a menu
// item's and the like run in a global of the user's own that works on the scope. Folder scripts
// that are being loaded define the shared names, and run in the shared scope itself.
bool RunsInUserScope(const _s_TZExecRec& exec, const _s_TZScriptRec& script, Origin origin) {
  if (origin != Origin::kUser || script.compiled || FaceOf(exec.scope) != GlobalAbove(exec.scope)) {
    return false;
  }
  const TZObject event = TZEventStackGetTop();
  if (event) return !TZEventIs(event, kAppInit);
  // Native code that runs a text in the shared scope without an event defines names there.
  return exec.userCode || exec.scope != exec.scope->context->global;
}

// The global that a run's code runs in, or null when the engine fails.
JSObject* GlobalOfRun(const _s_TZExecRec& exec, const _s_TZScriptRec& script, Origin origin) {
  if (!RunsInUserScope(exec, script, origin)) return GlobalAbove(exec.scope);
  const JS::RootedObject scope(cx, FaceOf(exec.scope));
  const JS::RootedObject shared(cx, GlobalOf(exec.scope->context));
  // Each batch run starts from nothing, so that what it left on one document is not seen on the
  // next.
  const TZObject event = TZEventStackGetTop();
  return UserScopeOf(scope, shared, event && TZEventIs(event, kBatchExec));
}

bool Evaluate(TZObject scope, const _s_TZScriptRec& script, Origin origin,
              JS::MutableHandleValue result) {
  JS::CompileOptions options(cx);
  Describe(options, script, origin);
  JS::RootedObjectVector chain(cx);
  JS::RootedScript code(cx);
  if (script.compiled) {
    code = JS::InstantiateGlobalStencil(cx, JS::InstantiateOptions(options), script.compiled);
  } else {
    JS::SourceText<char16_t> source;
    if (!JS_IsGlobalObject(FaceOf(scope))) {
      const JS::RootedObject face(cx, FaceOf(scope));
      if (!chain.append(face)) return false;
      options.setNonSyntacticScope(true);
    }
    if (Borrow(script, source)) code = JS::Compile(cx, options, source);
  }
  return RunWithOrigin(code, origin, chain, result);
}

}  // namespace

void engine::TerminateRun() {
  const auto runs = s_thisStack | std::views::reverse;
  const bool anyLimit = std::ranges::any_of(runs, &_s_TZExecRec::hasTimeLimit);
  for (const TZExec exec : runs) {
    exec->terminated = true;
    if (!anyLimit || exec->hasTimeLimit) break;
  }
}

void engine::StopRun(TZContext context) {
  if (!s_thisStack.empty() && !s_thisStack.back()->terminated) {
    ScriptError::General(kStopText).MakePending(context->global, nullptr);
    Owned<TZVal, TZValDestroy> stop(TZValCreate(context, kLasting));
    if (TZGetPendingException(context, stop.get())) s_thisStack.back()->stop = std::move(stop);
    JS_ClearPendingException(cx);
  }
  TerminateRun();
}

bool engine::IsRunTerminated() { return !s_thisStack.empty() && s_thisStack.back()->terminated; }

TZScript TZScriptCreateFromUnits(TZContext context, QSBool temporary, std::u16string_view text,
                                 const char* fileName, int32_t firstLine) {
  // Errors name the lines where they stand in the text as given.
  auto script = std::make_unique<_s_TZScriptRec>(
      context, std::u16string(Trimmed(text)), ToUtf8(FromMarkedOrUtf8(TerminatedBytes(fileName))),
      static_cast<int32_t>(
          std::min<int64_t>(int64_t{std::max(firstLine, 1)} + LeadingLines(text), INT32_MAX)),
      temporary > 0);
  if (script->temporary) AddTemporary(context, Temporary::Kind::kScript, script.get());
  return script.release();
}

TZScript TZScriptCreate(TZContext context, QSBool temporary, const char* text, const char* fileName,
                        int32_t firstLine) {
  return TZScriptCreateFromUnits(context, temporary, FromMarkedOrUtf8(TerminatedBytes(text)),
                                 fileName, firstLine);
}

TZScript TZScriptCreateFromPlatformUCSString(TZContext context, QSBool temporary,
                                             const char16_t* text, const char* fileName,
                                             int32_t firstLine) {
  return TZScriptCreateFromUnits(context, temporary, text ? text : u"", fileName, firstLine);
}

void TZScriptDestroy(TZScript script) {
  if (script && script->temporary) RemoveTemporary(script->context, script);
  delete script;
}

TZContext TZScriptGetContext(TZScript script) {
  return script ? LiveContext(script->context) : nullptr;
}

void TZScriptSetPrivateData(TZScript script, const char* key, void* value) {
  script->privateData.Set(key, value);
}

void* TZScriptGetPrivateData(TZScript script, const char* key) {
  return script->privateData.Get(key);
}

QSBool TZScriptCheckSyntax(TZContext context, TZScript script) {
  return Compile(context, *script) != nullptr;
}

QSBool TZCompileScript(TZContext context, const char* text, const char* fileName,
                       int32_t firstLine) {
  const TempScope scope(context);
  return TZScriptCheckSyntax(context,
                             TZScriptCreate(context, kTemporary, text, fileName, firstLine));
}

std::string TZScriptFreeze(TZScript script) {
  const RefPtr<JS::Stencil> compiled = Compile(TZScriptGetContext(script), *script);
  if (!compiled) return {};
  JS::TranscodeBuffer image;
  Sure(JS::EncodeStencil(cx, compiled, image) == JS::TranscodeResult::Ok);
  return {image.begin(), image.end()};
}

TZScript TZScriptThaw(TZContext context, QSBool temporary, std::string_view image,
                      const char* fileName) {
  JS::TranscodeBuffer aligned;
  if (!isTrustedContext(context) || !aligned.append(image.data(), image.size())) return nullptr;

  Owned<TZScript, TZScriptDestroy> script(
      TZScriptCreateFromUnits(context, temporary, {}, fileName, 1));
  const JS::AutoSaveExceptionState pending(cx);
  JS::CompileOptions described(cx);
  const JS::DecodeOptions options(Describe(described, *script, Origin::kUser));
  const auto outcome = JS::DecodeStencil(cx, options, {aligned.begin(), aligned.length()},
                                         getter_AddRefs(script->compiled));
  JS_ClearPendingException(cx);
  return outcome == JS::TranscodeResult::Ok ? script.release() : nullptr;
}

TZExec TZExecCreate(TZObject scope, QSBool temporary) {
  if (!scope) RaiseHostError(kErrorBadParameter);
  auto exec = std::make_unique<_s_TZExecRec>(scope, temporary > 0);
  if (exec->temporary) AddTemporary(TZObjectGetContext(scope), Temporary::Kind::kExec, exec.get());
  TZObjectAcquire(scope);
  return exec.release();
}

void TZExecDestroy(TZExec exec) {
  if (!exec) return;
  if (exec->temporary) RemoveTemporary(exec->scope->context, exec);
  TZObjectRelease(exec->scope);
  delete exec;
}

TZObject TZExecGetObject(TZExec exec) { return exec->scope; }

void TZExecSetPrivateData(TZExec exec, const char* key, void* value) {
  exec->privateData.Set(key, value);
}

void* TZExecGetPrivateData(TZExec exec, const char* key) { return exec->privateData.Get(key); }

void TZExecSetUserCode(TZExec exec) { exec->userCode = true; }

QSBool TZExecScript(TZExec exec, TZScript script, TZVal result, QSBool abortAllowed) {
  if (!exec || !script) RaiseHostError(kErrorBadParameter);
  if (housekeepingDue) Housekeep();
  const TZContext context = TZObjectGetContext(exec->scope);
  const TempScope scope(context);
  const ScopedValue abortable(context->abortAllowed, abortAllowed > 0);
  const ScopedValue notYetInNative(runningNative, nullptr);
  exec->terminated = IsRunTerminated();
  s_thisStack.push_back(exec);
  const OnExit pop([] { s_thisStack.pop_back(); });

  const Origin origin = exec->userCode || TZIsUserEventOnTop() ? Origin::kUser : Origin::kDocument;
  // What the folder-level scripts share is not frozen yet.
  if (origin == Origin::kDocument && TZIsSharingUnfrozen() &&
      GlobalAbove(exec->scope) != GlobalOf(context)) {
    return false;
  }
  const JS::RootedObject global(cx, GlobalOfRun(*exec, *script, origin));
  if (!global) {
    JS_ClearPendingException(cx);
    return false;
  }
  // What regular expressions matched is left for no document to read, neither from the run
  // before nor from a run that this one comes in the middle of.
  const JS::RootedObject shared(cx, GlobalOf(context));
  if (origin == Origin::kDocument) ClearRealmState(shared);
  const JSAutoRealm realm(cx, global);
  NativeCall run(context, NativeCall::Kind::kRun);
  JS::RootedValue value(cx);
  const bool evaluated = !exec->terminated && Evaluate(exec->scope, *script, origin, &value);
  if (!exec->terminated) ReportPendingException(context);
  JS_ClearPendingException(cx);
  run.Finish(evaluated);
  ClearRealmState(global);
  ClearRealmState(shared);

  if (exec->terminated) {
    if (exec->stop) {
      TZThrow(exec->stop.get());
      exec->stop.reset();
    } else {
      ScriptError::General(kStopText).MakePending(context->global, nullptr);
    }
    ReportPendingException(context);
    JS_ClearPendingException(cx);
  }
  const bool succeeded = evaluated && !exec->terminated;
  if (result) result->value = succeeded ? value.get() : JS::UndefinedValue();
  return succeeded;
}

QSBool TZExecScriptWithTime(TZExec exec, TZScript script, TZVal result, uint32_t seconds,
                            QSBool abortAllowed) {
  const ScopedValue limited(exec->hasTimeLimit, true);
  const ScopedValue expiry(s_expireTime, static_cast<uint32_t>(miTimeSecs()) + seconds);
  return TZExecScript(exec, script, result, abortAllowed);
}

void TZSetExecExpireTime(uint32_t time) { s_expireTime = time; }

uint32_t TZGetExecExpireTime() { return s_expireTime; }

TZObject TZExecGetThis() { return s_thisStack.empty() ? nullptr : s_thisStack.back()->scope; }

QSBool TZExecPushThis(TZObject object) {
  if (!object) return false;
  const bool terminated = IsRunTerminated();
  s_thisStack.push_back(TZExecCreate(object, kLasting));
  s_thisStack.back()->terminated = terminated;
  s_thisStack.back()->standsIn = true;
  return true;
}

// The record of a real run is that run's own to pop.
void TZExecPopThis() {
  if (s_thisStack.empty() || !s_thisStack.back()->standsIn) return;
  const Owned<TZExec, TZExecDestroy> exec(s_thisStack.back());
  s_thisStack.pop_back();
  // A stop that came meanwhile was meant for the run below.
  if (exec->terminated && !s_thisStack.empty()) {
    TerminateRun();
    if (!s_thisStack.back()->stop) s_thisStack.back()->stop = std::move(exec->stop);
  }
}

QSBool TZGetExecScriptFlag() { return s_execScriptFlag; }

QSBool TZSetExecScriptFlag(QSBool enable) { return s_execScriptFlag = enable > 0; }
