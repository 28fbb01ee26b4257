// How procedures and scripts fail, and who hears of it.
#include <gmock/gmock.h>

#include <stdexcept>

#include "core/error.h"
#include "foundation/host_error.h"
#include "native/runtime/runtime_test.h"
#include "plugin/scripts/evaluation.h"
#include "runtime/class.h"
#include "runtime/script.h"

// The host process's hook for running out of memory, which the plug-in looks up by name.
extern "C" __attribute__((visibility("default"))) void QorvSecurityBailOutImpl(const char*,
                                                                               const char*, int);
std::vector<std::string> s_bailOuts;
extern "C" void QorvSecurityBailOutImpl(const char* a, const char* b, int c) {
  s_bailOuts.push_back(std::string(a) + "|" + b + "|" + std::to_string(c));
}

namespace {

using Errors = RuntimeTest;
using testing::HasSubstr;
using testing::StartsWith;

void (*s_fail)();

QSBool Fail(auto...) {
  s_fail();
  return true;
}

TEST_F(Errors, WhateverAnyProcedureThrowsBecomesAScriptError) {
  const TZObject object = NewObject(context_, "Thing");
  TZObjectSetPreciseGetProc(object, "p", Fail);
  TZObjectSetPreciseSetProc(object, "p", Fail);
  TZObjectSetPreciseCallProc(object, "m", Fail);
  AddGenericProcs(object, Fail, Fail, Fail);
  DefineProperty(global_, "o", object);
  DefineProperty(global_, "f", TZObjectCreateFunction(context_, kTemporary, "f", Fail, object));
  const TZObject resolving = NewObject(context_, "Thing");
  DefineProperty(global_, "r", resolving);
  TZRegisterPropResolve(resolving, Fail, nullptr);
  s_fail = [] {};
  const TZClass made = TZClassCreate(context_, global_, nullptr, "Made", Fail);
  TZClassSetCallProc(made, Fail);
  TZClassSetEnumProc(made, Fail);
  TZClassEnableGenericContructProc(made);
  DefineProperty(global_, "c", NewObject(context_, "Made"));

  const std::pair<void (*)(), const char*> kFailures[] = {
      {[] { RaiseHostError(MakeErrorCode(ErrorSystem::kFile, 7)); }, "RaiseError"},
      {[] { RaiseHostError(kErrorOutOfMemory); }, "OutOfMemoryError"},
      {[] { throw ScriptError::NotAllowed(); }, "NotAllowedError"},
      {[] { throw std::logic_error("other"); }, "GeneralError"},
      {[] { throw 5; }, "GeneralError"},
  };
  for (const auto& [fail, name] : kFailures) {
    s_fail = fail;
    for (const std::string use : {"o.p", "o.p = 1", "o.m()", "o.x", "o.x = 1", "delete o.x", "f()",
                                  "r.x", "new Made", "c()", "new c", "Object.keys(c)"}) {
      Expect({{"try { " + use + " } catch (e) { e.name }", name}});
    }
  }
}

TEST_F(Errors, ErrorObjectTellsWhatAndWhere) {
  TZObjectSetPreciseCallProc(global_, "print", Fail);
  s_fail = [] { host::Raise(MakeErrorCode(ErrorSystem::kFile, 7), "Disk on fire."); };
  Expect({{"0;\n\ntry { print() } catch (e) { error = e; e.extMessage = e.lineNumber = 0; "
           "e.extMessage }",
           "RaiseError: Qorvel Raise.\nRoot.print:3:Doc ?:Open\n ===> Disk on fire.\n"},
          {"with (error) [number, raiseSystem, raiseCode, lineNumber, error instanceof Error]",
           "12,10,7,3,true"},
          // A name that the event's script gives itself, by its text.
          {"event.fileName = 5; try { print() } catch (e) { e.fileName }", "5"},
          {"event.fileName = Symbol(); try { print() } catch (e) { [e.name, e.fileName] }",
           "RaiseError,Doc ?:Open"}},
         kDocOpen);
  EXPECT_EQ(TZErrorGetRaiseCode(ObjectOf("error")), MakeErrorCode(ErrorSystem::kFile, 7));
}

TEST_F(Errors, FailureWithoutAnErrorEndsTheScriptSilently) {
  TZObjectSetPreciseCallProc(global_, "quit", [](auto...) -> QSBool { return false; });
  EXPECT_EQ(Eval("try { quit() } catch (e) { 'caught' }"), "failed: ");
}

TEST_F(Errors, ReportNamesTheScriptAndLine) {
  // Lines before the first statement count, though the text is trimmed.
  Expect({{"\n\n  1;\nthrow 'plain'", "failed: plain\n4:test"},
          {"\r\n\r\t\n(", "failed: SyntaxError: expected expression, got end of script\n4:test"},
          {"missing()", "failed: ReferenceError: missing is not defined\n1:test"},
          {"1;\n(", "failed: SyntaxError: expected expression, got end of script\n2:test"},
          {"throw {toString() { throw 1 }}", "failed: uncaught exception\n1:test"},
          {"throw Object.create({extMessage: 'Inherited.'})", "failed: Inherited."},
          {"throw {get extMessage() { return 'planted' }, toString: () => 'own'}",
           "failed: own\n1:test"}});

  // A function keeps the name of the script that defined it.
  QTZEvaluateScript(context_, global_, u"function f() { null.x }", "library", nullptr, true);
  EXPECT_THAT(Eval("f()"), testing::EndsWith("1:library"));
}

TEST_F(Errors, ReporterThatAnswersZeroSilencesOnlySkippableOnes) {
  static std::string order;
  static char names[] = "abc";
  const auto note = [](TZContext, int32_t, int32_t, const char*, void* name) -> QSBool {
    order += *static_cast<char*>(name);
    return false;
  };
  TZContextInsertErrorReporter(context_, note, false, &names[0]);
  TZContextInsertErrorReporter(context_, note, true, &names[1]);
  TZContextInsertErrorReporter(context_, note, true, &names[2]);
  TZContextInsertErrorReporter(context_, note, false, &names[1]);
  Eval("throw 1");
  TZContextEraseErrorReporter(context_, note, &names[2]);
  Eval("throw 1");
  EXPECT_EQ(order, "caba");
}

std::string Text(Call& call) { return GetProperty<std::string>(call.arguments(), 0); }

TEST_F(Errors, ExhaustedStackAndHeapAreScriptErrors) {
  TZSetGCStress(false);
  TZObjectSetPreciseCallProc(global_, "text", MethodProc<Text>);
  s_bailOuts.clear();
  EXPECT_THAT(Eval("(function f() { f() })()"), HasSubstr("too much recursion"));
  EXPECT_THAT(Eval("text({toString() { return text(this) }})"), StartsWith("failed: "));
  EXPECT_THAT(s_bailOuts, testing::IsEmpty());
  for (const std::string element :
       {"{kept, a: 1, b: 2, c: 3, d: 4, e: 5, f: 6, g: 7}", "[kept, new Array(1e5).fill(1)]"}) {
    EXPECT_THAT(Eval("(function () { for (var kept;;) kept = " + element + " })()"),
                StartsWith("failed: out of memory"));
  }
  // The host heard of each exhaustion of the heap.
  EXPECT_THAT(s_bailOuts, testing::ElementsAre("||1", "||1"));
  EXPECT_EQ(Eval("1 + 1"), "2");
}

TEST_F(Errors, ExpiredScriptStopsWhateverItCatches) {
  const ScopedValue started(g_bAppInited, true);
  TZSetGCStress(false);
  TZObjectSetPreciseCallProc(global_, "swallow",
                             [](TZObject, const char*, TZObject arguments, TZVal) -> QSBool {
                               TZValGetDouble(GetProperty(arguments, 0));
                               return true;
                             });
  for (const char* endless : {"for (;;) try { for (;;); } catch (e) {} finally { continue }",
                              "for (;;) swallow({valueOf() { for (;;); }})",
                              "(function again() { Promise.resolve().then(again) })()"}) {
    reports_.clear();
    EXPECT_FALSE(TZExecScriptWithTime(TZExecCreate(global_, kTemporary),
                                      TZScriptCreate(context_, kTemporary, endless, "test", 1),
                                      nullptr, 0, true));
    EXPECT_THAT(reports_, testing::ElementsAre(HasSubstr("script terminated"))) << endless;
  }
  // The stop names the line where the script was.
  reports_.clear();
  EXPECT_FALSE(TZExecScriptWithTime(
      TZExecCreate(global_, kTemporary),
      TZScriptCreate(context_, kTemporary, "var i = 0;\nfor (;;) i++;", "test", 1), nullptr, 0,
      true));
  EXPECT_THAT(reports_, testing::ElementsAre(HasSubstr(".:2:")));
  EXPECT_EQ(Eval("for (var i = 0; i < 1e6; i++); i"), "1000000");
}

TEST_F(Errors, ImageRunsOnlyAtStartUpAndOnlyWhenWhole) {
  const std::string image =
      TZScriptFreeze(TZScriptCreate(context_, kTemporary, "6 * 7", "cache", 1));
  const TZVal result = TZValCreate(context_, kTemporary);
  {
    const PushedEvent init(NewEvent(context_, kAppInit));
    EXPECT_FALSE(TZScriptThaw(context_, kTemporary, image.substr(0, image.size() / 2), "cache"));
    TZExecScript(TZExecCreate(global_, kTemporary),
                 TZScriptThaw(context_, kTemporary, image, "cache"), result, true);
  }
  EXPECT_EQ(TZValGetInt32(result), 42);
  const PushedEvent open(NewEvent(context_, kDocOpen));
  EXPECT_FALSE(TZScriptThaw(context_, kTemporary, image, "cache"));
  EXPECT_FALSE(TZCompileScript(context_, "if (", "broken", 1));
  EXPECT_THAT(reports_, testing::ElementsAre(HasSubstr("1:broken")));
}

}  // namespace
