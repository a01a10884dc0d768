// The host's entry for a program written for the stand-in: answers the host's
// own options, picks the display, calls the program's WinMain and returns its
// result as the exit status.  Every way out says one line on standard error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include <windows.h>

#include "entry/display_choice.h"
#include "entry/host_options.h"
#include "headless/headless_backend.h"
#include "host/command_line.h"
#include "host/printable.h"
#include "host/start_up.h"
#include "kernel/dos_name.h"
#include "kernel/ending_signals.h"
#include "kernel/run_report.h"
#include "screen/backend.h"
#ifdef WIN16_HAVE_TERMINAL
#include "term/terminal_backend.h"
#endif

namespace {

// The instance handle the program gets; any non-zero value will do.
constexpr HINSTANCE kInstance = 0x0F00;

// The name every line on standard error begins with: the program's file name
// without the directory it was started from.
const char* ProgramName(const char* argv0) {
    const char* slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

// After the display is put back: one line on how the run ended, when that is
// worth saying, and what it did to the files.
void SayWhatHappened(const char* name, const std::string& ending = std::string()) {
    std::string report = win16::kernel::RunReport();
    if (report.empty() && ending.empty())
        return;
    std::cerr << name << ": " << ending << (ending.empty() || report.empty() ? "" : "; ") << report
              << "\n";
}

} // namespace

int main(int argc, char** argv) {
    using namespace win16;
    // Before anything opens a file: DIRMES.SYS must never become standard
    // output or error, and a write over the file-size limit must fail as a
    // write, not end the program in the middle of the save.
    host::tidy_start_up();
    if (std::optional<std::string> text = HostOptionText(argc, argv)) {
        std::fputs(text->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    kernel::HoldWorkingDirectory();
    // The name and every host text on standard error are shown printable.
    const std::string shown_name = host::printable(ProgramName(argc > 0 ? argv[0] : "diredit"));
    const char* name = shown_name.c_str();
    DisplayChoice choice =
        ChooseDisplay(std::getenv("DIREDIT_DISPLAY"), std::getenv("DIREDIT_SIZE"));
    // Ending signals, on either display, wait for a file being written and
    // then say what the run did, as every other way out does.
    kernel::InstallEndingSignals(name);
    if (choice.kind == DisplayChoice::Kind::Unknown) {
        std::cerr << name << ": " << host::printable(choice.problem) << "\n";
        return 2;
    }
    if (choice.kind == DisplayChoice::Kind::Headless) {
        SetBackend(MakeHeadlessBackend(choice.width, choice.height));
    } else {
#ifdef WIN16_HAVE_TERMINAL
        std::string problem;
        SetBackend(MakeTerminalBackend(&problem));
        if (!CurrentBackend()) {
            std::cerr << name << ": " << problem << " (use DIREDIT_DISPLAY=headless)\n";
            return 2;
        }
#else
        std::cerr << name
                  << ": the terminal display is not built (no ncursesw); "
                     "use DIREDIT_DISPLAY=headless\n";
        return 2;
#endif
    }
    if (!CurrentBackend()) {
        std::cerr << name << ": the display could not be started\n";
        return 2;
    }

    std::string command_line = host::join_arguments(argc, argv);
    int status;
    try {
        status = WinMain(kInstance, 0, command_line.data(), SW_SHOWNORMAL);
    } catch (const InputEnded&) {
        CurrentBackend()->Shutdown();
        SayWhatHappened(name, "ended by the end of the input (exit status " +
                                  std::to_string(kHeadlessInputEndedStatus) + ")");
        return kHeadlessInputEndedStatus;
    }
    CurrentBackend()->Shutdown();
    SayWhatHappened(name);
    return status;
}
