#ifndef ZEBSTRIP_OPTIONS_H
#define ZEBSTRIP_OPTIONS_H

#include "stripper/state.h"

#include <string>
#include <string_view>

namespace zeb {

// The command tail as the program sees it: up to a CR or NUL, blanks at its
// start dropped, a to z upper-cased.
std::string program_command_tail(std::string_view raw_tail);

// Steps 10220 to 10270: the callsign ("/C:") and the list-file name ("/F:").
// Fails with 5 at 10250 when no blank follows the callsign.
void take_options(ZebState& s, StatementMarker& at);

} // namespace zeb

#endif
