// Writes a script's resources as C++: constant tables and their registration
// with the stand-in at start-up.
#ifndef WIN16RC_CODE_WRITER_H
#define WIN16RC_CODE_WRITER_H

#include "script.h"

#include <string>

namespace win16rc {

std::string WriteCpp(const Script& script, const std::string& script_name);

// A C++ string literal holding exactly `bytes`.
std::string CppLiteral(const std::string& bytes);

} // namespace win16rc

#endif
