#ifndef HOST_PROGRAM_FAULTS_H
#define HOST_PROGRAM_FAULTS_H

namespace host {

// The program's own faults: SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT,
// SIGSYS and SIGTRAP, whether the program met one or one was sent to it.
// None can be held or finished like an ending signal, since the program
// cannot go on; but the user must not be left with a terminal in raw mode
// on another screen and no word of what was written.
//
// From now on such a fault calls end once, from its handler on a stack of
// its own (so that running off the end of the stack reaches it too), to put
// the terminal back and say one line; then the fault ends the program by
// its default action, so that the shell and a core file see the fault
// itself. A fault inside end ends the program at once. (This takes the
// faults from the address sanitizer: a fault in a sanitized build ends
// without the sanitizer's report.)
void catch_program_faults(void (*end)(int sig) noexcept);

} // namespace host

#endif
