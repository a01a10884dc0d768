#ifndef DOS_HOST_ERRORS_H
#define DOS_HOST_ERRORS_H

namespace host {
enum class HostError;
}

namespace dos {

// DOS failure numbers for the host layer's kinds of error, and for a host
// error code through the host layer's one table.
int failure_for_host_error(host::HostError error);
int failure_for_errno(int host_error);

} // namespace dos

#endif
