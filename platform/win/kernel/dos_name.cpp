// Case-blind lookup of DOS names in host directories.
#include "kernel/dos_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace win16::kernel {

namespace {

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kInvalidDrive = 15;

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameIgnoringCase(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

// The host spelling of `part` in `directory`: the exact spelling if it is
// there, else the first of the matching entries in byte order, else "".
std::string FindEntry(const std::string& directory, const std::string& part) {
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr)
        return "";
    std::string best;
    while (dirent* entry = readdir(dir)) {
        if (!SameIgnoringCase(part, entry->d_name))
            continue;
        if (part == entry->d_name) {
            best = part;
            break;
        }
        if (best.empty() || best > entry->d_name)
            best = entry->d_name;
    }
    closedir(dir);
    return best;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

HostName ResolveDosName(const char* name) {
    HostName result;
    std::string text = name == nullptr ? "" : name;
    // A drive letter: the current drive, C:, is the host's file tree.
    if (text.size() >= 2 && text[1] == ':') {
        if (Upper(text[0]) != 'C') {
            result.dos_error = kInvalidDrive;
            return result;
        }
        text.erase(0, 2);
    }
    std::vector<std::string> parts;
    std::string part;
    const bool absolute = !text.empty() && (text[0] == '\\' || text[0] == '/');
    for (char c : text) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    if (parts.empty()) {
        result.dos_error = kFileNotFound;
        return result;
    }

    std::string path = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        std::string found =
            (parts[i] == "." || parts[i] == "..") ? parts[i] : FindEntry(path, parts[i]);
        if (found.empty()) {
            if (!last) {
                result.dos_error = kPathNotFound;
                return result;
            }
            found = parts[i];
        }
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += found;
        if (!last && !IsDirectory(path)) {
            result.dos_error = kPathNotFound;
            return result;
        }
    }
    result.path = path;
    return result;
}

} // namespace win16::kernel
