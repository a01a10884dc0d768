// wsprintf: formatted text with the conversions of Windows' own formatter.
// Integers follow Win16 widths: "%d", "%u" and "%x" take a 16-bit value, with
// the "l" prefix a 32-bit one (a LONG).  The output holds at most 1024 bytes,
// the terminating NUL included; what goes beyond is cut off.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kMaxOutput = 1024 - 1; // characters before the NUL

struct Spec {
    bool left = false; // '-': pad on the right
    bool zero = false; // '0': pad numbers with zeros
    bool alt = false;  // '#': 0x before hexadecimal numbers
    int width = 0;
    int precision = -1; // digits at least, or characters at most for %s
    bool is_long = false;
    char type = 0;
};

void Pad(std::string& out, std::size_t count, char fill) {
    out.append(count, fill);
}

// Puts `body` into the field, with `prefix` (sign or 0x) before any zeros.
void Field(std::string& out, const Spec& spec, const char* prefix, const std::string& body) {
    const std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
    const std::size_t length = std::strlen(prefix) + body.size();
    const std::size_t fill = width > length ? width - length : 0;
    if (spec.left) {
        out += prefix;
        out += body;
        Pad(out, fill, ' ');
    } else if (spec.zero) {
        out += prefix;
        Pad(out, fill, '0');
        out += body;
    } else {
        Pad(out, fill, ' ');
        out += prefix;
        out += body;
    }
}

std::string Digits(std::uint32_t value, unsigned base, bool upper, int precision) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    while (value != 0) {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    }
    const std::size_t least = precision < 0 ? 1 : static_cast<std::size_t>(precision);
    if (text.size() < least)
        text.insert(0, least - text.size(), '0');
    return text;
}

// Reads the flags, width, precision and size of one conversion after '%'.
const char* ReadSpec(const char* p, Spec& spec) {
    for (;; ++p) {
        if (*p == '-')
            spec.left = true;
        else if (*p == '0')
            spec.zero = true;
        else if (*p == '#')
            spec.alt = true;
        else
            break;
    }
    while (*p >= '0' && *p <= '9')
        spec.width = spec.width * 10 + (*p++ - '0');
    if (*p == '.') {
        ++p;
        spec.precision = 0;
        while (*p >= '0' && *p <= '9')
            spec.precision = spec.precision * 10 + (*p++ - '0');
    }
    if (*p == 'l' || *p == 'L') {
        spec.is_long = true;
        ++p;
    }
    spec.type = *p;
    return p;
}

} // namespace

int FAR wsprintf(LPSTR lpOutput, LPCSTR lpFormat, ...) {
    std::string out;
    va_list ap;
    va_start(ap, lpFormat);
    for (const char* p = lpFormat; p != nullptr && *p != '\0'; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        Spec spec;
        p = ReadSpec(p + 1, spec);
        switch (spec.type) {
        case 'd':
        case 'i': {
            std::int32_t value;
            if (spec.is_long)
                value = va_arg(ap, LONG).value;
            else
                value = static_cast<std::int16_t>(va_arg(ap, int));
            const std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                                      : static_cast<std::uint32_t>(value);
            Field(out, spec, value < 0 ? "-" : "", Digits(magnitude, 10, false, spec.precision));
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            std::uint32_t value;
            if (spec.is_long)
                value = static_cast<std::uint32_t>(va_arg(ap, LONG).value);
            else
                value = static_cast<std::uint16_t>(va_arg(ap, int));
            const unsigned base = spec.type == 'u' ? 10 : 16;
            const char* prefix = "";
            if (spec.alt && base == 16 && value != 0)
                prefix = spec.type == 'X' ? "0X" : "0x";
            Field(out, spec, prefix, Digits(value, base, spec.type == 'X', spec.precision));
            break;
        }
        case 'c': {
            // The byte goes in as it is; a zero byte is a NUL inside the text.
            const char c = static_cast<char>(va_arg(ap, int));
            Spec text = spec;
            text.zero = false;
            Field(out, text, "", std::string(1, c));
            break;
        }
        case 's': {
            const char* s = va_arg(ap, const char*);
            if (s == nullptr)
                s = "(null)";
            std::size_t length = std::strlen(s);
            if (spec.precision >= 0 && length > static_cast<std::size_t>(spec.precision))
                length = static_cast<std::size_t>(spec.precision);
            Spec text = spec;
            text.zero = false;
            Field(out, text, "", std::string(s, length));
            break;
        }
        case '\0':
            --p; // a '%' at the very end: nothing more to read
            break;
        default:
            // "%%" and any character that is no conversion stand for themselves.
            out += spec.type;
            break;
        }
        if (out.size() >= kMaxOutput)
            break;
    }
    va_end(ap);
    if (out.size() > kMaxOutput)
        out.resize(kMaxOutput);
    std::memcpy(lpOutput, out.data(), out.size());
    lpOutput[out.size()] = '\0';
    return static_cast<int>(out.size());
}
