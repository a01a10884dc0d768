#include "kernel/ending_signals.h"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "kernel/run_report.h"

namespace win16::kernel {

namespace {

constexpr std::size_t kLineRoom = 1024;
constexpr std::size_t kNameRoom = 64;

// Everything the handler reads: plain bytes and flags, set in normal context.
char g_name[kNameRoom] = {};
volatile std::sig_atomic_t g_named = 0;
void (*volatile g_restore)() = nullptr;
volatile std::sig_atomic_t g_writing = 0; // files being written
volatile std::sig_atomic_t g_waiting = 0; // the program waits for input
volatile std::sig_atomic_t g_held = 0;    // the first signal held, or 0
volatile std::sig_atomic_t g_ending = 0;  // the program is on its way out

// "; DIRMES.OK written, 58006 bytes\n" in two copies: one is formatted while
// the handler may read the other, then they change places.
char g_tail[2][kLineRoom] = {};
std::size_t g_tail_length[2] = {};
volatile std::sig_atomic_t g_tail_shown = 0;

struct Named {
    int sig;
    const char* name;
};
constexpr Named kSignals[] = {
    {SIGHUP, "Hangup"},
    {SIGINT, "Interrupt"},
    {SIGQUIT, "Quit"},
    {SIGTERM, "Terminated"},
};

// Appends `text` to `line` at `*at`, as far as it fits; safe in a handler.
void Append(char* line, std::size_t* at, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length && *at < kLineRoom; ++i)
        line[(*at)++] = text[i];
}

void AppendText(char* line, std::size_t* at, const char* text) {
    Append(line, at, text, std::strlen(text));
}

void AppendNumber(char* line, std::size_t* at, int n) {
    char digits[12];
    std::size_t count = 0;
    unsigned value = n < 0 ? 0U : static_cast<unsigned>(n);
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < sizeof digits);
    while (count > 0)
        Append(line, at, &digits[--count], 1);
}

[[noreturn]] void EndNow(int sig) {
    g_ending = 1;
    if (void (*restore)() = g_restore)
        restore();
    if (g_named) {
        char line[kLineRoom + 128];
        std::size_t at = 0;
        // The room check of Append is for kLineRoom; the line's parts are
        // each shorter than their buffers, so the whole fits in `line`.
        AppendText(line, &at, g_name);
        AppendText(line, &at, ": stopped by signal ");
        AppendNumber(line, &at, sig);
        if (const char* name = EndingSignalName(sig)) {
            AppendText(line, &at, " (");
            AppendText(line, &at, name);
            AppendText(line, &at, ")");
        }
        const int shown = g_tail_shown;
        std::size_t rest = g_tail_length[shown];
        const char* tail = g_tail[shown];
        std::size_t done = 0;
        while (done < at) {
            const ssize_t n = write(STDERR_FILENO, line + done, at - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        while (rest > 0) {
            const ssize_t n = write(STDERR_FILENO, tail, rest);
            if (n <= 0)
                break;
            tail += n;
            rest -= static_cast<std::size_t>(n);
        }
    }
    _exit(128 + sig);
}

void OnEndingSignal(int sig) {
    if (g_ending)
        return; // already on the way out: the first signal says how
    if (g_writing > 0 && !g_waiting) {
        if (g_held == 0)
            g_held = sig;
        return;
    }
    EndNow(sig);
}

} // namespace

const char* EndingSignalName(int sig) {
    for (const Named& named : kSignals)
        if (named.sig == sig)
            return named.name;
    return nullptr;
}

void InstallEndingSignals(const char* program_name) {
    if (program_name != nullptr) {
        g_named = 0;
        std::strncpy(g_name, program_name, kNameRoom - 1);
        g_name[kNameRoom - 1] = '\0';
        RefreshEndingLine();
        g_named = 1;
    }
    for (const Named& named : kSignals) {
        struct sigaction action {};
        action.sa_handler = OnEndingSignal;
        sigemptyset(&action.sa_mask);
        // Every ending signal waits while the handler runs, so that two of
        // them never interleave their updates.
        for (const Named& other : kSignals)
            sigaddset(&action.sa_mask, other.sig);
        // A held signal lets interrupted host calls carry on (a sleep does
        // not: it returns early, which is what a wait for a signal wants).
        action.sa_flags = SA_RESTART;
        sigaction(named.sig, &action, nullptr);
    }
}

void SetDisplayRestore(void (*restore)()) {
    g_restore = restore;
}

void BeginFileWrite() {
    g_writing = g_writing + 1;
}

void EndFileWrite() {
    if (g_writing <= 0)
        return;
    // The line tells of the file as it now stands, before a signal can end
    // the program unheld.
    if (g_writing == 1)
        RefreshEndingLine();
    g_writing = g_writing - 1;
    if (g_writing == 0 && g_held != 0)
        EndNow(g_held);
}

void BeginInputWait() {
    if (g_writing > 0)
        RefreshEndingLine(); // a file stands part written while the user answers
    g_waiting = 1;
    if (g_held != 0)
        EndNow(g_held);
}

void EndInputWait() {
    g_waiting = 0;
}

void RefreshEndingLine() {
    const std::string report = RunReport();
    const int spare = 1 - g_tail_shown;
    std::size_t at = 0;
    char* tail = g_tail[spare];
    if (!report.empty()) {
        Append(tail, &at, "; ", 2);
        // The end of a report too long for the room gives way to the line end.
        Append(tail, &at, report.data(), std::min(report.size(), kLineRoom - 3));
    }
    Append(tail, &at, "\n", 1);
    g_tail_length[spare] = at;
    g_tail_shown = spare;
}

} // namespace win16::kernel
