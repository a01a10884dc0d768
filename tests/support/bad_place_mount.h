// A host directory seen through the bad_place_fs program: one 512-byte block
// of one file cannot be read, as on a disk with a bad block.
#ifndef TESTS_SUPPORT_BAD_PLACE_MOUNT_H
#define TESTS_SUPPORT_BAD_PLACE_MOUNT_H

#include "support/temp_dir.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace support {

struct BadPlace {
    std::string file;  // path below the root, as the host spells it; may not exist yet
    off_t offset = 0;  // a multiple of 512
    bool once = false; // only the first read that meets it fails
    // Every change of permission bits fails (EPERM), as on a FAT volume.
    bool refuses_mode_changes = false;
};

// The file system could not be mounted here (no /dev/fuse, no permission...).
struct MountUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The source directory mounted with the bad place at a mount point of its
// own for as long as the object lives; unmounted, and the file system's
// program ended, when it goes, whatever happened meanwhile.
class BadPlaceMount {
  public:
    // program: the bad_place_fs executable. Throws MountUnavailable with the
    // program's own words when it cannot mount.
    BadPlaceMount(const std::string& program, const std::filesystem::path& source,
                  const BadPlace& bad);
    ~BadPlaceMount();
    BadPlaceMount(const BadPlaceMount&) = delete;
    BadPlaceMount& operator=(const BadPlaceMount&) = delete;

    const std::filesystem::path& path() const { return mount_point_; }
    // Reads of the file so far, one a line: "read OFFSET SIZE COUNT|EIO".
    std::string reads() const;
    // How many of them failed at the bad place.
    int failed_reads() const;

  private:
    void stop();

    TempDir work_{"bad-place"};
    std::filesystem::path mount_point_;
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int said_ = -1; // the program's standard output
};

} // namespace support

#endif
