// The whole compilation of one resource script.
#ifndef WIN16RC_COMPILE_H
#define WIN16RC_COMPILE_H

#include "script.h"

#include <string>
#include <vector>

namespace win16rc {

struct Compiled {
    Script script;
    std::string cpp;                       // the generated C++ file
    std::vector<std::string> dependencies; // the script, its headers and icon files
};

// Throws CompileError with "file:line: message" for a script it cannot read.
Compiled Compile(const std::string& path, const std::vector<std::string>& include_dirs);

} // namespace win16rc

#endif
