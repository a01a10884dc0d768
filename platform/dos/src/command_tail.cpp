/*
 * Passes the arguments on unchanged; the host layer joins them.
 */
#include "dos/command_tail.h"

#include "host/command_line.h"

namespace dos {

std::string command_tail_from_args(int argc, const char* const* argv) {
    return host::join_arguments(argc, argv);
}

} // namespace dos
