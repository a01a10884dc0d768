/*
 * Fills a HandleFacts from an open handle, joining the two halves of the file index into 64 bits;
 * if the query fails, facts stays untouched.
 */
#include "host/win32/file_identity.h"

namespace host {

bool facts_of(HANDLE handle, HandleFacts* facts) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return false;
    facts->identity = FileId{info.dwVolumeSerialNumber,
                             (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    facts->attributes = info.dwFileAttributes;
    facts->links = info.nNumberOfLinks;
    facts->disk_file = GetFileType(handle) == FILE_TYPE_DISK;
    return true;
}

} // namespace host
