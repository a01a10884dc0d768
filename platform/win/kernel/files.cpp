// File access: OpenFile, _lread, _lwrite and _lclose on host files.  A file
// handle is the host's descriptor; only descriptors that OpenFile gave out
// are accepted.
//
// Beyond what DOS does, the layer keeps a host's odd files from hurting the
// program's data:
// - only regular files are opened, and nothing waits for a reader or writer;
// - OF_CREATE never follows a symbolic link, and no file is opened for writing
//   that the program opened before under another name (a link, a second
//   spelling of one file): what was read through one name is never emptied
//   through the other;
// - a created file gets the permission bits of the files the program opened
//   before it, so a copy is no easier to read than its source;
// - a write either stores all its bytes or takes back what it added, so that
//   a full disk never leaves part of a write at the end of a file;
// - a signal that ends the program while a file is being written (from the
//   OpenFile that creates it, or the first _lwrite, to the _lclose) waits for
//   that _lclose, so that no file is left with part of what was written.
//
// Reads go through 64 KiB read ahead for each handle; what the program sees
// is the same as with a host read for every call.
#include "kernel/dos_name.h"
#include "kernel/ending_signals.h"
#include "kernel/kernel_faults.h"
#include "kernel/run_report.h"
#include <windows.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// DOS error codes as OpenFile reports them in nErrCode.
constexpr WORD kInvalidFunction = 1;
constexpr WORD kFileNotFound = 2;
constexpr WORD kPathNotFound = 3;
constexpr WORD kTooManyOpenFiles = 4;
constexpr WORD kAccessDenied = 5;
constexpr WORD kInvalidAccess = 12;
constexpr WORD kGeneralFailure = 31;

// Read, write and execute for owner, group and others; never set-id bits.
constexpr mode_t kPermissionBits = 0777;

// A file the program has opened: its host identity and the name it used.
struct KnownFile {
    dev_t device;
    ino_t inode;
    mode_t permissions;
    std::string name; // the absolute host path it was opened by
};

// Bytes read from the host ahead of the program, so that a file read one
// record a call costs one host read per 64 KiB.  They are the file's next
// bytes: the host's position stands after them until a write or the close.
constexpr std::size_t kReadAhead = 64 * 1024;

struct OpenHandle {
    std::unique_ptr<char[]> ahead; // allocated at the first read
    std::size_t next = 0;          // the first byte not yet given to the program
    std::size_t end = 0;           // the end of what was read ahead
    bool writing = false;          // created or written to: closing ends a file write
};

// The program runs on one thread; so does this layer.
struct FileTable {
    std::map<int, OpenHandle> handles;
    std::vector<KnownFile> known;
};

FileTable& Files() {
    static FileTable files;
    return files;
}

