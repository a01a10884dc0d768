// The options the host answers before the program runs: its usage and its
// version, for a user who asks at the shell.
#ifndef WIN16_ENTRY_HOST_OPTIONS_H
#define WIN16_ENTRY_HOST_OPTIONS_H

#include <optional>
#include <string>

namespace win16 {

// Taken only when one of them is the whole command line: "--help" and "-h"
// give the usage, "--version" the version.  Any other command line goes to
// the program's WinMain and gives nothing here.
std::optional<std::string> HostOptionText(int argc, const char* const* argv);

} // namespace win16

#endif
