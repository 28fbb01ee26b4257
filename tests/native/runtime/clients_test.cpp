// The registries through which others extend a context.
#include "runtime/clients.h"

#include "native/runtime/runtime_test.h"

namespace {

std::string s_log;

// What the hooks heard, from this test alone.
class Clients : public RuntimeTest {
 protected:
  Clients() { s_log.clear(); }
};

void Log(TZContext, void* text) { s_log += static_cast<const char*>(text); }

TEST_F(Clients, InitAndTermRunInOrderAsOftenAsRegistered) {
  static char a[] = "a", b[] = "b";
  TZGetPrivateContext();
  TZRegisterClientInitTerm(Log, nullptr, a);
  TZRegisterClientInitTerm(Log, Log, b);
  TZRegisterClientInitTerm(Log, nullptr, a);
  TZInitClients(context_);
  EXPECT_EQ(s_log, "aba");
  TZTermClients(context_);
  EXPECT_EQ(s_log, "abab");
}

TEST_F(Clients, HooksHearOfTheirOwnClassAndLateOnesOnlyNextTime) {
  TZRegisterClientTZObject(
      [](TZContext, TZObject) {
        s_log += "new ";
        TZRegisterClientTZObject([](TZContext, TZObject) { s_log += "late "; }, "Thing");
      },
      "Thing");
  TZRegisterClientTZObjectDestroy([](TZContext, TZObject) { s_log += "gone"; }, "Thing");
  EXPECT_FALSE(TZClientAddTZObject(context_, global_, nullptr));
  for (const char* name : {"Other", "Thing", "Thing"}) {
    EXPECT_TRUE(TZClientAddTZObject(context_, global_, name));
  }
  TZClientTZObjectDestroy(context_, global_, "Thing");
  EXPECT_EQ(s_log, "new new late gone");
}

TEST_F(Clients, AnObjectMadeByNameLastsAsLongAsTheCallersScope) {
  EXPECT_EQ(TZObjectNewTZObject(context_, "Thing", nullptr), nullptr);
  TZObjectSetConstruct([](TZContext, void*) { return TZObject(); }, "Thing");
  TZObjectSetConstruct([](TZContext context, void*) { return NewObject(context, "Thing"); },
                       "Thing");
  {
    const TempScope scope(context_);
    const TZObject thing = TZObjectNewTZObject(context_, "Thing", nullptr);
    TZObjectSetDestructProc(thing, [](TZObject, const char*, TZObject, TZVal) -> QSBool {
      s_log = "gone";
      return true;
    });
    TZDoGC(context_);
    EXPECT_EQ(s_log, "");
  }
  TZDoGC(context_);
  EXPECT_EQ(s_log, "gone");
}

QSBool Greeting(const char* name, QSText text, void* answer) {
  HostData_AppendText(text, CQSText::FromUtf8(static_cast<const char*>(answer)).get());
  return std::string_view(name) == "hello";
}

TEST_F(Clients, FastStrings) {
  static char first[] = "first", second[] = "second";
  TZRegisterGetStringFast("words", Greeting, first);
  TZRegisterGetStringFast("Math", Greeting, first);
  TZGetStringFastInit(context_);
  Expect({{"words.hello", "first"}, {"words.other", "undefined"}, {"Math.hello", "undefined"}});
  TZRegisterGetStringFast("words", Greeting, second);
  EXPECT_EQ(Eval("words.hello"), "second");
}

}  // namespace
