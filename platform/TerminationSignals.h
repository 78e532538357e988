#pragma once

namespace platform {

// SIGTERM, SIGINT and SIGHUP (unless the program was started with it
// ignored, as nohup does) always end the program. The first one asks for the
// orderly exit, which the frame loop carries out (TerminationRequested); the
// second one, or the first one when the loop has not come round for a few
// seconds (a script stuck in a loop, a long stall), ends the process at
// once, as does a first one that the loop has not taken up within those
// seconds. Everything the program writes is written through a temporary
// file and a rename, so ending at once loses nothing that was saved.
//
// For tests: the environment variable VELLMOOR_SIGNAL_PATIENCE=unlimited
// makes the first signal always wait for the loop, so that a test of the
// orderly exit does not depend on how fast the machine is. A second signal
// still ends the process at once.
//
// Installs the handlers once per process; later calls do nothing.
void InstallTerminationHandlers();

// True once a signal asked for the exit.
bool TerminationRequested();

// The frame loop took up the request: the orderly exit is under way, and
// only a further signal ends the process at once.
void AcknowledgeTermination();

// The frame loop came round: a signal now is answered by the orderly exit.
void MarkLoopAlive();

} // namespace platform
