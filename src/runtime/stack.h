// What the runtime can tell about the code that is running now.
#pragma once

#include "tezra/script.h"

// The privileged mark of the script frame that called the running native. It covers that frame
// alone and ends with it. Beginning fails when the native was not called by a script.
QSBool TZContextBeginPrivFrame(TZContext context);
void TZContextEndPrivFrame(TZContext context);
QSBool TZContextIsPrivFrame(TZContext context);

// The function of a frame: at depth 0 the running native, then the script functions from its caller
// outward. Null, with `isNative` set, at top-level code and beyond.
TZObject TZContextGetExecutingFunctionObject(TZContext context, uint32_t depth, QSBool* isNative,
                                             QSBool temporary);

// Whether the running code may be other than what the current event's script meant to call: native
// code is converting a value or reading a property by running script, a promise job is running, or
// code that a document supplied is on the stack of the current run.
bool TZIsExecutingImplicitFunction(TZContext context);

// Whether a document wrote the innermost script frame above the running native.
bool TZIsCalledByDocumentCode();
// The top-level scope in whose realm that frame's code was compiled; null without a frame.
TZObject TZGetCallerScope();

// Whether native code started this write or call, with none of a document's code in between.
QSBool TZIsInternalCall();

// No frame is: a signature gives a script no rights.
// Contract only: nothing in Tezra calls it.
inline bool TZIsTopFrameSigned(TZContext) { return false; }

// The line of the innermost script frame; 0 without one.
int32_t iTZGetExceptionLineNumber(TZContext context);
