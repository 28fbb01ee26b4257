// Interrupts (Ctrl-C), requests to terminate and hang-ups. While long work runs an interrupt asks
// that work to stop, as a Stop button would. Otherwise any of them asks the run to end as a failed
// run does: the script that runs is stopped, documents close and what is kept is saved. A second
// request ends the host at once.
#pragma once

namespace host {

// From start-up on. A signal that the host was started to ignore stays ignored.
void CatchInterrupts();

bool RunStopRequested();

// For every loop over a file's content, objects or pages: raises kErrorCancelled once the run is to
// stop, so that the work ends soon wherever it is.
void RaiseIfStopRequested();

// From the start of long work to its end. Where interrupts are not caught throughout, as in a
// process that embeds the host, SIGINT is caught for that time only.
void BeginInterruptibleWork();
void EndInterruptibleWork();
// Whether an interrupt came during the work, or the run is to stop.
bool WorkInterrupted();

}  // namespace host
