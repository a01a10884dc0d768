#ifndef HOST_WIN32_OEM_NAMES_H
#define HOST_WIN32_OEM_NAMES_H

#include <optional>
#include <string>
#include <string_view>

namespace host {

// Names as a DOS program holds them are bytes of the OEM code page
// (GetOEMCP), as Windows itself reads DOS names; the system's are UTF-16.
std::wstring wide_from_oem(std::string_view bytes);
// Nothing when a character has no byte in the OEM code page: such a name
// cannot be spelled by a DOS program and is never taken for one of its names.
std::optional<std::string> oem_from_wide(std::wstring_view wide);

} // namespace host

#endif
