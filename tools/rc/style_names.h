// The names a resource script may use in expressions without defining them:
// window, dialog, button and static styles and the standard command ids, with
// the values the Windows interface gives them.
#ifndef WIN16RC_STYLE_NAMES_H
#define WIN16RC_STYLE_NAMES_H

#include <cstdint>
#include <optional>
#include <string>

namespace win16rc {

struct StyleName {
    const char* name;
    std::uint32_t value;
};

// The whole table, ended by an entry whose name is nullptr.
const StyleName* StyleNames();

std::optional<std::uint32_t> StyleValue(const std::string& name);

} // namespace win16rc

#endif
