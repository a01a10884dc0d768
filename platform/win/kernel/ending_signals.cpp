#include "kernel/ending_signals.h"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <string>

#include "host/ending_signals.h"
#include "host/program_faults.h"
#include "kernel/run_report.h"

namespace win16::kernel {

namespace {

constexpr std::size_t kLineRoom = 1024;
constexpr std::size_t kNameRoom = 64;

// Everything the handler reads: plain bytes and flags, set in normal context.
char g_name[kNameRoom] = {};
volatile std::sig_atomic_t g_named = 0;
void (*volatile g_restore)() = nullptr;

// "; DIRMES.OK written, 58006 bytes\n" in two copies: one is formatted while
// the handler may read the other, then they change places.
char g_tail[2][kLineRoom] = {};
std::size_t g_tail_length[2] = {};
volatile std::sig_atomic_t g_tail_shown = 0;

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

// The display goes back and one line is said: "diredit: ended by signal 2
// (Interrupt); DIRMES.OK written, 58006 bytes".
void SayEnding(int sig) noexcept {
    if (void (*restore)() = g_restore)
        restore();
    if (g_named) {
        char line[kLineRoom + 128];
        std::size_t at = 0;
        // The room check of Append is for kLineRoom; the line's parts are
        // each shorter than their buffers, so the whole fits in `line`.
        AppendText(line, &at, g_name);
        AppendText(line, &at, ": ended by signal ");
        AppendNumber(line, &at, sig);
        host::SignalWords words;
        host::describe_signal(sig, words);
        AppendText(line, &at, " (");
        AppendText(line, &at, words.text);
        AppendText(line, &at, ")");
        const int shown = g_tail_shown;
        host::say_on_standard_error(line, at);
        host::say_on_standard_error(g_tail[shown], g_tail_length[shown]);
    }
}

// The program's ending from the signal path: the exit status is 128 + the
// signal.
void EndNow(int sig) noexcept {
    if (!host::begin_ending())
        return;
    SayEnding(sig);
    host::exit_for_signal(sig);
}

// A fault of the program: the same restore and line, unless an ending is
// already on its way; the fault itself then ends the program.
void EndOnFault(int sig) noexcept {
    if (host::begin_ending())
        SayEnding(sig);
}

} // namespace

void InstallEndingSignals(const char* program_name) {
    if (program_name != nullptr) {
        g_named = 0;
        std::strncpy(g_name, program_name, kNameRoom - 1);
        g_name[kNameRoom - 1] = '\0';
        RefreshEndingLine();
        g_named = 1;
    }
    host::catch_ending_signals(EndNow);
    host::catch_program_faults(EndOnFault);
}

void SetDisplayRestore(void (*restore)()) {
    g_restore = restore;
}

void BeginFileWrite() {
    host::hold_ending_signals();
}

void EndFileWrite() {
    if (!host::ending_signals_held())
        return;
    // The line tells of the file as it now stands, before a signal can end
    // the program unheld.
    RefreshEndingLine();
    if (const int held = host::release_ending_signals(); held != 0)
        EndNow(held);
}

void BeginInputWait() {
    if (host::ending_signals_held())
        RefreshEndingLine(); // a file stands part written while the user answers
    host::begin_input_wait();
}

void EndInputWait() {
    host::end_input_wait();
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
