// From the preprocessed tokens of a resource script to its resources.
#ifndef WIN16RC_PARSER_H
#define WIN16RC_PARSER_H

#include "lexer.h"
#include "script.h"

#include <string>
#include <vector>

namespace win16rc {

// `script_path` names the script for messages about its end and is where
// icon files are looked for first, before `include_dirs`.
Script Parse(const std::vector<Token>& tokens, const std::string& script_path,
             const std::vector<std::string>& include_dirs);

} // namespace win16rc

#endif
