// PDF actions of type JavaScript: their scripts, and the handler through which the host performs
// them.
//
// No host error leaves the functions that read, set and make a script.
#pragma once

#include "foundation/str.h"
#include "tezra/host/documents.h"
#include "tezra/script.h"

// False when the action is no dictionary or cannot be read. Without a script, `text` stays as it
// is.
bool TZPDActionGetJavaScript(PDAction action, TZStr text);

// Whether the action now has that script. Writes nothing when it had it already.
[[nodiscard]] bool TZPDActionSetJavaScript(PDAction action, TZConstStr text);

// A new indirect action; the null action for an empty text and on failure.
PDAction TZPDActionNewJavaScript(CosDoc document, TZConstStr text);

// Registers the action type "JavaScript", keeping the other procedures of an earlier handler.
void JSInstallJSAction();

// Tells an event, for a scope, which action's script runs under it.
class [[nodiscard]] ActionOfEvent {
 public:
  ActionOfEvent(TZObject event, PDAction action);
  ActionOfEvent(const ActionOfEvent&) = delete;
  ActionOfEvent& operator=(const ActionOfEvent&) = delete;
  ~ActionOfEvent();

 private:
  TZObject event_;
  PDAction action_;
  void* previous_;
};
