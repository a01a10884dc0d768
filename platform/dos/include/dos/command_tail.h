#ifndef DOS_COMMAND_TAIL_H
#define DOS_COMMAND_TAIL_H

#include <string>

namespace dos {

// The command tail as DOS hands it over: the host arguments after the
// program name, joined with one blank between each.
std::string command_tail_from_args(int argc, const char* const* argv);

} // namespace dos

#endif
