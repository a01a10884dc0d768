#ifndef DOS_HOST_FILES_H
#define DOS_HOST_FILES_H

#include "dos/dos_name.h"
#include "dos/file_services.h"

#include <memory>
#include <string>

namespace dos {

class HostDrive;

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
    // On Windows each is one system call either way.
    enum class Transfer { Gathered, Unbuffered };

    // drive_root: host directory of the drive's root; cwd: host directory
    // that relative names are resolved against (on Windows, both in UTF-8).
    // An empty one cannot be found: names that start there fail as a missing
    // directory (76).
    HostFiles(std::string drive_root, std::string cwd, Transfer transfer = Transfer::Gathered);
    // The drive root given (a relative one is taken from the host working
    // directory), the host working directory; ZEBSTRIP_UNBUFFERED=1 chooses
    // unbuffered transfer (on Windows, ZEBSTRIP_FLUSH=1 flushes each written
    // file at its close).
    static HostFiles on_drive(std::string drive_root);
    // Writes what is still gathered and closes what is still open.
    ~HostFiles() override;
    HostFiles(const HostFiles&) = delete;
    HostFiles& operator=(const HostFiles&) = delete;

    int open_read(const std::string& name) override;
    int open_write(const std::string& name) override;
    std::size_t read(int handle, char* buffer, std::size_t size) override;
    void write(int handle, const char* buffer, std::size_t size) override;
    char* chunk_room(int handle) override;
    void close(int handle) override;
    void remove(const std::string& name) override;
    void remove_written(const std::string& name) override;
    void rename(const std::string& from, const std::string& to) override;
    std::vector<std::string> move_other_spellings(const std::string& name,
                                                  const std::vector<std::string>& to) override;
    // One syncfs on each file system this run wrote to since the last
    // write-out. On Windows: the first failed flush of a file written since
    // then, where files are flushed at their close (ZEBSTRIP_FLUSH=1).
    void write_out() override;
    // From the status the open took of the file.
    std::size_t length(int handle) override;
    // Kept as the extended attribute user.<name> of the file, under the name
    // keep_notes_as() gave; on Windows as its stream <name>, where the volume
    // keeps them. Without a name no note is kept.
    void note_on_file(int handle, const std::string& note) override;
    std::string note_of_file(const std::string& name) override;
    void keep_notes_as(const std::string& name);

    // The host path a DOS name resolves to (for tests and messages).
    std::string host_path(const std::string& name, NameUse use = NameUse::Open);

  private:
    std::unique_ptr<HostDrive> drive_;
};

} // namespace dos

#endif
