// Putting the terminal back as the program found it, on every way out: the
// normal end, exit() from anywhere, the ending signals and the crash signals.
#ifndef WIN16_TERM_TERMINAL_RESTORE_H
#define WIN16_TERM_TERMINAL_RESTORE_H

namespace win16::term {

// Marks curses as running on the terminal behind `out_fd` and installs the
// handlers.  The ending signals (SIGINT, SIGTERM, SIGUSR1 and the rest) go through
// the kernel's ending_signals: they restore the terminal and end the program
// with status 128 + signal, once any file being written is closed; the
// program's faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, ...) restore it
// there too and then end the program by the same signal.
void ArmTerminalRestore(int out_fd, bool install_signal_handlers);

// True once after the program was continued from a stop (Ctrl+Z and fg): the
// terminal may have lost the modes the display set up.
bool TakeContinued();

// Leaves curses mode and turns mouse reporting off, and clears the screen of
// a terminal that has no alternate screen; safe to call many times and from a
// signal handler.
void RestoreTerminal();

} // namespace win16::term

#endif
