#ifndef HOST_WIN32_FAULT_NAMES_H
#define HOST_WIN32_FAULT_NAMES_H

namespace host {

// On Win32 a program's ending for a fault (program_faults.h) is given the
// exception's code, as an int, or the C runtime's SIGABRT. Its name, as a
// line says it: "EXCEPTION_ACCESS_VIOLATION", "SIGABRT", or "exception
// 0xE0000001" for a code of no documented name. Built in the caller's room,
// so that the ending may ask; false when sig is no fault.
struct FaultName {
    char text[40];
};
bool name_program_fault(int sig, FaultName& name) noexcept;

} // namespace host

#endif
