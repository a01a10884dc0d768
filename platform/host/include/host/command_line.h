#ifndef HOST_COMMAND_LINE_H
#define HOST_COMMAND_LINE_H

#include <string>

namespace host {

// The command line as DOS and Windows hand it to a program: the host
// arguments after the program's name, joined with one blank between each.
std::string join_arguments(int argc, const char* const* argv);

} // namespace host

#endif
