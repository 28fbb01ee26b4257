// Questions about the script stack, which only the engine's debugger interface answers.
#pragma once

namespace engine {

// Whether a document's code is among the frames of the current run. True when in doubt.
bool IsDocumentCodeOnStack();

// Whether the inspector's own script is running, which must not be interrupted.
bool IsInspecting();

void StopInspector();

}  // namespace engine
