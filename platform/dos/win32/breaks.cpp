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

#include "break_line.h"
#include "dos/console.h"
#include "host/ending_signals.h"
#include "host/program_faults.h"
#include "host/win32/fault_names.h"

namespace dos {

namespace {

// The fault's or the signal's name: "EXCEPTION_ACCESS_VIOLATION", "SIGINT".
void say_ending_for(int sig, const char* what, bool say_after) noexcept {
    host::FaultName fault;
    if (host::name_program_fault(sig, fault)) {
        say_ending(what, fault.text, say_after);
        return;
    }
    host::SignalWords words;
    host::describe_signal(sig, words);
    say_ending(what, words.name, say_after);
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
    say_ending_for(sig, "a fault", !held);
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
