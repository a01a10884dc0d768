/*
 * Copies text into a caller's buffer with control bytes as hex escapes, adding no final zero.
 */
#include "host/win32/printable.h"

namespace host {

std::size_t printable(std::string_view text, char* out, std::size_t room) {
    constexpr char kHex[] = "0123456789abcdef";
    std::size_t n = 0;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            if (n + 1 > room)
                break;
            out[n++] = c;
            continue;
        }
        // An escape goes in whole or not at all: byte 0x0a needs four places, \x0a.
        if (n + 4 > room)
            break;
        out[n++] = '\\';
        out[n++] = 'x';
        out[n++] = kHex[byte >> 4];
        out[n++] = kHex[byte & 0xf];
    }
    return n;
}

} // namespace host
