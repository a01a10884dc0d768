/*
 * Makes uniquely named directories and removes them again. TempDir ties the two together: its
 * constructor creates the directory and its destructor hands the path to RemoveTree.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace support {

fs::path NewTempDirectory(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        (fs::path(base != nullptr && *base ? base : "/tmp") / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot make a directory like " + pattern);
    return name.data();
}

TempDir::TempDir(const std::string& prefix) : path_(NewTempDirectory(prefix)) {}

TempDir::~TempDir() {
    RemoveTree(path_);
}

void RemoveTree(const fs::path& root) {
    std::error_code ec;
    // Read-only fixtures must not stop the clean-up.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    // Links are skipped because permissions follows them and would change a target outside the
    // tree.
    for (auto& entry : fs::recursive_directory_iterator(root, ec))
        if (!entry.is_symlink(ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
}

} // namespace support
