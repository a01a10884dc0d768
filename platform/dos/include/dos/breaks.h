#ifndef DOS_BREAKS_H
#define DOS_BREAKS_H

namespace dos {

// Break signals: every signal that ends a program by default and can be
// caught (Ctrl-C, Ctrl-\, SIGTERM, SIGHUP, SIGUSR1 and the rest of that
// family). Normally a break writes out what the console still holds, gives
// the terminal back its keyboard mode and its screen, and ends the program
// by that signal. While breaks are held, a break is only noted;
// release_breaks() says whether one came, so that the program can end in
// its own orderly way.
//
// A fault of the program itself (SIGSEGV, SIGABRT, ...) does the same at
// once, held or not, says "ended by a fault in" where a break says "ended
// by a break in", and ends the program by the fault.
//
// A stop (Ctrl-Z) gives the terminal back in the same way; when the program
// is continued it takes its keyboard mode and screen again.
void install_break_handling();
void hold_breaks();
bool release_breaks();

// The break path itself: puts the terminal right and ends the program by
// signal sig. Safe to call from a signal handler.
void end_by_break(int sig) noexcept;

// What a break that ends the program says on standard error once the
// terminal is back, as BASIC says where it broke off:
// "<prefix>ended by a break in <statement> (<signal>)<after>". The texts must last as
// long as the program; without them nothing is said.
void tell_breaks(const char* prefix, const char* after);

// Lines a break that ends the program says before that one: what the user
// must hear however the run ends, which the program would otherwise say at
// its end. The text must last until it is replaced; nullptr says nothing.
void tell_breaks_first(const char* lines);

} // namespace dos

#endif
