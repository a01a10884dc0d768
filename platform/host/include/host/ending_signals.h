#ifndef HOST_ENDING_SIGNALS_H
#define HOST_ENDING_SIGNALS_H

#include <cstddef>

namespace host {

// The one machine for the signals that end a program by default and that a
// user, a shell or a supervisor sends (Ctrl-C, Ctrl-\, SIGTERM, SIGHUP,
// SIGUSR1, the timers, the real-time signals and the rest of that family).
// Faults of the program itself (SIGSEGV, SIGABRT, ...; program_faults.h) are
// none of them, nor
// is SIGXFSZ (tidy_start_up ignores it), nor a stop.
//
// A program holds them while it writes what must not be left part written;
// a signal that comes then is only noted, and release says which one came.
// While the program waits for input a signal ends it at once, held or not.
// Otherwise the program's own ending (its restore and its one line on
// standard error) runs from the handler.

// The name and the text of a signal: "SIGINT" and "Interrupt",
// "SIGRTMIN+3" and "Real-time signal 3". Built in the caller's room, so that
// a signal handler may ask.
struct SignalWords {
    char name[24];
    char text[40];
};
void describe_signal(int sig, SignalWords& words) noexcept;

// Every ending signal from now on calls end (from the handler, every ending
// signal blocked meanwhile) unless it is held. end either ends the program
// (end_by_signal, exit_for_signal) or returns, when it must finish some
// work first and then ends the program itself.
void catch_ending_signals(void (*end)(int sig) noexcept);

// Holding nests; the last release gives the signal that came meanwhile
// (the first one), or 0, and forgets it.
void hold_ending_signals() noexcept;
int release_ending_signals() noexcept;
// Lets go of every hold at once, with the same result.
int release_all_ending_signals() noexcept;
bool ending_signals_held() noexcept;

// The program waits for input (no file is written meanwhile) / has it. A
// signal held comes at once when the wait begins.
void begin_input_wait() noexcept;
void end_input_wait() noexcept;

// The first call of a program's ending says true; later ones (a second
// signal in the middle of the first one's ending) false. It blocks every
// ending signal.
bool begin_ending() noexcept;

// Ends the program by the signal itself, as an uncaught one would.
[[noreturn]] void end_by_signal(int sig) noexcept;
// Ends it with the exit status 128 + the signal, as shells report it.
[[noreturn]] void exit_for_signal(int sig) noexcept;

// Writes all the bytes to standard error, as far as it takes them.
void say_on_standard_error(const char* text, std::size_t length) noexcept;

} // namespace host

#endif
