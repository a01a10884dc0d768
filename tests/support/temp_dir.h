// A fresh directory under $TMPDIR (or /tmp), removed with everything in it
// when the object goes, read-only entries included.
#ifndef TESTS_SUPPORT_TEMP_DIR_H
#define TESTS_SUPPORT_TEMP_DIR_H

#include <filesystem>
#include <string>

namespace support {

// A fresh directory that the caller removes (RemoveTree does it whatever the
// permissions left in it).
std::filesystem::path NewTempDirectory(const std::string& prefix);

class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "zebtools-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Removes a tree whatever the permissions left in it; errors are ignored.
void RemoveTree(const std::filesystem::path& root);

} // namespace support

#endif
