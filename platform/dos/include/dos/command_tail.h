#ifndef DOS_COMMAND_TAIL_H
#define DOS_COMMAND_TAIL_H

#include <string>

namespace dos {

// The command tail as DOS hands it over: on a host that passes arguments
// one by one, those after the program name joined with one blank between
// each; on Windows, which keeps the command line whole, what follows the
// program's name on it.
std::string command_tail_from_args(int argc, const char* const* argv);

} // namespace dos

#endif
