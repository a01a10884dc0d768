// Breaks on Windows, through the host layer's one machine of ending events
// (Ctrl-C, Ctrl-Break, the console window closed, log-off and shut-down,
// each on a thread the system starts). Outside the hold a break writes out
// what the console still holds, gives the user's screen buffer back, says
// where it broke off and ends the program with STATUS_CONTROL_C_EXIT, as
// Windows ends a console program on Ctrl-C. While breaks are held it is only
// noted; a close then waits for the run to end through its clean-up. A
// fault of the program (an exception it leaves unhandled, or abort) does the
// same once, held or not, and then ends the program as the fault would.
#include "dos/breaks.h"

#include "dos/console.h"
#include "dos/statement.h"
#include "host/ending_signals.h"
#include "host/program_faults.h"
#include "host/win32/fault_names.h"

#include <atomic>
#include <cstring>

namespace dos {

namespace {

const char* break_prefix = nullptr;
const char* break_after = "";
std::atomic<const char*> break_first{nullptr};

// A line built in a fixed buffer with nothing but copies, as the break
// path may; what does not fit is left off.
struct Line {
    char text[512];
    std::size_t len = 0;
    void add(const char* s) noexcept {
        for (; *s != '\0' && len < sizeof text; ++s)
            text[len++] = *s;
    }
    void add_number(unsigned n) noexcept {
        char digits[12];
        std::size_t k = 0;
        do {
            digits[k++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        while (k > 0 && len < sizeof text)
            text[len++] = digits[--k];
    }
};

// "zebstrip: ended by a break in 11210 (SIGINT); no message was being
// rewritten", with the lines kept to be said first. A fault says "a fault";
// `after` is left off when the run cannot tell it.
void say_ending(int sig, const char* what, bool say_after) noexcept {
    if (const char* first = break_first.load(); first != nullptr)
        host::say_on_standard_error(first, std::strlen(first));
    if (break_prefix == nullptr)
        return;
    Line line;
    line.add(break_prefix);
    line.add("ended by ");
    line.add(what);
    line.add(" in ");
    line.add_number(current_statement);
    line.add(" (");
    host::FaultName fault;
    host::SignalWords words;
    if (host::name_program_fault(sig, fault)) {
        line.add(fault.text);
    } else {
        host::describe_signal(sig, words);
        line.add(words.name);
    }
    line.add(")");
    if (say_after)
        line.add(break_after);
    line.add("\n");
    host::say_on_standard_error(line.text, line.len);
}

void on_break(int sig) noexcept {
    if (!console_may_end_now(sig))
        return;
    end_by_break(sig);
}

// A fault comes also inside the hold: then a message may stand deleted
// with its new text in the work file, and the line does not say otherwise.
// The console's lock is taken on the faulting thread, which may already
// hold it (a fault inside a change of the screen): what is pending then is
// written as far as it got.
void end_on_fault(int sig) noexcept {
    if (!host::begin_ending())
        return;
    const bool held = host::ending_signals_held();
    write_out_console_on_break();
    give_back_screen();
    say_ending(sig, "a fault", !held);
}

} // namespace

void install_break_handling() {
    host::catch_ending_signals(on_break);
    host::catch_program_faults(end_on_fault);
}

void end_by_break(int sig) noexcept {
    // A second break meanwhile must not write the same output again.
    if (!host::begin_ending())
        return;
    // The console's lock is kept to the end: the program's own thread
    // changes nothing on the screen or in the output any more.
    write_out_console_on_break();
    give_back_screen();
    say_ending(sig, "a break", true);
    host::end_by_signal(sig);
}

void tell_breaks(const char* prefix, const char* after) {
    break_after = after;
    break_prefix = prefix;
}

void tell_breaks_first(const char* lines) {
    break_first.store(lines);
}

void hold_breaks() {
    if (!host::ending_signals_held())
        host::hold_ending_signals();
}

bool release_breaks() {
    return host::release_all_ending_signals() != 0;
}

} // namespace dos
