// The signals that end a program (SIGINT, SIGTERM, SIGHUP, SIGUSR1, the
// timers and every other catchable one of the host layer's machine), handled
// so that they never cut a file short and never leave the user in the dark:
//
// - while the program writes a file (from the OpenFile that creates or
//   empties it, or the first _lwrite to it, to its _lclose) such a signal is
//   held, and the program ends right after that _lclose;
// - otherwise, and also while the program waits for input with a file still
//   open for writing (an error box in the middle of a save), it ends at once.
//
// Ending puts the display back, says one line on standard error
// ("diredit: ended by signal 2 (Interrupt); DIRMES.OK written, 58006 bytes")
// and exits with status 128 + the signal.  A fault of the program itself
// (SIGSEGV, SIGABRT, ...) puts the display back and says the same line, and
// then ends the program by the fault.  The line is formatted beforehand
// each time what it says changes, so the handler only copies bytes and calls
// write(2).
#ifndef WIN16_KERNEL_ENDING_SIGNALS_H
#define WIN16_KERNEL_ENDING_SIGNALS_H

namespace win16::kernel {

// Installs the handlers.  `program_name` begins the line on standard error;
// nullptr says no line (a program that keeps no run report).
void InstallEndingSignals(const char* program_name);

// The display's way back to how the program found it, run before the line is
// said; it is called from a signal handler and must be safe there.
void SetDisplayRestore(void (*restore)());

// A file is being written from now on / no longer.  The last EndFileWrite
// ends the program if a signal came meanwhile.
void BeginFileWrite();
void EndFileWrite();

// The program waits for input / has its input.  A signal held for a file
// being written ends the program when the wait begins.
void BeginInputWait();
void EndInputWait();

// What the run did to the files has changed: the line is formatted again.
void RefreshEndingLine();

} // namespace win16::kernel

#endif
