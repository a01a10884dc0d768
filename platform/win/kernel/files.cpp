// File access: OpenFile, _lread, _lwrite and _lclose on host files.  A file
// handle is the host's descriptor; only descriptors that OpenFile gave out
// are accepted.
//
// Beyond what DOS does, the layer keeps a host's odd files from hurting the
// program's data:
// - files are opened through the host layer: the last part of a name is never
//   followed, only regular files are opened, and nothing waits for a reader
//   or writer; names are found in directories held from the first time each
//   was found, so a directory renamed or moved meanwhile, or a path longer
//   than the host's limit, changes nothing about which file is opened;
// - no file is opened for writing that the program opened before under
//   another name (a link, a second spelling of one file), by identity: what
//   was read through one name is never emptied through the other;
// - a file to be emptied that has other names (hard links) or another owner
//   is not written through: a new file of ours takes its name;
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
#include "host/host_error.h"
#include "host/host_file.h"
#include "kernel/dos_name.h"
#include "kernel/ending_signals.h"
#include "kernel/kernel_faults.h"
#include "kernel/run_report.h"
#include <windows.h>

#include <sys/stat.h>

#include <algorithm>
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

// A file the program has opened: its identity, held for the run so that no
// other file can take it, and the name it was opened by.
struct KnownFile {
    host::FileId id;
    host::File pinned;
    std::string key;
};

// Bytes read from the host ahead of the program, so that a file read one
// record a call costs one host read per 64 KiB.  They are the file's next
// bytes: the host's position stands after them until a write or the close.
constexpr std::size_t kReadAhead = 64 * 1024;

