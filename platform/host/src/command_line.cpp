/*
 * Joins the arguments after argv[0] without quoting, so blanks inside one look like separators.
 */
#include "host/command_line.h"

namespace host {

std::string join_arguments(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

} // namespace host
