// Case-blind lookup of DOS names in host directories.
#include "kernel/dos_name.h"

#include "host/host_file.h"
#include "host/name_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <vector>

namespace win16::kernel {

namespace {

// Turns a DOS name into a host location in two ways that share the same splitting rules: an
// optional C: is dropped and the rest is cut at either kind of slash. ResolveDosName builds a path
// string by scanning the host directories anew on each call. PlaceDosName walks directory objects
// instead and keeps each one it reaches in a table for the run, so a later call with the same
// directory spelling skips the search. OpenFile opens through the second and uses the first for
// the path it reports.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kInvalidDrive = 15;

// Only a to z change; other bytes pass through untouched, whatever the locale.
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The host spelling of `part` in `directory` by the host layer's one rule,
// else "".
std::string FindEntry(const std::string& directory, const std::string& part) {
    host::SpellingChoice choice(part);
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    // A directory that cannot be opened looks the same as one without the entry: the caller fails
    // on a middle part but takes a last part as spelled.
    if (dir == nullptr)
        return "";
    while (dirent* entry = readdir(dir))
        choice.offer(entry->d_name);
    closedir(dir);
    return choice.chosen();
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
        // What follows the colon decides the start: C:\A.TXT begins at the root, C:A.TXT in the
        // working directory.
        text.erase(0, 2);
    }
    std::vector<std::string> parts;
    std::string part;
    // Splitting drops empty parts, so a leading slash has to be noted here or it would be lost.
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
    // An empty name, a bare C: and a lone backslash all end here.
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
        // The root already ends in a slash and a relative path starts empty, so neither gets one
        // here: \Data\x grows as /, /Data, /Data/x.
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

namespace {

// The directories names were found in, held from the first time each was
// found (the working directory from the first name), by the DOS spelling
// of their path in upper case.
struct HeldDirectories {
    host::Directory working = host::Directory::working();
    host::Directory root = host::Directory::at_path("/");
    std::map<std::string, host::Directory> below;
};

// Built at the first call, which is the moment the working directory is fixed.
HeldDirectories& Held() {
    static HeldDirectories held;
    return held;
}

} // namespace

void HoldWorkingDirectory() {
    (void)Held();
}

PlacedName PlaceDosName(const char* name) {
    PlacedName placed;
    std::string text = name == nullptr ? "" : name;
    if (text.size() >= 2 && text[1] == ':') {
        if (Upper(text[0]) != 'C') {
            placed.dos_error = kInvalidDrive;
            return placed;
        }
        text.erase(0, 2);
    }
    const bool absolute = !text.empty() && (text[0] == '\\' || text[0] == '/');
    std::vector<std::string> parts;
    std::string part;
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
        placed.dos_error = kFileNotFound;
        return placed;
    }
    HeldDirectories& held = Held();
    const host::Directory* dir = absolute ? &held.root : &held.working;
    std::string key = absolute ? "\\" : "";
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string upper;
        for (char c : parts[i])
            upper += Upper(c);
        // The closing backslash keeps parts apart, and a leading one marks names from the root:
        // \Data\x.txt looks up \DATA\, while Data\x.txt looks up DATA\.
        key += upper + "\\";
        auto known = held.below.find(key);
        if (known == held.below.end()) {
            const std::string& p = parts[i];
            std::string found = (p == "." || p == "..") ? p : dir->spelling_of(p).chosen();
            host::Directory next = found.empty() ? host::Directory() : dir->below(found);
            // A failed step is not stored, so a directory created later can still be found.
            if (!next.is_open()) {
                placed.dos_error = kPathNotFound;
                return placed;
            }
            known = held.below.emplace(key, std::move(next)).first;
        }
        // Map entries stay put when others are added and none is erased, so this pointer, and the
        // one handed out in placed.dir, holds for the run.
        dir = &known->second;
    }
    const std::string& leaf = parts.back();
    host::SpellingChoice spelling = dir->spelling_of(leaf);
    placed.dir = dir;
    placed.leaf = spelling.found() ? spelling.chosen() : leaf;
    // The key ends in the host spelling, so readme.txt and README.TXT share one key when both lead
    // to the entry Readme.txt; OpenFile compares keys to tell whether a file was opened by another
    // name.
    placed.key = key + placed.leaf;
    return placed;
}

} // namespace win16::kernel
