// From a DOS file name to the host path of the file, as OpenFile needs it.
#ifndef WIN16_KERNEL_DOS_NAME_H
#define WIN16_KERNEL_DOS_NAME_H

#include <string>

namespace win16::kernel {

struct HostName {
    std::string path;  // host path to open; existing parts keep their host spelling
    int dos_error = 0; // 0, or the DOS error code when the name leads nowhere
};

// Backslashes and slashes separate; a bare name is looked up in the working
// directory.  Every part is matched without regard to case; an existing entry
// keeps its host spelling and a missing last part is used as spelled.
HostName ResolveDosName(const char* name);

} // namespace win16::kernel

#endif
