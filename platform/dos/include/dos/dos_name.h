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
    std::vector<std::string> parts; // directories, then the file name, as DOS reads them
};

// Checks a DOS file name and splits it into its parts as DOS reads them:
// an extension cut to three characters (LIST.TEXT is LIST.TEX), the ninth
// and later characters of a part without a dot its extension, cut the same
// way (ABCDEFGHIJKL is ABCDEFGH.IJK), and a dot at the end of a part dropped
// (LIST. is LIST; "." and ".." stay). These parts are what is looked up and
// what a new file is made as. Throws dos::Failure with 52 (empty name to
// open), 53 (empty name or wildcard to delete: no such file can exist), 64
// (bad name, also a part with a second dot before its last character), 68
// (device name, or a drive other than C: named alone), or 76 (a path from
// the root of a drive other than C:; 53 to delete). cwd_length is the length
// of the current directory in DOS form ("\" is 1), used for the limit of 129
// characters on the full path as given.
DosName check_dos_name(std::string_view name, NameUse use, std::size_t cwd_length);

// Upper case the way DOS folds names: a to z only.
std::string dos_upper(std::string_view text);

} // namespace dos

#endif
