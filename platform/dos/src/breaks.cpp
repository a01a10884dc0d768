#include "dos/breaks.h"

#include "break_line.h"
#include "dos/console.h"
#include "host/ending_signals.h"
#include "host/program_faults.h"
#include "terminal_mode.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace dos {

namespace {

// The signal's name: "SIGINT".
void say_ending_for(int sig, const char* what, bool say_after) noexcept {
    host::SignalWords words;
    host::describe_signal(sig, words);
    say_ending(what, words.name, say_after);
}

void unblock(int sig) noexcept {
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
}

void catch_signal(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

// While the console changes its buffer, the console takes the break
// itself once the change is done.
void on_break(int sig) noexcept {
    if (!console_may_end_now(sig))
        return;
    end_by_break(sig);
}

// The terminal goes back to the shell as it was; the stop itself is the
// default one, so that a shell's job control sees it.
extern "C" void on_stop(int sig) {
    int saved_errno = errno;
    suspend_keyboard();
    give_back_screen();
    std::signal(sig, SIG_DFL);
    unblock(sig);
    std::raise(sig);
    // Continued (or the stop was not taken, as in an orphaned process group).
    catch_signal(sig, on_stop);
    resume_keyboard();
    take_screen_again();
    errno = saved_errno;
}

// Also after a stop that was not ours (SIGSTOP): the shell may have reset
// the terminal meanwhile.
extern "C" void on_continue(int) {
    int saved_errno = errno;
    resume_keyboard();
    take_screen_again();
    errno = saved_errno;
}

// A fault of the program ends it as a break does, except that it comes
// also inside the hold: then a message may stand deleted with its new text
// in the work file, and the line does not say otherwise.
void end_on_fault(int sig) noexcept {
    if (!host::begin_ending())
        return;
    const bool held = host::ending_signals_held();
    write_out_console_on_break();
    restore_keyboard();
    give_back_screen();
    say_ending_for(sig, "a fault", !held);
}

} // namespace

void install_break_handling() {
    host::catch_ending_signals(on_break);
    host::catch_program_faults(end_on_fault);
    catch_signal(SIGTSTP, on_stop);
    catch_signal(SIGCONT, on_continue);
}

void end_by_break(int sig) noexcept {
    // A second break meanwhile must not write the same output again.
    if (!host::begin_ending())
        return;
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, nullptr);
    write_out_console_on_break();
    restore_keyboard();
    give_back_screen();
    say_ending_for(sig, "a break", true);
    host::end_by_signal(sig);
}

void hold_breaks() {
    if (!host::ending_signals_held())
        host::hold_ending_signals();
}

bool release_breaks() {
    return host::release_all_ending_signals() != 0;
}

} // namespace dos
