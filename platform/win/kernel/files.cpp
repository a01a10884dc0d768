// File access: OpenFile, _lread, _lwrite and _lclose on host files.  A file
// handle is the host's descriptor; only descriptors that OpenFile gave out
// are accepted.
#include "kernel/dos_name.h"
#include "kernel/kernel_faults.h"
#include <windows.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

namespace {

// DOS error codes as OpenFile reports them in nErrCode.
constexpr WORD kInvalidFunction = 1;
constexpr WORD kFileNotFound = 2;
constexpr WORD kPathNotFound = 3;
constexpr WORD kTooManyOpenFiles = 4;
constexpr WORD kAccessDenied = 5;
constexpr WORD kInvalidAccess = 12;
constexpr WORD kGeneralFailure = 31;

struct OpenFiles {
    std::mutex lock;
    std::set<int> handles;
};

OpenFiles& Files() {
    static OpenFiles files;
    return files;
}

bool IsOpen(int handle) {
    OpenFiles& files = Files();
    std::lock_guard<std::mutex> guard(files.lock);
    return files.handles.count(handle) != 0;
}

WORD DosErrorOf(int host_error) {
    switch (host_error) {
    case ENOENT:
        return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return kPathNotFound;
    case EMFILE:
    case ENFILE:
        return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return kAccessDenied;
    default:
        return kGeneralFailure;
    }
}

int Fail(LPOFSTRUCT ofs, WORD dos_error) {
    if (ofs != nullptr)
        ofs->nErrCode = dos_error;
    return HFILE_ERROR;
}

} // namespace

int FAR PASCAL OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, WORD wStyle) {
    if (lpReOpenBuff != nullptr) {
        std::memset(lpReOpenBuff, 0, sizeof(OFSTRUCT));
        lpReOpenBuff->cBytes = sizeof(OFSTRUCT);
        lpReOpenBuff->fFixedDisk = 1;
    }
    // Parsing, deleting, verifying and reopening are not offered.
    if (wStyle & (OF_PARSE | OF_DELETE | OF_VERIFY | OF_REOPEN))
        return Fail(lpReOpenBuff, kInvalidFunction);
    const WORD access = wStyle & 0x0003;
    if (access == 0x0003)
        return Fail(lpReOpenBuff, kInvalidAccess);
    const bool create = (wStyle & OF_CREATE) != 0;
    const bool writes = access != OF_READ || create;

    const win16::kernel::HostName name = win16::kernel::ResolveDosName(lpFileName);
    if (name.dos_error != 0)
        return Fail(lpReOpenBuff, static_cast<WORD>(name.dos_error));
    if (lpReOpenBuff != nullptr) {
        const std::size_t room = sizeof(lpReOpenBuff->szPathName) - 1;
        std::error_code error;
        const std::string full = std::filesystem::absolute(name.path, error).string();
        std::strncpy(reinterpret_cast<char*>(lpReOpenBuff->szPathName),
                     error ? name.path.c_str() : full.c_str(), room);
    }

    struct stat info {};
    if (stat(name.path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return Fail(lpReOpenBuff, kAccessDenied);
        // The owner-write bit is the file's read-only attribute; it holds for
        // every user, root included, so the bit is checked here and not left
        // to the host's permission check.
        if (writes && (info.st_mode & S_IWUSR) == 0)
            return Fail(lpReOpenBuff, kAccessDenied);
    } else if (!create) {
        return Fail(lpReOpenBuff, DosErrorOf(errno));
    }

    int flags = O_CLOEXEC;
    if (access == OF_WRITE)
        flags |= O_WRONLY;
    else if (access == OF_READWRITE || create)
        flags |= O_RDWR;
    else
        flags |= O_RDONLY;
    if (create)
        flags |= O_CREAT | O_TRUNC;
    int fd;
    do {
        fd = open(name.path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Fail(lpReOpenBuff, DosErrorOf(errno));

    if (wStyle & OF_EXIST) {
        close(fd);
        return fd;
    }
    OpenFiles& files = Files();
    std::lock_guard<std::mutex> guard(files.lock);
    files.handles.insert(fd);
    return fd;
}

int FAR PASCAL _lread(int hFile, LPSTR lpBuffer, WORD wBytes) {
    if (!IsOpen(hFile) || win16::kernel::LreadMustFail())
        return -1;
    std::size_t done = 0;
    while (done < wBytes) {
        const ssize_t n = read(hFile, lpBuffer + done, wBytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<int>(done);
}

int FAR PASCAL _lwrite(int hFile, LPCSTR lpBuffer, WORD wBytes) {
    if (!IsOpen(hFile) || win16::kernel::LwriteMustFail())
        return -1;
    // As in DOS, writing no bytes cuts the file at the current position.
    if (wBytes == 0) {
        const off_t here = lseek(hFile, 0, SEEK_CUR);
        return (here < 0 || ftruncate(hFile, here) != 0) ? -1 : 0;
    }
    const std::size_t room = win16::kernel::LwriteRoom(wBytes);
    std::size_t done = 0;
    while (done < room) {
        const ssize_t n = write(hFile, lpBuffer + done, room - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // A full disk takes what fits and reports the short count.
            if (errno == ENOSPC || errno == EDQUOT)
                break;
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<int>(done);
}

int FAR PASCAL _lclose(int hFile) {
    {
        OpenFiles& files = Files();
        std::lock_guard<std::mutex> guard(files.lock);
        if (files.handles.erase(hFile) == 0)
            return -1;
    }
    return close(hFile) == 0 ? 0 : -1;
}