struct OpenHandle {
    host::File file;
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

// The host layer's kinds of error as DOS reports them.
WORD DosErrorOf(host::HostError error) {
    using host::HostError;
    switch (error) {
    case HostError::NotFound:
        return kFileNotFound;
    case HostError::NotDirectory:
    case HostError::NameTooLong:
        return kPathNotFound;
    case HostError::TooManyOpen:
        return kTooManyOpenFiles;
    case HostError::AccessDenied:
    case HostError::ReadOnlyVolume:
    case HostError::Busy:
    case HostError::NoDevice:
    case HostError::Exists:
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

// Whether the file is one the program opened before by another name.
bool KnownByAnotherName(const host::FileId& id, const std::string& key) {
    for (const KnownFile& file : Files().known)
        if (file.id == id && file.key != key)
            return true;
    return false;
}

void Remember(const host::File& file, const host::FileId& id, const std::string& key) {
    for (const KnownFile& known : Files().known)
        if (known.id == id && known.key == key)
            return;
    Files().known.push_back({id, file.pin(), key});
}

// Permission bits for a new file: those that every file opened so far has
// now, and always the owner's reading and writing.  With none opened, the
// host's default: 0666 less the umask.
unsigned NewFilePermissions() {
    unsigned common = 0777;
    bool any = false;
    for (const KnownFile& file : Files().known) {
        host::FileFacts facts;
        host::HostError error;
        if (file.pinned.facts(facts, error)) {
            common &= facts.permissions;
            any = true;
        }
    }
    if (any)
        return common | S_IRUSR | S_IWUSR;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~static_cast<unsigned>(mask);
}

host::Access AccessOf(WORD access, bool create) {
    if (create || access == OF_READWRITE)
        return host::Access::ReadWrite;
    return access == OF_WRITE ? host::Access::Write : host::Access::Read;
}

// Opens the file OF_CREATE names, empty: an existing one that is ours alone
// is emptied in place (it keeps its bits); one with other names or another
// owner gives its name to a new file, so that nothing written reaches
// another name or another account; a missing one is created.
host::File CreateEmpty(const win16::kernel::PlacedName& placed, bool exists,
                       const host::FileFacts& found, WORD* refused) {
    host::HostError error = host::HostError::None;
    if (exists && found.ours && found.links == 1) {
        host::File file =
            host::File::open_existing(*placed.dir, placed.leaf, host::Access::ReadWrite, error);
        host::FileFacts facts;
        if (file.is_open() && file.facts(facts, error) && facts.id == found.id) {
            if (file.cut_at(0))
                return file;
            error = host::last_host_error();
        } else if (file.is_open()) {
            error = host::HostError::Busy; // another file took the name meanwhile
        }
        *refused = DosErrorOf(error);
        return host::File();
    }
    if (exists) {
        error = placed.dir->remove(placed.leaf);
        if (error != host::HostError::None) {
            *refused = DosErrorOf(error);
            return host::File();
        }
    }
    host::File file = host::File::create_new(*placed.dir, placed.leaf, host::Access::ReadWrite,
                                             NewFilePermissions(), error);
    if (!file.is_open())
        *refused = DosErrorOf(error);
    return file;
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

    const win16::kernel::PlacedName placed = win16::kernel::PlaceDosName(lpFileName);
    if (placed.dos_error != 0)
        return Fail(lpReOpenBuff, static_cast<WORD>(placed.dos_error));
    if (lpReOpenBuff != nullptr) {
        const win16::kernel::HostName host = win16::kernel::ResolveDosName(lpFileName);
        const std::string name = AbsoluteName(host.path);
        std::strncpy(reinterpret_cast<char*>(lpReOpenBuff->szPathName), name.c_str(),
                     sizeof(lpReOpenBuff->szPathName) - 1);
    }

    // A file to be created is looked at as the name itself, so that a link
    // under that name counts as something other than a regular file; one to
    // be opened may be a link to its file.
    host::FileFacts found;
    host::HostError error = host::HostError::None;
    const bool exists = placed.dir->facts_of(placed.leaf, found, error, !create);
    if (exists) {
        // Nothing but a regular file is opened: a FIFO or a device could make
        // the open or the first read wait for ever, and a link could lead
        // anywhere.
        if (!found.regular)
            return Fail(lpReOpenBuff, kAccessDenied);
        // The owner-write bit is the file's read-only attribute; it holds for
        // every user, root included, so the bit is checked here and not left
        // to the host's permission check.
        if (writes && (found.permissions & S_IWUSR) == 0)
            return Fail(lpReOpenBuff, kAccessDenied);
        // What was read through one name is never written through another.
        if (writes && KnownByAnotherName(found.id, placed.key))
            return Fail(lpReOpenBuff, kAccessDenied);
    } else if (!create || error != host::HostError::NotFound) {
        return Fail(lpReOpenBuff, DosErrorOf(error));
    }

    // From the moment a file is created or emptied it holds less than it
    // will: the write lasts until the _lclose.
    if (create)
        win16::kernel::BeginFileWrite();
    WORD refused = 0;
    host::File file;
    if (create) {
        file = CreateEmpty(placed, exists, found, &refused);
    } else {
        file = host::File::open_existing(*placed.dir, placed.leaf, AccessOf(access, false), error,
                                         true);
        if (!file.is_open())
            refused = DosErrorOf(error);
    }
    host::FileFacts facts;
    if (refused == 0 && !file.facts(facts, error))
        refused = DosErrorOf(error);
    // The file opened is the one looked at, or one that is not known by
    // another name either.
    if (refused == 0 && writes && KnownByAnotherName(facts.id, placed.key))
        refused = kAccessDenied;
    if (refused != 0 || (wStyle & OF_EXIST)) {
        const int number = file.number();
        file.close();
        if (create)
            win16::kernel::EndFileWrite();
        return refused != 0 ? Fail(lpReOpenBuff, refused) : number;
    }
    Remember(file, facts.id, placed.key);
    const int number = file.number();
    OpenHandle opened;
    opened.file = std::move(file);
    opened.writing = create;
    Files().handles.emplace(number, std::move(opened));
    if (writes)
        win16::kernel::NoteFileOpened(lpFileName, number, create);
    return number;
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
            const long n = file->file.read(file->ahead.get(), kReadAhead);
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
    host::File& host_file = file->file;
    // The write goes where the program has read to: the bytes read ahead
    // and not yet taken are given back to the host.
    if (file->next != file->end) {
        if (!host_file.move_by(-static_cast<std::int64_t>(file->end - file->next)))
            return -1;
        file->next = file->end = 0;
    }
    const std::int64_t start = host_file.position();
    host::FileFacts before;
    host::HostError error;
    if (start < 0 || !host_file.facts(before, error))
        return -1;
    // As in DOS, writing no bytes cuts the file at the current position.
    if (wBytes == 0)
        return host_file.cut_at(start) ? 0 : -1;

    const std::size_t room = win16::kernel::LwriteRoom(wBytes);
    std::size_t done = 0;
    bool failed = false;
    while (done < room) {
        const long n = host_file.write(lpBuffer + done, room - done);
        if (n < 0) {
            failed = host::last_host_error() != host::HostError::DiskFull;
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
    // a short count; any other failure (the file-size limit among them) is
    // an error.
    const std::int64_t old_end = std::max<std::int64_t>(start, before.size);
    if (start + static_cast<std::int64_t>(done) > old_end && !host_file.cut_at(old_end))
        return -1;
    if (!host_file.move_to(start))
        return -1;
    return failed ? -1 : 0;
}

int FAR PASCAL _lclose(int hFile) {
    OpenHandle* file = Find(hFile);
    if (file == nullptr)
        return -1;
    const bool writing = file->writing;
    host::File closing = std::move(file->file);
    Files().handles.erase(hFile);
    const int result = closing.close() == host::HostError::None ? 0 : -1;
    // The file is whole now: a signal held meanwhile ends the program here.
    if (writing)
        win16::kernel::EndFileWrite();
    return result;
}
