#ifndef ZEBSTRIP_HOST_HOST_OPTIONS_H
#define ZEBSTRIP_HOST_HOST_OPTIONS_H

#include <optional>
#include <string>

namespace zeb::host {

// The host's own options, taken only when one of them is the whole command
// line: "--help" and "-h" give the usage, "--version" the version. Any other
// command line is a DOS command tail and gives nothing here.
std::optional<std::string> host_option_text(int argc, const char* const* argv);

} // namespace zeb::host

#endif
