// Texts from files and the host on their way to standard error, in each way
// a terminal reads bytes. The first byte of the input gives the room, the
// rest is the text. Whatever it holds, what is written fits the room, holds
// no C0 control and no DEL, and reads back as the start of the text, each
// byte as itself or as its \xNN, never part of one; an 8-bit terminal gets
// no byte from 0x80 to 0x9F, a UTF-8 one only valid UTF-8 without a C1 code
// point, and a code page's console every byte from 0x80 as it is. With room
// enough the whole text is written, and valid UTF-8 without controls
// reaches a UTF-8 terminal unchanged.
#include "fuzz_check.h"
#include "host/printable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using host::TextLocale;

// The length of the UTF-8 sequence at text[at], or 0 where there is none
// (overlong forms, surrogates and code points past U+10FFFF are none).
std::size_t sequence_at(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool is_c1_at(std::string_view text, std::size_t at) {
    return at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

bool valid_utf8_without_controls(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        const std::size_t n = sequence_at(text, at);
        if (n == 0 || c < 0x20 || c == 0x7F || is_c1_at(text, at))
            return false;
        at += n;
    }
    return true;
}

std::string escape_of(unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    return {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
}

void check_locale(std::string_view text, std::size_t room, TextLocale locale) {
    std::string out(room, '\0');
    const std::size_t written = host::write_printable(text, out.data(), room, locale);
    FUZZ_CHECK(written <= room);
    out.resize(written);

    std::size_t used = 0; // bytes of the text the output stands for
    for (std::size_t at = 0; at < out.size(); ++used) {
        FUZZ_CHECK(used < text.size());
        const auto c = static_cast<unsigned char>(text[used]);
        const bool literal = static_cast<unsigned char>(out[at]) == c;
        // A backslash is printable: only an escape starts with one that is
        // not the text's.
        FUZZ_CHECK(literal || (c != '\\' && out.compare(at, 4, escape_of(c)) == 0));
        if (locale == TextLocale::CodePage && c >= 0x80)
            FUZZ_CHECK(literal);
        at += literal ? 1 : 4;
    }
    for (std::size_t at = 0; at < out.size(); ++at) {
        const auto c = static_cast<unsigned char>(out[at]);
        FUZZ_CHECK(c >= 0x20 && c != 0x7F);
        if (locale == TextLocale::EightBit)
            FUZZ_CHECK(c < 0x80 || c > 0x9F);
    }
    if (locale == TextLocale::Utf8)
        FUZZ_CHECK(valid_utf8_without_controls(out));
    if (room >= 4 * text.size()) {
        FUZZ_CHECK(used == text.size());
        if (locale == TextLocale::Utf8 && valid_utf8_without_controls(text))
            FUZZ_CHECK(out == text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Small rooms cut the text; 255 stands for room enough for all of it.
    const std::size_t room = data[0] == 0xFF ? 4 * text.size() : data[0];
    for (TextLocale locale : {TextLocale::Utf8, TextLocale::EightBit, TextLocale::CodePage})
        check_locale(text, room, locale);
    return 0;
}
