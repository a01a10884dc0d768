/*
 * Answers the options that only print a text, by comparing a lone argument with fixed spellings.
 * The caller gets the text to print, or nothing when the command line is meant for the program
 * itself.
 */
#include "stripper/host/host_options.h"

#include <string_view>

namespace zeb::host {

namespace {

// A raw string, so backslashes and line breaks print as they stand; the text starts right after
// the parenthesis to avoid a blank first line.
constexpr std::string_view kUsage =
    R"(Usage: zebstrip /C:callsign /F:listfile
       zebstrip /V
       zebstrip --help | -h | --version

For every routing line ("R:" line) of listfile that contains callsign,
cut the routing header of the message its "#:" number names, under
\zeb\mail on the drive; then delete listfile.

  /C:callsign   select the routing lines that hold callsign; a blank must
                follow it, so give it first
  /F:listfile   the list file to scan and then delete; give it last
  /V            only show the title and wait for a key

The command line is upper-cased; the callsign search is case-sensitive.

Environment:
  ZEBSTRIP_DRIVE  host directory that is the root of drive C: (required;
                  / is the host's own root)

Example:
  ZEBSTRIP_DRIVE=/srv/bbs zebstrip /C:QX7RDM '/F:\LIST.TXT'

A failure, or a message text kept under another name, is reported on
standard error after the screen comes back; the exit status is always 0
once the program runs (2 when ZEBSTRIP_DRIVE is not set).
Every failure number is explained in the manual: man zebstrip (FAILURES).
)";

} // namespace

std::optional<std::string> host_option_text(int argc, const char* const* argv) {
    // argc counts the program name, so "zebstrip --help" has 2, while "zebstrip --help /V" has 3
    // and gives nothing.
    if (argc != 2)
        return std::nullopt;
    std::string_view option = argv[1];
    if (option == "--help" || option == "-h")
        return std::string(kUsage);
    // ZEBTOOLS_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    if (option == "--version")
        return "zebstrip (zebtools) " ZEBTOOLS_VERSION "\n";
    return std::nullopt;
}

} // namespace zeb::host
