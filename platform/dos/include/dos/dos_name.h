#ifndef DOS_DOS_NAME_H
#define DOS_DOS_NAME_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

enum class NameUse { Open, Delete };

// A file name in DOS form, checked and split into its path parts.
struct DosName {
    bool rooted = false;            // begins at the root of the drive
    std::vector<std::string> parts; // directories, then the file name
};

// Checks a DOS file name and splits it. Throws dos::Failure with 52 (empty
// name to open), 53 (empty name or wildcard to delete: no such file can
// exist), 64 (bad name), 68 (device name, or a drive other than C: named
// alone), or 76 (a path from the root of a drive other than C:; 53 to delete).
// cwd_length is the length of the current directory in DOS form ("\" is 1),
// used for the limit of 129 characters on the full path.
DosName check_dos_name(std::string_view name, NameUse use, std::size_t cwd_length);

// Upper case the way DOS folds names: a to z only.
std::string dos_upper(std::string_view text);

} // namespace dos

#endif
