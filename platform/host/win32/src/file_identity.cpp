#include "host/win32/file_identity.h"

namespace host {

bool facts_of(HANDLE handle, FileFacts* facts) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return false;
    facts->identity =
        FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    facts->attributes = info.dwFileAttributes;
    facts->links = info.nNumberOfLinks;
    facts->disk_file = GetFileType(handle) == FILE_TYPE_DISK;
    return true;
}

} // namespace host
