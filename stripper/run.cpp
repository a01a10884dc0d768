/*
 * Runs the program from options to clean-up: it scans the list file, has each message whose
 * routing line holds the callsign rewritten, then closes files, deletes the list file and the work
 * file and clears the screen. Failures and breaks arrive as exceptions in one loop, which
 * re-enters the clean-up at a chosen step and never restarts the scan. The step marker decides
 * that route, so it must be set before the work it stands for. The program state and the outcome
 * carry what the clean-up and the host's report need.
 */
#include "stripper/run.h"

#include "basic/print.h"
#include "basic/strings.h"
#include "dos/breaks.h"
#include "dos/failure.h"
#include "stripper/keep_text.h"
#include "stripper/locate.h"
#include "stripper/options.h"
#include "stripper/program.h"
#include "stripper/routing_line.h"
#include "stripper/strip.h"

namespace zeb {

using basic::instr;

namespace {

// No step has this number, so it cannot be confused with a clean-up entry such as 11250.
constexpr unsigned kFromStart = 0;

void wait_for_key(Program& p) {
    p.at(10283);
    p.con.print(" ...any key to continue_");
    p.con.flush();
    do {
        p.at(10283);
        p.st.key = p.kbd.poll();
        p.at(10284);
    } while (p.st.key.empty());
    p.at(10289);
}

void per_message(Program& p) {
    p.at(10500);
    // A failure in here leaves message_file at the previous message, but steps 10500 to 10860 are
    // charged to the list file, so that older name is not reported.
    std::string path = locate_message_file(p.st.current_line, p.at);
    p.out.message_file = path;
    p.at(10510);
    strip_routing_header(p, path);
    p.at(10520);
}

// Statements 10060 to 10470; returns when the list is done.
void main_flow(Program& p) {
    ZebState& s = p.st;
    p.at(10060);
    s.title = "ZEBS Header Stripper Version 5.14a - 051792";
    p.at(10100);
    s.a = instr(1, s.command_tail, "/V");
    p.at(10110);
    if (s.a > 0) {
        p.at(10120);
        p.con.clear();
        p.at(10130);
        p.con.print(s.title);
        p.at(10132);
        wait_for_key(p);
        p.at(10134);
        // Leaves past the clean-up, so showing the version deletes no file.
        throw dos::ProgramEnd{0};
    }

    take_options(s, p.at);
    p.at(10280);
    // Set only after the options are taken; the clean-up reads an empty name as no work file to
    // look at.
    s.work_file = "\\zeb\\zebstrip.$$$";
    p.out.processing = true;
    p.out.list_file = s.list_file;

    p.at(10310);
    p.con.clear();
    p.at(10320);
    p.con.print(s.title);
    p.con.end_line();
    p.at(10330);
    p.con.print("...processing ");
    p.con.print(s.list_file);
    p.at(10340);
    p.ch.open_input(kListChannel, s.list_file);
    // Set after the opening, so a list file that cannot be opened does not count as a scan cut
    // short.
    s.scanning = true;

    while (true) {
        p.at(10380);
        if (p.ch.at_end(kListChannel))
            break;
        p.at(10390);
        s.current_line = p.ch.read_line(kListChannel);
        p.at(10400);
        if (!is_routing_line(s.current_line))
            continue;
        p.at(10410);
        s.a = instr(1, s.current_line, s.callsign);
        p.at(10420);
        if (s.a == 0)
            continue;
        p.at(10425);
        // Has the next strip copy the message's first line unexamined, even if it begins with
        // "R:". The strip clears the mark once it has used it, so it is set again for each
        // message.
        s.first_line_mark = 1;
        p.at(10430);
        per_message(p);
    }
    s.scanning = false;
    p.at(10470);
}

// A failure or a break that ends the scan: how far into the list file it
// had come, from what the list channel has taken and the length it was
// opened with, without reading on.
void note_scan_cut_short(Program& p, int failure_number) {
    if (!p.st.scanning)
        return;
    // Only the first failure or break of a scan is recorded; later ones in the clean-up find the
    // flag down.
    p.st.scanning = false;
    ScanCutShort& cut = p.out.scan_cut_short;
    cut.happened = true;
    cut.failure = failure_number;
    // A break must not pick up the statement of an earlier failure, so it records 0.
    cut.statement = failure_number != 0 ? p.st.failed_statement : 0;
    if (!p.ch.is_open(kListChannel))
        return;
    // Position and length come from the open channel, so this has to run before the clean-up
    // closes it.
    cut.looked_at = p.ch.position(kListChannel);
    std::size_t length = p.ch.length(kListChannel);
    cut.length_known = length != dos::FileServices::kLengthUnknown;
    cut.length = cut.length_known ? length : 0;
}

// Keeps the failure for the host's report, with the name of the file its
// step works on.
void note_failure(Program& p, dos::Refusal refusal) {
    FailureRecord f;
    f.refusal = refusal;
    f.number = p.st.failure_number;
    f.statement = p.st.failed_statement;
    f.role = file_role_at(f.statement);
    switch (f.role) {
    case FileRole::ListFile:
        f.file = p.st.list_file;
        break;
    case FileRole::WorkFile:
        f.file = p.st.work_file;
        break;
    case FileRole::MessageFile:
        f.file = p.out.message_file;
        break;
    default:
        break;
    }
    p.out.failures.push_back(f);
}

// The failure handler: routes by the failed statement alone and returns
// the clean-up step where the run resumes.
unsigned failure_handler(Program& p, const dos::Failure& failure) {
    ZebState& s = p.st;
    s.failure_number = failure.number();
    // Read before the handler marks its own steps, which overwrite the marker.
    s.failed_statement = p.at.current;
    note_failure(p, failure.refusal());
    // Comes after failed_statement is set, because the record copies it.
    note_scan_cut_short(p, s.failure_number);
    unsigned resume = 11250;
    p.at(11320);
    // Three steps fail without a line on the console: opening the list file, deleting it and
    // dealing with the work file. The last two resume one step further on, so a refused deletion
    // is not tried again. The comma expressions mark the handler's own step before each
    // comparison.
    if (s.failed_statement == 10340) {
        resume = 11250;
    } else if (p.at(11350), s.failed_statement == 11260) {
        resume = 11270;
    } else if (p.at(11380), s.failed_statement == 11270) {
        resume = 11280;
    } else {
        p.at(11430);
        basic::print_number(p.con, s.failure_number);
        basic::next_zone(p.con);
        basic::print_number(p.con, s.failed_statement);
        p.con.end_line();
        // The last record is the one note_failure has just added for this failure.
        p.out.failures.back().shown = true;
        p.at(11440);
    }
    s.failure_number = 0;
    return resume;
}

// The end-of-run clean-up, entered at 11250, 11270 or 11280.
void clean_up(Program& p, unsigned from) {
    ZebState& s = p.st;
    // Entry at 11250 runs everything, 11270 skips the closing and the list file's deletion, and
    // 11280 only finishes the screen.
    if (from <= 11250) {
        p.at(11250);
        // The channels must be closed first, since putting a message back opens the work and
        // message channels again.
        p.ch.close_all();
        keep_message_text(p);
        // Breaks held since the copy-back began stay held until the message's text is back in
        // place or kept elsewhere.
        dos::release_breaks();
        // Comes before the list file's deletion: a failure here goes to the handler while the list
        // file still exists.
        p.files.write_out();
    }
    if (from <= 11260) {
        p.at(11260);
        p.files.remove(s.list_file);
        p.out.list_file_deleted = true;
    }
    if (from <= 11270) {
        p.at(11270);
        // A run that rewrote no message may not have looked at the work file yet; text left in it
        // by an earlier run is kept before the deletion below.
        if (!s.work_file_looked_at && !s.work_file.empty())
            keep_earlier_work_file(p);
        // Text that could be neither put back nor renamed stays under the work file's own name.
        if (!s.work_file_holds_text)
            p.files.remove_written(s.work_file);
    }
    p.at(11280);
    p.con.clear();
    show_kept_text(p);
    if (!s.kept_text_name.empty()) {
        // message_path still names the message that was at risk, as no other rewrite starts after
        // the failure.
        p.out.kept_text_of = s.message_path;
        p.out.kept_text_in = s.kept_text_name;
    }
    p.at(11290);
    p.con.flush();
}

} // namespace

int run_zebstrip(const std::string& raw_command_tail, dos::Console& console,
                 dos::Keyboard& keyboard, dos::FileServices& files, RunOutcome& outcome) {
    Program p(console, keyboard, files, outcome);
    p.st.command_tail = program_command_tail(raw_command_tail);
    p.at(10030); // the failure handler is armed from here on
    unsigned resume = kFromStart;
    while (true) {
        try {
            if (resume == kFromStart) {
                main_flow(p);
                // Set before the clean-up, so a failure there is not followed by a second scan.
                resume = 11250;
            }
            clean_up(p, resume);
            return 0;
        } catch (const dos::Failure& failure) {
            // Failures of the clean-up come here as well, and the loop enters it again at the step
            // returned.
            resume = failure_handler(p, failure);
        } catch (const BreakRequest&) {
            p.out.broken_off = true;
            note_scan_cut_short(p, 0);
            // After a break the whole clean-up runs, including the deletion of the list file, as
            // it does after a complete scan.
            resume = 11250;
        } catch (const dos::ProgramEnd& end) {
            p.con.flush();
            return end.status;
        }
    }
}

} // namespace zeb
