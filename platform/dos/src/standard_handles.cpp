/*
 * Leaves start-up of the standard descriptors to the host layer, asks isatty about 1 and 2, and
 * prints message lines to stderr.
 */
#include "dos/standard_handles.h"

#include "host/start_up.h"

#include <cstdio>
#include <unistd.h>

namespace dos {

void open_missing_standard_handles() noexcept {
    host::tidy_start_up();
}

bool standard_output_is_screen() {
    return isatty(1) != 0;
}

bool standard_error_is_screen() {
    return isatty(2) != 0;
}

void tell_on_standard_error(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace dos
