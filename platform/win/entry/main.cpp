// The host's entry for a program written for the stand-in: picks the display,
// calls the program's WinMain and returns its result as the exit status.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <windows.h>

#include "entry/display_choice.h"
#include "headless/headless_backend.h"
#include "kernel/ending_signals.h"
#include "kernel/run_report.h"
#include "screen/backend.h"
#ifdef WIN16_HAVE_TERMINAL
#include "term/terminal_backend.h"
#endif

namespace {

// The instance handle the program gets; any non-zero value will do.
constexpr HINSTANCE kInstance = 0x0F00;

std::string CommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

// The name every line on standard error begins with: the program's file name
// without the directory it was started from.
const char* ProgramName(const char* argv0) {
    const char* slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

// After the display is put back: one line on what the run did to the files.
void SayWhatHappened(const char* name) {
    std::string report = win16::kernel::RunReport();
    if (report.empty())
        return;
    std::cerr << name << ": " << report << "\n";
}

} // namespace

int main(int argc, char** argv) {
    using namespace win16;
    const char* name = ProgramName(argc > 0 ? argv[0] : "diredit");
    DisplayChoice choice =
        ChooseDisplay(std::getenv("DIREDIT_DISPLAY"), std::getenv("DIREDIT_SIZE"));
    // Ending signals, on either display, wait for a file being written and
    // then say what the run did, as every other way out does.
    kernel::InstallEndingSignals(name);
    if (choice.kind == DisplayChoice::Kind::Unknown) {
        std::cerr << name << ": " << choice.problem << "\n";
        return 2;
    }
    if (choice.kind == DisplayChoice::Kind::Headless) {
        SetBackend(MakeHeadlessBackend(choice.width, choice.height));
    } else {
#ifdef WIN16_HAVE_TERMINAL
        SetBackend(MakeTerminalBackend());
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

    std::string command_line = CommandLine(argc, argv);
    int status;
    try {
        status = WinMain(kInstance, 0, command_line.data(), SW_SHOWNORMAL);
    } catch (const InputEnded&) {
        CurrentBackend()->shutdown();
        std::cerr << name << ": the input ended before the program did (exit status "
                  << kHeadlessInputEndedStatus << ")\n";
        SayWhatHappened(name);
        return kHeadlessInputEndedStatus;
    }
    CurrentBackend()->shutdown();
    SayWhatHappened(name);
    return status;
}
