// Questions about the script stack, which only the engine's debugger interface answers.
#pragma once

namespace engine {

// Whether a document's code is among the frames of the current run. True when in doubt.
bool IsDocumentCodeOnStack();

// Whether the newest frame is that of a standard method such as `forEach`, whose arguments the
// script that called it need not have chosen. True when in doubt.
bool IsCalledByStandardMethod();

// Whether the inspector's own script is running, which must not be interrupted.
bool IsInspecting();

void StopInspector();

}  // namespace engine
