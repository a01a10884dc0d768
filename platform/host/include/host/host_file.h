#ifndef HOST_HOST_FILE_H
#define HOST_HOST_FILE_H

#include "host/host_error.h"
#include "host/name_lookup.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// Names and paths are the host's bytes: on POSIX hosts as the file system
// holds them, on Windows UTF-8 (its names are UTF-16). On Windows number()
// is the value of the system's handle, and a file's permission bits are
// 0444 with the read-only attribute, 0666 without.

// Which file a name led to: its volume and its number there. Two names of
// one file (a hard link, another spelling) have the same identity.
struct FileId {
    std::uint64_t volume = 0;
    std::uint64_t number = 0;
    bool operator==(const FileId&) const = default;
};

// What the host says of a file, taken from an open file where there is one.
struct FileFacts {
    FileId id;
    bool regular = false;
    bool directory = false;
    bool link = false;        // a symbolic link (only where no link is followed)
    unsigned permissions = 0; // the nine bits, owner to others
    bool ours = false;        // owned by the account the program runs as
    std::uint64_t owner = 0;  // the account and group owning it, as the host numbers them
    std::uint64_t group = 0;
    std::uint64_t links = 0; // names the file has
    std::int64_t size = 0;
};

// A directory held from the moment it was found: the names found in it
// later are its names even after it was renamed or moved, and however long
// its path has become.
class Directory {
  public:
    Directory() = default;
    // The working directory of the program, held now.
    static Directory working();
    // A directory by a path (from the working directory when relative).
    static Directory at_path(const std::string& path);
    ~Directory();
    Directory(Directory&& other) noexcept;
    Directory& operator=(Directory&& other) noexcept;
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    bool is_open() const { return fd_ >= 0; }
    HostError error() const { return error_; }
    // The number the stand-in may name it by in its own host calls.
    int number() const { return fd_; }

    // A directory below this one, by its host name ("..", a link to a
    // directory and a directory of another volume included).
    Directory below(const std::string& name) const;

    // The host spelling of a name in this directory by the one rule of
    // name_lookup.h; not found when no entry matches.
    SpellingChoice spelling_of(std::string_view wanted) const;

    // What the entry itself is (a link is not followed, unless asked). False
    // with the error when there is no such entry or it cannot be looked at.
    bool facts_of(const std::string& name, FileFacts& facts, HostError& error,
                  bool follow_link = false) const;

    // Removes the entry (a link itself, never what it points to). With
    // expected, only while the entry is still that file: another put in its
    // place since it was looked at is left alone, and the answer is Changed.
    // (Windows looks and removes through one handle; a POSIX host looks by
    // name and then removes by name.)
    HostError remove(const std::string& name, const FileId* expected = nullptr) const;

    // Gives the entry (a link itself, never what it points to) the name
    // new_name in the directory to, never taking the place of another entry
    // there: Exists when new_name is taken. expected as for remove.
    HostError rename_to(const std::string& name, const Directory& to, const std::string& new_name,
                        const FileId* expected = nullptr) const;

  private:
    friend class File;
    explicit Directory(int fd, HostError error) : fd_(fd), error_(error) {}
    int fd_ = -1;
    HostError error_ = HostError::NotFound;
#ifdef _WIN32
    // Windows opens by path: the folder's full path, the path the system
    // gives the handle held, and the identity the path must still lead to.
    std::wstring path_;
    std::wstring final_path_;
    FileId id_;
#endif
};

enum class Access { Read, Write, ReadWrite };

// A file opened safely: the last part of its name is never followed, the
// open never waits (a FIFO, a device) and never takes a controlling terminal,
// and what was opened is looked at through the open file itself: anything but
// a regular file is closed again at once (a directory or a link as refused
// access, anything else as no device).
class File {
  public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // An existing entry of the directory. follow_link lets a symbolic link
    // at the last part lead to its file, for a file only read from.
    // learned, where given, receives what the open's own look at the file
    // found (no further host call): on success the file's facts; on a
    // refusal, link or directory set when that is what the name led to.
    static File open_existing(const Directory& dir, const std::string& name, Access access,
                              HostError& error, bool follow_link = false,
                              FileFacts* learned = nullptr);
    // A new file; fails with Exists when the name is taken, whatever it is.
    // It is looked at (one host call) only when learned is given.
    static File create_new(const Directory& dir, const std::string& name, Access access,
                           unsigned permissions, HostError& error, FileFacts* learned = nullptr);

    bool is_open() const { return fd_ >= 0; }
    // The number the stand-in may hand out for it (unique while it is open).
    int number() const { return fd_; }
    // As the file stands now.
    bool facts(FileFacts& facts, HostError& error) const;

    // -1 on failure, with last_host_error() saying why.
    long read(void* buffer, std::size_t size);
    long write(const void* buffer, std::size_t size);
    // The position from the start, or -1.
    std::int64_t position() const;
    bool move_to(std::int64_t position);
    bool move_by(std::int64_t offset);
    bool cut_at(std::int64_t size);
    bool set_permissions(unsigned permissions);
    // Another hold on the same open file, kept when this one is closed:
    // while it is held, no other file can take the identity.
    File pin() const;
    // 0, or the error of the close; the file is closed either way.
    HostError close();

  private:
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace host

#endif
