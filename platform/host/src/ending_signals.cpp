/*
 * Decides whether an ending signal is noted, dropped or acted on. catch_ending_signals installs
 * on_ending_signal, which shares a handful of globals with the normal flow: while g_holds is above
 * 0 and no input wait runs, a signal goes into g_held, where a release or begin_input_wait picks
 * it up. Otherwise the registered end function runs inside the handler. The ending itself goes
 * through begin_ending, after which the handler drops whatever comes later, and finishes in
 * end_by_signal or exit_for_signal.
 */
#include "host/ending_signals.h"

#include "host/word_room.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <span>
#include <unistd.h>

namespace host {

namespace {

struct EndingSignal {
    int sig;
    const char* name;
    const char* text;
};
// The signals whose default ends the program and that come from outside it,
// with the texts the C library gives them.
constexpr EndingSignal kEndingSignals[] = {
    {SIGHUP, "SIGHUP", "Hangup"},
    {SIGINT, "SIGINT", "Interrupt"},
    {SIGQUIT, "SIGQUIT", "Quit"},
    {SIGTERM, "SIGTERM", "Terminated"},
    {SIGUSR1, "SIGUSR1", "User defined signal 1"},
    {SIGUSR2, "SIGUSR2", "User defined signal 2"},
    {SIGALRM, "SIGALRM", "Alarm clock"},
    {SIGVTALRM, "SIGVTALRM", "Virtual timer expired"},
    {SIGPROF, "SIGPROF", "Profiling timer expired"},
    {SIGXCPU, "SIGXCPU", "CPU time limit exceeded"},
    {SIGPWR, "SIGPWR", "Power failure"},
    {SIGIO, "SIGIO", "I/O possible"},
    {SIGSTKFLT, "SIGSTKFLT", "Stack fault"},
};
// The program's own faults (program_faults.h), named here as well so that
// one table of words says every signal a program may end by.
constexpr EndingSignal kProgramFaults[] = {
    {SIGSEGV, "SIGSEGV", "Segmentation fault"},
    {SIGBUS, "SIGBUS", "Bus error"},
    {SIGILL, "SIGILL", "Illegal instruction"},
    {SIGFPE, "SIGFPE", "Floating point exception"},
    {SIGABRT, "SIGABRT", "Aborted"},
    {SIGSYS, "SIGSYS", "Bad system call"},
    {SIGTRAP, "SIGTRAP", "Trace/breakpoint trap"},
};

void (*volatile g_end)(int) noexcept = nullptr;
// sig_atomic_t lets the handler and the normal flow share these: g_holds is the depth of nesting,
// g_held the first signal noted (0 for none).
volatile std::sig_atomic_t g_holds = 0;
volatile std::sig_atomic_t g_held = 0;
volatile std::sig_atomic_t g_waiting = 0;
std::atomic<bool> g_ending{false};

template <typename Each> void for_each_ending_signal(Each&& each) {
    for (const EndingSignal& s : kEndingSignals)
        each(s.sig);
    // The C library gives SIGRTMIN and SIGRTMAX at run time, so these signals cannot stand in the
    // constexpr table.
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        each(sig);
}

void block_ending_signals(sigset_t& set) {
    sigemptyset(&set);
    for_each_ending_signal([&](int sig) { sigaddset(&set, sig); });
}

extern "C" void on_ending_signal(int sig) {
    if (g_ending.load())
        return; // already on the way out: the first signal says how
    if (g_holds > 0 && !g_waiting) {
        if (g_held == 0)
            g_held = sig;
        return;
    }
    if (auto end = g_end)
        end(sig);
}

} // namespace

void describe_signal(int sig, SignalWords& words) noexcept {
    // The positions carry over from one copy to the next, so a number lands right behind its
    // prefix: an unlisted signal 99 gives "signal 99" and "Unknown signal 99".
    std::size_t name_at = 0, text_at = 0;
    words.name[0] = words.text[0] = '\0';
    for (const auto& table : {std::span<const EndingSignal>(kEndingSignals),
                              std::span<const EndingSignal>(kProgramFaults)})
        for (const EndingSignal& s : table)
            if (s.sig == sig) {
                copy_into(words.name, name_at, s.name);
                copy_into(words.text, text_at, s.text);
                return;
            }
    if (sig >= SIGRTMIN && sig <= SIGRTMAX) {
        copy_into(words.name, name_at, "SIGRTMIN+");
        number_into(words.name, name_at, static_cast<unsigned>(sig - SIGRTMIN));
        copy_into(words.text, text_at, "Real-time signal ");
        number_into(words.text, text_at, static_cast<unsigned>(sig - SIGRTMIN));
        return;
    }
    copy_into(words.name, name_at, "signal ");
    number_into(words.name, name_at, static_cast<unsigned>(sig));
    copy_into(words.text, text_at, "Unknown signal ");
    number_into(words.text, text_at, static_cast<unsigned>(sig));
}

void catch_ending_signals(void (*end)(int sig) noexcept) {
    // Set before any handler is installed, so that the very first signal already finds it.
    g_end = end;
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    // Two of them never interleave their work.
    block_ending_signals(action.sa_mask);
    // A held signal lets interrupted host calls carry on.
    action.sa_flags = SA_RESTART;
    for_each_ending_signal([&](int sig) { sigaction(sig, &action, nullptr); });
}

void hold_ending_signals() noexcept {
    g_holds = g_holds + 1;
}

int release_ending_signals() noexcept {
    if (g_holds > 0)
        g_holds = g_holds - 1;
    // An inner release leaves g_held alone, so the signal waits for the outermost one.
    if (g_holds > 0)
        return 0;
    const int came = g_held;
    g_held = 0;
    return came;
}

int release_all_ending_signals() noexcept {
    g_holds = 0;
    const int came = g_held;
    g_held = 0;
    return came;
}

bool ending_signals_held() noexcept {
    return g_holds > 0;
}

void begin_input_wait() noexcept {
    // Raised before g_held is read: a signal that comes in between then goes straight to end
    // instead of being noted and left lying.
    g_waiting = 1;
    if (const int held = g_held; held != 0 && !g_ending.load()) {
        // Cleared first, because end may return and a later release would report the same signal
        // again.
        g_held = 0;
        if (auto end = g_end)
            end(held);
    }
}

void end_input_wait() noexcept {
    g_waiting = 0;
}

bool begin_ending() noexcept {
    sigset_t set;
    block_ending_signals(set);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    // exchange sets the flag and gives its former value in one step, so just one caller gets true.
    return !g_ending.exchange(true);
}

void end_by_signal(int sig) noexcept {
    // The default action has to be back before the signal is raised, or on_ending_signal would
    // catch it again. In the handler, where sig is blocked, raise only leaves it pending and the
    // unblock below lets it through.
    std::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    std::raise(sig); // pending until unblocked
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    _exit(128 + sig); // not reached for a signal whose default ends the program
}

void exit_for_signal(int sig) noexcept {
    // SIGINT, number 2, gives 130. _exit skips atexit work and stdio buffers, which a signal
    // handler must not touch.
    _exit(128 + sig);
}

void say_on_standard_error(const char* text, std::size_t length) noexcept {
    while (length > 0) {
        const ssize_t n = write(STDERR_FILENO, text, length);
        // A short write goes on with the rest; an error or a write of nothing drops it.
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

} // namespace host
