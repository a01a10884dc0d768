// wsprintf: formatted text with the conversions of Windows' own formatter.
// Integers follow Win16 widths: "%d", "%u" and "%x" take a 16-bit value, with
// the "l" prefix a 32-bit one (a LONG).  The output holds at most 1024 bytes,
// the terminating NUL included; what goes beyond is cut off.  A width or
// precision too large for an int counts as the largest int.
#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kMaxOutput = 1024 - 1; // characters before the NUL
// A width or precision written with more digits counts as this many.
constexpr int kLargestField = 0x7FFFFFFF;

struct Spec {
    bool left = false; // '-': pad on the right
    bool zero = false; // '0': pad numbers with zeros
    bool alt = false;  // '#': 0x before hexadecimal numbers
    int width = 0;
    int precision = -1; // digits at least, or characters at most for %s
    bool is_long = false;
    char type = 0;
};

// The output as it is built: what goes beyond its limit is never kept, so a
// field of any width costs no more than the limit.
class Output {
  public:
    void Put(std::size_t count, char c) { text_.append(std::min(count, Room()), c); }
    void Put(const char* bytes, std::size_t count) { text_.append(bytes, std::min(count, Room())); }
    bool Full() const { return text_.size() >= kMaxOutput; }
    const std::string& Text() const { return text_; }

  private:
    std::size_t Room() const { return kMaxOutput - text_.size(); }
    std::string text_;
};

// Puts `zeros` zeros and `body` into the field, with `prefix` (sign or 0x)
// before any zeros.
void Field(Output& out, const Spec& spec, const char* prefix, std::size_t zeros,
           const std::string& body) {
    const std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
    const std::size_t prefix_length = std::strlen(prefix);
    const std::size_t length = prefix_length + zeros + body.size();
    const std::size_t fill = width > length ? width - length : 0;
    if (!spec.left && !spec.zero)
        out.Put(fill, ' ');
    out.Put(prefix, prefix_length);
    if (!spec.left && spec.zero)
        out.Put(fill, '0');
    out.Put(zeros, '0');
    out.Put(body.data(), body.size());
    if (spec.left)
        out.Put(fill, ' ');
}

std::string Digits(std::uint32_t value, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    while (value != 0) {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    }
    return text;
}

// The zeros that bring `digits` to the precision (at least one digit when
// no precision is given).
std::size_t LeadingZeros(const std::string& digits, int precision) {
    const std::size_t least = precision < 0 ? 1 : static_cast<std::size_t>(precision);
    return least > digits.size() ? least - digits.size() : 0;
}

// A decimal number of the format, saturating at kLargestField.
const char* ReadCount(const char* p, int& count) {
    count = 0;
    while (*p >= '0' && *p <= '9') {
        const int digit = *p++ - '0';
        count = count > (kLargestField - digit) / 10 ? kLargestField : count * 10 + digit;
    }
    return p;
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
    p = ReadCount(p, spec.width);
    if (*p == '.')
        p = ReadCount(p + 1, spec.precision);
    if (*p == 'l' || *p == 'L') {
        spec.is_long = true;
        ++p;
    }
    spec.type = *p;
    return p;
}

} // namespace

int FAR wsprintf(LPSTR lpOutput, LPCSTR lpFormat, ...) {
    Output out;
    va_list ap;
    va_start(ap, lpFormat);
    for (const char* p = lpFormat; p != nullptr && *p != '\0'; ++p) {
        if (*p != '%') {
            out.Put(1, *p);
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
            const std::string digits = Digits(magnitude, 10, false);
            Field(out, spec, value < 0 ? "-" : "", LeadingZeros(digits, spec.precision), digits);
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
            const std::string digits = Digits(value, base, spec.type == 'X');
            Field(out, spec, prefix, LeadingZeros(digits, spec.precision), digits);
            break;
        }
        case 'c': {
            // The byte goes in as it is; a zero byte is a NUL inside the text.
            const char c = static_cast<char>(va_arg(ap, int));
            Spec text = spec;
            text.zero = false;
            Field(out, text, "", 0, std::string(1, c));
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
            Field(out, text, "", 0, std::string(s, length));
            break;
        }
        case '\0':
            --p; // a '%' at the very end: nothing more to read
            break;
        default:
            // "%%" and any character that is no conversion stand for themselves.
            out.Put(1, spec.type);
            break;
        }
        if (out.Full())
            break;
    }
    va_end(ap);
    const std::string& text = out.Text();
    std::memcpy(lpOutput, text.data(), text.size());
    lpOutput[text.size()] = '\0';
    return static_cast<int>(text.size());
}
