/*
 * Converts names between the system's OEM code page and UTF-16, measuring the result with a first
 * call and filling it with a second. The way to OEM gives nullopt when a character has no exact
 * counterpart.
 */
#include "host/win32/oem_names.h"

#include <windows.h>

namespace host {

std::wstring wide_from_oem(std::string_view bytes) {
    if (bytes.empty())
        return {};
    int n =
        MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
    return wide;
}

std::optional<std::string> oem_from_wide(std::wstring_view wide) {
    // The system call fails on a length of 0, which would turn an empty name into nullopt.
    if (wide.empty())
        return std::string();
    BOOL lost = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a lookalike could stand in for a character and lost would stay
    // FALSE.
    int n = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                static_cast<int>(wide.size()), nullptr, 0, nullptr, &lost);
    if (n <= 0 || lost)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        bytes.data(), n, nullptr, &lost);
    if (lost)
        return std::nullopt;
    return bytes;
}

} // namespace host
