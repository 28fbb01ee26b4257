// The road that every script takes: may it run, under which event and name, in which scope.
#pragma once

#include <string_view>

#include "runtime/upcalls.h"

// The private data of an event that points to the PDAction whose script runs.
inline constexpr char kActionKey[] = "pdac";

// Runs a text in `scope`, else in the document's object, else in the global object; the document's
// own scripts are loaded first. `text` is marked or in the host encoding. Answers 0 for an error,
// for no event and for a document whose scripts are disabled. A refused or empty run answers 1 and
// leaves `result` and the event's return code alone.
QSBool TZExecuteScriptWithEvent(PDDoc doc, TZObject scope, const char* text, TZObject event,
                                TZVal result, QSBool pushEvent, QSBool abortAllowed);

struct RunOptions {
  TZObject scope = nullptr;
  TZVal result = nullptr;
  bool pushEvent = true;
  bool abortAllowed = true;
  bool userCode = false;  // As TZExecSetUserCode.
};

// The same with every character of the text.
bool RunScript(PDDoc doc, std::u16string_view text, TZObject event, const RunOptions& options = {});

// Whether a script may run now. With JavaScript off and no document, the user may be asked.
bool TZExecScriptMaybeAlert(PDDoc doc, TZObject event);

// Whether the event's scripts run even with JavaScript off.
bool TZIsAlwaysRunEvent(TZObject event);

// Contract only: nothing in Tezra calls it.
bool TZGetEnableJSWarningFlag();

// Keeps that question from being asked for a scope.
class [[nodiscard]] NoEnableJSQuestion {
 public:
  NoEnableJSQuestion() : previous_(TZSetEnableJSWarningFlag(false)) {}
  NoEnableJSQuestion(const NoEnableJSQuestion&) = delete;
  NoEnableJSQuestion& operator=(const NoEnableJSQuestion&) = delete;
  ~NoEnableJSQuestion() { TZSetEnableJSWarningFlag(previous_); }

 private:
  bool previous_;
};
