// The preprocessor of resource scripts: #include, #define, #undef and the
// conditionals, with object-like macros expanded in the script's tokens.
#ifndef WIN16RC_PREPROCESSOR_H
#define WIN16RC_PREPROCESSOR_H

#include "lexer.h"

#include <string>
#include <vector>

namespace win16rc {

struct Preprocessed {
    std::vector<Token> tokens;      // the script's tokens, macros expanded
    std::vector<std::string> files; // every file read, the script first
};

// Included files are looked for in the including file's directory, then in
// `include_dirs`.  Of a C header (.h, .c) only the preprocessor lines count,
// so that the names of <windows.h> come from the interface header itself.
Preprocessed Preprocess(const std::string& path, const std::vector<std::string>& include_dirs);

} // namespace win16rc

#endif
