// zebstrip: host entry. Answers the host's own options; otherwise takes the
// drive from ZEBSTRIP_DRIVE (refusing to start without it), builds the
// command tail from the arguments, runs the program on the DOS stand-in,
// gives the terminal its screen back, tells on standard error what the user
// must know of the run, and ends with the run's exit status, always 0 once
// the program ran.

#include "dos/breaks.h"
#include "dos/command_tail.h"
#include "dos/console.h"
#include "dos/host_files.h"
#include "dos/keyboard.h"
#include "dos/standard_handles.h"
#include "stripper/host/host_options.h"
#include "stripper/host/run_report.h"
#include "stripper/run.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The one place the drive is read. Without it the stand-in does not start:
// a forgotten drive taken as the host's root would run on the wrong tree.
const char* drive_root_or_refusal() {
    const char* drive = std::getenv("ZEBSTRIP_DRIVE");
    if (drive == nullptr)
        std::fputs(
            "zebstrip: ZEBSTRIP_DRIVE is not set: set it to the directory that is drive C:\n",
            stderr);
    else if (*drive == '\0')
        std::fputs("zebstrip: ZEBSTRIP_DRIVE is empty: set it to the directory that is drive C:\n",
                   stderr);
    else
        return drive;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    dos::open_missing_standard_handles();
    if (auto text = zeb::host::host_option_text(argc, argv)) {
        std::fputs(text->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const char* drive = drive_root_or_refusal();
    if (drive == nullptr)
        return 2;
    dos::install_break_handling();
    zeb::host::tell_breaks_on_standard_error();
    std::string tail = dos::command_tail_from_args(argc, argv);
    dos::Console console = dos::Console::on_standard_output();
    dos::HostKeyboard keyboard;
    dos::HostFiles files = dos::HostFiles::on_drive(drive);
    // The work file names the message whose new text it holds.
    files.keep_notes_as("zebstrip.message");
    zeb::RunOutcome outcome;
    // The run's screen is on standard output when that is a terminal.
    zeb::host::tell_earlier_work_file_when_kept(outcome, dos::standard_output_is_screen() &&
                                                             dos::standard_error_is_screen());
    int status = zeb::run_zebstrip(tail, console, keyboard, files, outcome);
    console.close();
    // A sysop at a terminal also hears how a run went; a script only of trouble.
    for (const std::string& line :
         zeb::host::report_lines(outcome, dos::standard_error_is_screen()))
        dos::tell_on_standard_error(line);
    return status;
}
