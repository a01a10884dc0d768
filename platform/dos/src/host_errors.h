#ifndef DOS_HOST_ERRORS_H
#define DOS_HOST_ERRORS_H

namespace dos {

// The one table from host error codes (errno) to failure numbers.
int failure_for_errno(int host_error);

} // namespace dos

#endif
