// A fixture with a script context of its own, for testing the runtime and what is built on it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/context.h"
#include "runtime/members.h"

// Every entry from the engine forces a compacting collection, so that a missing root shows.
class RuntimeTest : public testing::Test {
 protected:
  struct Row {
    std::string script;
    std::string expected;
  };

  RuntimeTest();
  ~RuntimeTest() override;

  // The script's value as a string; or "failed: " and the last message that the reporters got. It
  // runs in `scope`, or in the global object.
  std::string Eval(const std::string& script, EventKind event = kConsoleExec,
                   TZObject scope = nullptr);
  void Expect(const std::vector<Row>& rows, EventKind event = kConsoleExec,
              TZObject scope = nullptr);

  // A temporary value of the script, run as console input.
  TZVal ValueOf(const std::string& script);
  TZObject ObjectOf(const std::string& script) { return ValueAs<TZObject>(ValueOf(script)); }

  // A new top-level scope, as a document has.
  TZObject NewScope();

  // It has `event` and `qorvhelp`, but none of the application's objects.
  TZContext context_;
  TZObject global_;
  std::vector<std::string> reports_;

 private:
  bool Run(const std::string& script, EventKind event, TZObject scope, TZVal result);
};
