// From a DOS file name to the host path of the file, as OpenFile needs it.
#ifndef WIN16_KERNEL_DOS_NAME_H
#define WIN16_KERNEL_DOS_NAME_H

#include <string>

namespace host {
class Directory;
}

namespace win16::kernel {

struct HostName {
    std::string path;  // host path to open; existing parts keep their host spelling
    int dos_error = 0; // 0, or the DOS error code when the name leads nowhere
};

// Backslashes and slashes separate; a bare name is looked up in the working
// directory.  Every part is matched without regard to case; an existing entry
// keeps its host spelling and a missing last part is used as spelled.
HostName ResolveDosName(const char* name);

// The same name as the files are reached: the directory it is in, held by
// the host layer from the first time it was found (the working directory
// from the start, see HoldWorkingDirectory), and the host spelling of its
// last part. key names the entry for the run: the same key, the same name.
struct PlacedName {
    const host::Directory* dir = nullptr;
    std::string leaf;
    std::string key;
    int dos_error = 0;
};
PlacedName PlaceDosName(const char* name);

// Holds the working directory now, so that bare names lead there for the
// rest of the run, however it is renamed or moved meanwhile.
void HoldWorkingDirectory();

} // namespace win16::kernel

#endif
