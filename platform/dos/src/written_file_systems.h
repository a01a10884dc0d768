#ifndef DOS_WRITTEN_FILE_SYSTEMS_H
#define DOS_WRITTEN_FILE_SYSTEMS_H

#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dos {

// The file systems a run wrote to. Each gets a descriptor before the first
// change on it (the drive root's when the change is on the drive's file
// system), so that writing it out reports also what failed in data the
// system took earlier. Writing out is one syncfs each: only the file systems
// written to, never the whole machine.
class WrittenFileSystems {
  public:
    explicit WrittenFileSystems(std::string drive_root) : root_(std::move(drive_root)) {}
    ~WrittenFileSystems();
    WrittenFileSystems(const WrittenFileSystems&) = delete;
    WrittenFileSystems& operator=(const WrittenFileSystems&) = delete;

    // Before a file in this host directory is created, written or removed.
    void note(const std::string& dir);
    // Writes out every file system noted since the last write-out; throws
    // the failure of the first that fails.
    void write_out();
    // Counts the write-outs: a directory noted in the current period needs
    // no note again before the next write-out.
    unsigned period() const { return period_; }

  private:
    struct Noted {
        dev_t dev = 0;
        int fd = -1;
        int open_error = 0; // when no descriptor could be had
    };
    bool noted(dev_t dev) const;

    std::string root_;
    std::unordered_map<std::string, dev_t> dir_devices_;
    std::vector<Noted> noted_;
    unsigned period_ = 1;
};

} // namespace dos

#endif
