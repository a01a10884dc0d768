// Text of resource scripts: UTF-8 in the script, code page 1252 in the program.
#ifndef WIN16RC_CP1252_H
#define WIN16RC_CP1252_H

#include <cstdint>
#include <optional>

namespace win16rc {

// The code page 1252 byte of a Unicode character, or nothing when the code
// page has no such character.
std::optional<unsigned char> Cp1252Of(std::uint32_t code_point);

} // namespace win16rc

#endif
