// The fixture of the runtime's tests.
#include "native/runtime/runtime_test.h"

#include "plugin/scripts/evaluation.h"
#include "runtime/script.h"

namespace {

QSBool Collect(TZContext, int32_t, int32_t, const char* message, void* reports) {
  static_cast<std::vector<std::string>*>(reports)->push_back(message);
  return true;
}

}  // namespace

RuntimeTest::RuntimeTest()
    : context_(TZContextCreateNewRuntime(nullptr, nullptr, nullptr, QTZBranchCallback, nullptr)) {
  TZContextInsertErrorReporter(context_, Collect, false, &reports_);
  global_ = NewObject(context_, "Root");
  TZObjectInitAsGlobal(context_, global_);
  QTZArgParseInit(context_);
  QTZEventInit(context_);
  TZSetGCStress(true);
}

RuntimeTest::~RuntimeTest() {
  TZSetGCStress(false);
  TZContextDestroy(context_);
}

bool RuntimeTest::Run(const std::string& script, EventKind event, TZObject scope, TZVal result) {
  const TempScope temporaries(context_);
  const PushedEvent pushed(NewEvent(context_, event));
  return QTZEvaluateScript(context_, scope ? scope : global_, FromUtf8(script), "test", result,
                           true);
}

std::string RuntimeTest::Eval(const std::string& script, EventKind event, TZObject scope) {
  const TempScope temporaries(context_);
  const TZVal result = TZValCreate(context_, kTemporary);
  const size_t earlier = reports_.size();
  if (Run(script, event, scope, result)) return ValueAs<std::string>(result);
  return "failed: " + (reports_.size() > earlier ? reports_.back() : "");
}

void RuntimeTest::Expect(const std::vector<Row>& rows, EventKind event, TZObject scope) {
  for (const auto& [script, expected] : rows) {
    EXPECT_EQ(Eval(script, event, scope), expected) << script;
  }
}

TZVal RuntimeTest::ValueOf(const std::string& script) {
  const TZVal result = TZValCreate(context_, kTemporary);
  EXPECT_TRUE(Run(script, kConsoleExec, nullptr, result)) << script;
  return result;
}

TZObject RuntimeTest::NewScope() {
  const TZObject scope = TZObjectCreateWithProto(context_, kTemporary, "Doc", global_);
  TZObjectInitStandardClasses(context_, scope);
  TZObjectSetParent(scope, nullptr);
  return scope;
}
