/*
 * Copies text for a terminal, writing control bytes, and under UTF-8 malformed ones too, as \xNN.
 * The locale decides how bytes from 0x80 up are treated; it is worked out from the environment on
 * first use and cached, unless choose_terminal_locale has set it. write_printable does the work in
 * the caller's buffer without allocating, and the string overloads size a buffer for it.
 */
#include "host/printable.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

bool names_utf8(const char* value) {
    // "C.UTF-8", "en_US.utf8": the codeset after the dot.
    const char* dot = std::strchr(value, '.');
    if (dot == nullptr)
        return false;
    const char* codeset = dot + 1;
    auto is = [&](const char* want) {
        std::size_t n = std::strlen(want);
        // Reading codeset[n] is in bounds, since n matching bytes hold no terminator. "UTF-8@euro"
        // passes, "UTF-80" does not.
        return strncasecmp(codeset, want, n) == 0 && (codeset[n] == '\0' || codeset[n] == '@');
    };
    return is("UTF-8") || is("UTF8");
}

TextLocale locale_from_environment() {
    // The first variable that is set and not empty decides alone: LC_ALL=C gives EightBit even
    // when LANG is en_US.UTF-8.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return names_utf8(value) ? TextLocale::Utf8 : TextLocale::EightBit;
    }
    return TextLocale::EightBit; // the C locale
}

// Negative until the locale is known; otherwise a TextLocale value.
std::atomic<int> cached_locale{-1};

// The length of the valid UTF-8 sequence at text[at], or 0.
std::size_t utf8_length(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The narrowed ranges refuse overlong forms after E0 and F0 (E0 80 80 gives 0) and values
    // above U+10FFFF after F4.
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below, which would pass the end of a sequence cut short.
    if (at + length > text.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

} // namespace

TextLocale terminal_locale() {
    int known = cached_locale.load(std::memory_order_relaxed);
    if (known < 0) {
        known = static_cast<int>(locale_from_environment());
        cached_locale.store(known, std::memory_order_relaxed);
    }
    return static_cast<TextLocale>(known);
}

void choose_terminal_locale(TextLocale locale) {
    cached_locale.store(static_cast<int>(locale), std::memory_order_relaxed);
}

std::size_t write_printable(std::string_view text, char* out, std::size_t room,
                            TextLocale locale) noexcept {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t done = 0;
    auto put = [&](const char* bytes, std::size_t n) {
        // done never exceeds room, so the subtraction cannot wrap. A unit that does not fit is not
        // written in part, and the callers then stop.
        if (room - done < n)
            return false;
        std::memcpy(out + done, bytes, n);
        done += n;
        return true;
    };
    auto escape = [&](unsigned char c) {
        const char e[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        return put(e, 4);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            if (!escape(c))
                break;
            ++i;
            continue;
        }
        if (c < 0x80) {
            if (!put(&text[i], 1))
                break;
            ++i;
            continue;
        }
        if (locale == TextLocale::CodePage) {
            if (!put(&text[i], 1))
                break;
            ++i;
            continue;
        }
        if (locale == TextLocale::EightBit) {
            // Here 0x80 to 0x9F are taken as C1 controls, while CodePage above keeps them as they
            // are.
            if (!(c <= 0x9F ? escape(c) : put(&text[i], 1)))
                break;
            ++i;
            continue;
        }
        const std::size_t n = utf8_length(text, i);
        // U+0080 to U+009F are C2 80 to C2 9F: controls like C0.
        const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (n == 0 || c1) {
            // A malformed sequence gives up one byte only, so that decoding resumes at the very
            // next one.
            const std::size_t bytes = c1 ? 2 : 1;
            // Checked for both bytes together, so the escapes below cannot fail: C2 85 needs 8
            // bytes of room or is left off whole.
            if (room - done < 4 * bytes)
                break;
            for (std::size_t k = 0; k < bytes; ++k)
                escape(static_cast<unsigned char>(text[i + k]));
            i += bytes;
            continue;
        }
        if (!put(&text[i], n))
            break;
        i += n;
    }
    return done;
}

std::string printable(std::string_view text, TextLocale locale) {
    // Four output bytes for one input byte is the worst case, so nothing is cut; resize then drops
    // the unused tail.
    std::string shown(text.size() * 4, '\0');
    shown.resize(write_printable(text, shown.data(), shown.size(), locale));
    return shown;
}

std::string printable(std::string_view text) {
    return printable(text, terminal_locale());
}

} // namespace host