OpenHandle* Find(int handle) {
    auto found = Files().handles.find(handle);
    return found == Files().handles.end() ? nullptr : &found->second;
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
    case ELOOP:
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

std::string AbsoluteName(const std::string& path) {
    std::error_code error;
    const std::string full = std::filesystem::absolute(path, error).string();
    return error ? path : full;
}

// Forgets the files whose names no longer lead to them (deleted, replaced),
// so that a host that reuses an inode never makes a new file look known, and
// takes the permission bits of the others as they are now.
void ForgetVanishedFiles() {
    std::vector<KnownFile>& known = Files().known;
    std::erase_if(known, [](KnownFile& file) {
        struct stat now {};
        if (stat(file.name.c_str(), &now) != 0 || now.st_dev != file.device ||
            now.st_ino != file.inode)
            return true;
        file.permissions = now.st_mode & kPermissionBits;
        return false;
    });
}

// Whether the file is one the program opened before by another name.
bool KnownByAnotherName(const struct stat& info, const std::string& name) {
    for (const KnownFile& file : Files().known)
        if (file.device == info.st_dev && file.inode == info.st_ino && file.name != name)
            return true;
    return false;
}

void Remember(const struct stat& info, const std::string& name) {
    for (const KnownFile& file : Files().known)
        if (file.device == info.st_dev && file.inode == info.st_ino && file.name == name)
            return;
    Files().known.push_back({info.st_dev, info.st_ino, info.st_mode & kPermissionBits, name});
}

// Permission bits for a new file: those that every file opened so far has,
// and always the owner's reading and writing.  With none opened, the host's
// default (0666 less the umask) is left to open().
bool InheritedPermissions(mode_t* bits) {
    const std::vector<KnownFile>& known = Files().known;
    if (known.empty())
        return false;
    mode_t common = kPermissionBits;
    for (const KnownFile& file : known)
        common &= file.permissions;
    *bits = common | S_IRUSR | S_IWUSR;
    return true;
}

int OpenRetrying(const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Checks that the open descriptor is a regular file the program may write
// (when it writes), then empties it for OF_CREATE and makes it blocking.
WORD Prepare(int fd, const std::string& name, bool writes, bool empties) {
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return DosErrorOf(errno);
    if (!S_ISREG(info.st_mode))
        return kAccessDenied;
    if (writes && KnownByAnotherName(info, name))
        return kAccessDenied;
    if (empties && ftruncate(fd, 0) != 0)
        return DosErrorOf(errno);
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
        return DosErrorOf(errno);
    Remember(info, name);
    return 0;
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
    win16::kernel::NoteFileUse(lpFileName);
    if (writes)
        ForgetVanishedFiles();

    const win16::kernel::HostName host = win16::kernel::ResolveDosName(lpFileName);
    if (host.dos_error != 0)
        return Fail(lpReOpenBuff, static_cast<WORD>(host.dos_error));
    const std::string name = AbsoluteName(host.path);
    if (lpReOpenBuff != nullptr)
        std::strncpy(reinterpret_cast<char*>(lpReOpenBuff->szPathName), name.c_str(),
                     sizeof(lpReOpenBuff->szPathName) - 1);

    // A file to be created is looked at as the name itself, so that a link
    // under that name counts as something other than a regular file.
    struct stat info {};
    const bool exists =
        (create ? lstat(host.path.c_str(), &info) : stat(host.path.c_str(), &info)) == 0;
    if (exists) {
        // Nothing but a regular file is opened: a FIFO or a device could make
        // the open or the first read wait for ever.
        if (!S_ISREG(info.st_mode))
            return Fail(lpReOpenBuff, kAccessDenied);
        // The owner-write bit is the file's read-only attribute; it holds for
        // every user, root included, so the bit is checked here and not left
        // to the host's permission check.
        if (writes && (info.st_mode & S_IWUSR) == 0)
            return Fail(lpReOpenBuff, kAccessDenied);
    } else if (!create || errno != ENOENT) {
        return Fail(lpReOpenBuff, DosErrorOf(errno));
    }

    int flags = O_CLOEXEC | O_NONBLOCK;
    if (access == OF_WRITE)
        flags |= O_WRONLY;
    else if (access == OF_READWRITE || create)
        flags |= O_RDWR;
    else
        flags |= O_RDONLY;
    mode_t bits = 0666;
    const bool inherits = !exists && InheritedPermissions(&bits);
    if (create)
        flags |= O_NOFOLLOW | (exists ? 0 : O_CREAT | O_EXCL);
    // From the moment a file is created or emptied it holds less than it
    // will: the write lasts until the _lclose.
    if (create)
        win16::kernel::BeginFileWrite();
    const int fd = OpenRetrying(host.path.c_str(), flags, bits);
    if (fd < 0) {
        const WORD error = DosErrorOf(errno);
        if (create)
            win16::kernel::EndFileWrite();
        return Fail(lpReOpenBuff, error);
    }
    // open() took the umask off; the new file gets exactly the inherited bits.
    if (inherits)
        (void)fchmod(fd, bits);
    const WORD refused = Prepare(fd, name, writes, create && exists);
    if (refused != 0 || (wStyle & OF_EXIST)) {
        close(fd);
        if (create)
            win16::kernel::EndFileWrite();
        return refused != 0 ? Fail(lpReOpenBuff, refused) : fd;
    }
    OpenHandle opened;
    opened.writing = create;
    Files().handles.emplace(fd, std::move(opened));
    if (writes)
        win16::kernel::NoteFileOpened(lpFileName, fd, create);
    return fd;
}

int FAR PASCAL _lread(int hFile, LPSTR lpBuffer, WORD wBytes) {
    OpenHandle* file = Find(hFile);
    if (file == nullptr || win16::kernel::LreadMustFail())
        return -1;
    std::size_t done = 0;
    while (done < wBytes) {
        if (file->next == file->end) {
            if (!file->ahead)
                file->ahead.reset(new char[kReadAhead]);
            // One host read a refill, as many as the host needs: a short read
            // is no end, and a failure is that of the call that asked for it.
            const ssize_t n = read(hFile, file->ahead.get(), kReadAhead);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            file->next = 0;
            file->end = static_cast<std::size_t>(n);
        }
        const std::size_t taken = std::min<std::size_t>(wBytes - done, file->end - file->next);
        std::memcpy(lpBuffer + done, file->ahead.get() + file->next, taken);
        file->next += taken;
        done += taken;
    }
    return static_cast<int>(done);
}

int FAR PASCAL _lwrite(int hFile, LPCSTR lpBuffer, WORD wBytes) {
    OpenHandle* file = Find(hFile);
    if (file == nullptr)
        return -1;
    if (!file->writing) {
        win16::kernel::BeginFileWrite();
        file->writing = true;
    }
    win16::kernel::PauseBeforeLwrite();
    if (win16::kernel::LwriteMustFail())
        return -1;
    // The write goes where the program has read to: the bytes read ahead
    // and not yet taken are given back to the host.
    if (file->next != file->end) {
        if (lseek(hFile, -static_cast<off_t>(file->end - file->next), SEEK_CUR) < 0)
            return -1;
        file->next = file->end = 0;
    }
    const off_t start = lseek(hFile, 0, SEEK_CUR);
    struct stat before {};
    if (start < 0 || fstat(hFile, &before) != 0)
        return -1;
    // As in DOS, writing no bytes cuts the file at the current position.
    if (wBytes == 0)
        return ftruncate(hFile, start) != 0 ? -1 : 0;

    const std::size_t room = win16::kernel::LwriteRoom(wBytes);
    std::size_t done = 0;
    bool failed = false;
    while (done < room) {
        const ssize_t n = write(hFile, lpBuffer + done, room - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = errno != ENOSPC && errno != EDQUOT;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (done == wBytes) {
        win16::kernel::NoteBytesStored(hFile, static_cast<long>(done));
        return static_cast<int>(done);
    }

    // Take back what the write added past the old end of the file; bytes it
    // overwrote inside the file cannot be taken back, and the program never
    // writes there.  A full disk then reports 0 bytes stored, as DOS reports
    // a short count; any other failure is an error.
    const off_t old_end = std::max<off_t>(start, before.st_size);
    if (start + static_cast<off_t>(done) > old_end && ftruncate(hFile, old_end) != 0)
        return -1;
    if (lseek(hFile, start, SEEK_SET) < 0)
        return -1;
    return failed ? -1 : 0;
}

int FAR PASCAL _lclose(int hFile) {
    OpenHandle* file = Find(hFile);
    if (file == nullptr)
        return -1;
    const bool writing = file->writing;
    Files().handles.erase(hFile);
    const int result = close(hFile) == 0 ? 0 : -1;
    // The file is whole now: a signal held meanwhile ends the program here.
    if (writing)
        win16::kernel::EndFileWrite();
    return result;
}
