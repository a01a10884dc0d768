#ifndef DOS_HOST_FILES_H
#define DOS_HOST_FILES_H

#include "dos/dos_name.h"
#include "dos/file_services.h"
#include "dos/host_handle.h"
#include "dos/written_file_systems.h"

#include <array>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

namespace dos {

// The file services on a host directory that stands for drive C:.
// Names are looked up without regard to case; an existing entry keeps its
// host spelling, also when it is deleted and created anew in this run, and
// then its permission bits and, where the host lets us, its owner and group.
// Directories on a path may be symbolic links; the last part of a name never
// is followed (opening a link is refused, 75; deleting removes the link).
// Only regular files are opened: a device, FIFO or socket is a device (68).
// A file new to the drive is created 0600; an existing file of another
// account that is to be emptied is replaced by a new one of ours.
class HostFiles : public FileServices {
  public:
    // How reads and writes reach the host. Gathered: reads through 64 KiB,
    // full 512-byte chunks written together, every failure still shown at
    // the statement whose buffer it belongs to. Unbuffered: every read and
    // write the program makes is one system call (the reference for tests).
    enum class Transfer { Gathered, Unbuffered };

    // drive_root: host directory of the drive's root; cwd: host directory
    // that relative names are resolved against. An empty one cannot be found:
    // names that start there fail as a missing directory (76).
    HostFiles(std::string drive_root, std::string cwd, Transfer transfer = Transfer::Gathered);
    // The drive root from ZEBSTRIP_DRIVE (default "/"), the host working
    // directory; ZEBSTRIP_UNBUFFERED=1 chooses unbuffered transfer.
    static HostFiles from_environment();
    // Writes what is still gathered and closes what is still open.
    ~HostFiles() override;
    HostFiles(const HostFiles&) = delete;
    HostFiles& operator=(const HostFiles&) = delete;

    int open_read(const std::string& name) override;
    int open_write(const std::string& name) override;
    std::size_t read(int handle, char* buffer, std::size_t size) override;
    void write(int handle, const char* buffer, std::size_t size) override;
    void close(int handle) override;
    void remove(const std::string& name) override;
    void rename(const std::string& from, const std::string& to) override;
    // One syncfs on each file system this run wrote to since the last write-out.
    void write_out() override;
    // Kept as the extended attribute user.zebstrip.message of the file.
    void note_message(int handle, const std::string& message) override;
    std::string noted_message(const std::string& name) override;

    // The host path a DOS name resolves to (for tests and messages).
    std::string host_path(const std::string& name, NameUse use = NameUse::Open);

  private:
    // A file this run deleted or renamed away, for the file created anew in its place.
    struct Gone {
        bool active = false; // no file of the name was created since
        std::string host_name;
        bool removed = false; // deleted, and st is its status then
        struct stat st {};
    };
    struct Place {
        std::string dir;     // host directory
        std::string spelled; // file name as the program spelled it
        std::string upper;   // the same in upper case
    };
    // A name resolved earlier in this run, for the next operation on it.
    struct Resolved {
        bool valid = false;
        std::string name;
        Place place;
    };

    const Place& resolve(const std::string& name, NameUse use);
    Place resolve_anew(const std::string& name, NameUse use);
    const std::string& lookup_dir(const std::string& parent, const std::string& part);
    std::unordered_map<std::string, std::string>& listing(const std::string& dir);
    template <typename Attempt>
    bool with_existing(const Place& place, Attempt&& attempt, std::string* found);
    bool lstat_existing(const Place& place, struct stat* st, std::string* found);
    void check_may_replace(const struct stat& st);
    bool known_absent(const Place& place) const;
    void forget(const std::string& dir, const std::string& host_name, const struct stat* removed);
    void learn(const std::string& dir, const std::string& host_name);
    const Gone* gone(const Place& place) const;
    std::string new_spelling(const Place& place) const;
    std::size_t dos_cwd_length() const;
    const std::string& key_of(const std::string& dir, const std::string& upper_name) const;
    const char* path_of(const std::string& dir, const std::string& name);

    HostHandle& slot_of(int handle);
    int start_handle(int fd);
    void before_operation(const HostHandle* self = nullptr);
    void settle_owed();
    void write_gathered_except(const HostHandle* self);

    std::string root_;
    std::string cwd_;
    bool gather_ = true;
    std::vector<HostHandle> slots_;
    bool owing_ = false; // a let-go handle still owes its chunk
    int next_handle_ = 1;
    std::array<Resolved, 4> resolved_;
    std::size_t next_resolved_ = 0;
    // Directory parts found: parent + '\n' + upper-cased part -> host directory.
    std::unordered_map<std::string, std::string> dirs_;
    // Directories scanned once: host directory -> (upper-cased name -> host name).
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> listings_;
    // Files this run deleted: dir + '\n' + upper-cased name -> what they were.
    std::unordered_map<std::string, Gone> deleted_;
    WrittenFileSystems written_;
    mutable std::string key_;
    std::string path_;
};

} // namespace dos

#endif
