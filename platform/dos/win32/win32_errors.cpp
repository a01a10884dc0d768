#include "win32_errors.h"

#include "../src/host_errors.h"
#include "dos/failure.h"
#include "host/host_error.h"

namespace dos {

int failure_for_win32_error(unsigned long win32_error) {
    return failure_for_host_error(host::host_error_of(static_cast<int>(win32_error)));
}

void fail_win32(unsigned long win32_error) {
    int number = failure_for_win32_error(win32_error);
    // Which refusal it was, for the report; DOS says 75 for each.
    throw Failure(number, number == 75 ? Refusal::Permission : Refusal::Unknown);
}

} // namespace dos
