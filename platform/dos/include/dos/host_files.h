#ifndef DOS_HOST_FILES_H
#define DOS_HOST_FILES_H

#include "dos/dos_name.h"
#include "dos/file_services.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unordered_map>

namespace dos {

// The file services on a host directory that stands for drive C:.
// Names are looked up without regard to case; an existing entry keeps its
// host spelling, also when it is deleted and created anew in this run, and
// then its permission bits and, where the host lets us, its owner and group.
// Directories on a path may be symbolic links; the last part of a name never
// is followed (opening a link is refused, 75; deleting removes the link).
// Only regular files are opened: a device, FIFO or socket is a device (68).
class HostFiles : public FileServices {
  public:
    // drive_root: host directory of the drive's root; cwd: host directory
    // that relative names are resolved against. An empty one cannot be found:
    // names that start there fail as a missing directory (76).
    HostFiles(std::string drive_root, std::string cwd);
    // The drive root from ZEBSTRIP_DRIVE (default "/"), the host working directory.
    static HostFiles from_environment();

    int open_read(const std::string& name) override;
    int open_write(const std::string& name) override;
    std::size_t read(int handle, char* buffer, std::size_t size) override;
    void write(int handle, const char* buffer, std::size_t size) override;
    void close(int handle) override;
    void remove(const std::string& name) override;
    void rename(const std::string& from, const std::string& to) override;
    void write_out() override;

    // The host path a DOS name resolves to (for tests and messages).
    std::string host_path(const std::string& name, NameUse use = NameUse::Open);

  private:
    struct Open {
        int fd = -1;
        bool identity_known = false;
        dev_t dev = 0;
        ino_t ino = 0;
    };
    // A file this run deleted or renamed away, for the file created anew in its place.
    struct Gone {
        std::string host_name;
        bool removed = false; // deleted, and st is its status then
        struct stat st {};
    };
    struct Place {
        std::string dir;     // host directory
        std::string spelled; // file name as the program spelled it
    };
    using Attempt = std::function<bool(const std::string& host_name)>;

    Place resolve(const std::string& name, NameUse use);
    std::string lookup_dir(const std::string& parent, const std::string& part);
    std::unordered_map<std::string, std::string>& listing(const std::string& dir);
    bool with_existing(const Place& place, const Attempt& attempt, std::string* found);
    bool lstat_existing(const Place& place, struct stat* st, std::string* found);
    void check_may_replace(const struct stat& st);
    bool known_absent(const Place& place) const;
    void forget(const std::string& dir, const std::string& host_name, const struct stat* removed);
    void learn(const std::string& dir, const std::string& host_name);
    const Gone* gone(const Place& place) const;
    std::string new_spelling(const Place& place) const;
    std::size_t dos_cwd_length() const;

    std::string root_;
    std::string cwd_;
    std::map<int, Open> open_;
    int next_handle_ = 1;
    // Directory parts found: parent + '\n' + upper-cased part -> host directory.
    std::unordered_map<std::string, std::string> dirs_;
    // Directories scanned once: host directory -> (upper-cased name -> host name).
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> listings_;
    // Files this run deleted: dir + '\n' + upper-cased name -> what they were.
    std::unordered_map<std::string, Gone> deleted_;
    std::set<std::string> written_files_;
    std::set<std::string> written_dirs_;
};

} // namespace dos

#endif
