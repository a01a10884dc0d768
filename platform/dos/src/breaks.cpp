#include "dos/breaks.h"

#include "dos/console.h"
#include "terminal_mode.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace dos {

namespace {

volatile std::sig_atomic_t holding = 0;
volatile std::sig_atomic_t pending = 0;

// Signals whose default ends the program and that a user, a shell or a
// supervisor sends. Faults of the program itself (SIGSEGV, SIGABRT, ...)
// are not among them: they are never held back. Nor is SIGXFSZ: a write
// over the file-size limit is a failed write like any other (EFBIG), which
// the program reports and cleans up after.
constexpr int kBreakSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,  SIGALRM,
                                 SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR,  SIGIO,   SIGSTKFLT};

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

extern "C" void on_break(int sig) {
    if (holding) {
        pending = sig;
        return;
    }
    // While the console changes its buffer, the console takes the break
    // itself once the change is done.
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

} // namespace

void install_break_handling() {
    for (int sig : kBreakSignals)
        catch_signal(sig, on_break);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        catch_signal(sig, on_break);
    catch_signal(SIGTSTP, on_stop);
    catch_signal(SIGCONT, on_continue);
    std::signal(SIGXFSZ, SIG_IGN);
}

void end_by_break(int sig) noexcept {
    // A second break meanwhile must not write the same output again.
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, nullptr);
    write_out_console_on_break();
    restore_keyboard();
    give_back_screen();
    std::signal(sig, SIG_DFL);
    unblock(sig);
    std::raise(sig);
}

void hold_breaks() {
    holding = 1;
}

bool release_breaks() {
    holding = 0;
    bool came = pending != 0;
    pending = 0;
    return came;
}

} // namespace dos
