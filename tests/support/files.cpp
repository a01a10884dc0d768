/*
 * Moves whole files between disk and strings, in binary mode so that the bytes pass unchanged. A
 * read copies the stream's buffer into a string stream and hands back its string. The snapshot
 * walks the tree with the lenient reader, so a file that cannot be opened appears with empty
 * contents instead of ending the walk.
 */
#include "files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace support {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    // An empty file inserts nothing and sets failbit on bytes, not on in; str() still gives "".
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ReadFileOrEmpty(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in)
        bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && !e.is_symlink()) // what a link points to is not below root
            files[fs::relative(e.path(), root).string()] = ReadFileOrEmpty(e.path());
    return files;
}

} // namespace support
