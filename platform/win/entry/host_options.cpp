/*
 * Answers a command line made of one known option with the text to print, and gives nothing for
 * any other so that the caller goes on to run the program.
 */
#include "entry/host_options.h"

#include <string_view>

namespace win16 {

namespace {

// A raw literal: line breaks, quotes and leading spaces reach the user just as they stand here.
constexpr std::string_view kUsage =
    R"(Usage: diredit
       diredit --help | -h | --version

Lists, shows and deletes the entries of the BBS message directory
DIRMES.SYS in the working directory; OK in the exit dialog writes the
entries that remain to DIRMES.OK.  DIRMES.SYS is never changed.

Keys: Up, Down, Home, End select a row; PgDn, PgUp page; Alt+V shows the
selected entry, Alt+B deletes it, Alt+S opens the exit dialog, Alt+A the
about box; F10 and arrows work the menu bar.

Environment:
  DIREDIT_DISPLAY  terminal (the default) or headless (events on standard
                   input, screens on standard output)
  DIREDIT_SIZE     COLSxROWS of the headless screen (default 80x25)

Example:
  cd /srv/bbs && diredit

Exit status: 0 after the exit dialog, 1 after an error box, 2 when the
display cannot be started, 3 when headless input ends first, 128+n after
signal n.  At the end one line on standard error says what became of the
files.  More in the manual: man diredit.
)";

} // namespace

std::optional<std::string> HostOptionText(int argc, const char* const* argv) {
    // The program's name counts as one, so "diredit --help" has two entries and "diredit --help
    // more" has three and gives nothing.
    if (argc != 2)
        return std::nullopt;
    // As a string_view the option is compared by its characters; == on the bare pointers would
    // compare addresses.
    std::string_view option = argv[1];
    if (option == "--help" || option == "-h")
        return std::string(kUsage);
    if (option == "--version")
        return "diredit (zebtools) " ZEBTOOLS_VERSION "\n";
    return std::nullopt;
}

} // namespace win16
