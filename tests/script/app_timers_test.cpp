// Scripts that run later, from the host's idle time, while `--wait` lets them.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using Timers = ScriptTest;

TEST_F(Timers, FireInOrderUntilClearedUnderTheirEvent) {
  const auto run = Expect({{"var late = app.setTimeOut('console.println(\"late ⌚\")', 400);"
                            "var early = app.setTimeOut('console.println(\"early \" + event.type + "
                            "\"/\" + event.name)',"
                            " 100);"
                            "var cleared = app.setTimeOut('console.println(\"cleared\")', 200);"
                            "app.clearTimeOut(cleared); app.clearTimeOut(cleared);"
                            "var n = 0;"
                            "var every = app.setInterval('if (++n == 3) app.clearInterval(every);"
                            " console.println(\"tick \" + n)', 50);"
                            "typeof every",
                            "object"},
                           {"app.setTimeOut('', 0)", Throws("RangeError")},
                           {"app.setInterval('', -5)", Throws("RangeError")},
                           {"app.setInterval('')", Throws("MissingArgError", "nMilliseconds")},
                           {"app.clearTimeOut({})", Throws("TypeError", "oTime")}},
                          {"--wait", "0.8"});
  EXPECT_EQ(run.out, "tick 1\nearly Doc/Exec\ntick 2\ntick 3\nlate ⌚\n");
}

TEST_F(Timers, EndWithTheirDocumentEvenWhenTheirScriptClosesIt) {
  const auto run = Expect({{"var u = app.setInterval('console.println(\"never\")', 300);"
                            "var t = app.setInterval('console.println(\"once\"); closeDoc(true);"
                            " app.clearInterval(u); app.clearInterval(t);"
                            " console.println(\"still running\")', 50);"
                            "0",
                            "0"}},
                          {"--wait", "0.6"});
  EXPECT_EQ(run.out, "once\nstill running\n");
  EXPECT_THAT(run.err, Not(HasSubstr("Error")));
}

TEST_F(Timers, OfNoDocumentRunAsTheApplications) {
  AddUserScript("timer.js", "var atStart = app.setTimeOut('console.println(event.type)', 10);");
  EXPECT_EQ(Run({"--wait", "0.3"}).out, "App\n");
}

}  // namespace
