// wsprintf: any format of flags (-, 0, #), width, precision, the l prefix and
// the conversions d, i, u, x, X, c, s gives what snprintf gives for the same
// values read at Win16 widths (16-bit without l, 32-bit with it), cut to
// 1023 characters; a character that is no conversion stands for itself; the
// output never passes 1024 bytes with its NUL. Combinations that C leaves
// undefined or treats otherwise (# on decimal, 0 on c and s, 0 together with
// a precision, a precision on c) are only checked for their bounds, as are
// widths and precisions beyond 2000.
#include <windows.h>

#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kOutput = 1024;
constexpr std::size_t kMostArgs = 4;

enum class Kind { Word, Long, Text };

struct Arg {
    Kind kind = Kind::Word;
    std::int32_t value = 0; // as the C call takes it
    const char* text = nullptr;
};

// Reads argument material from the input: 4 bytes for a number, a length
// byte and that many bytes for a text.
class Material {
  public:
    Material(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t number() {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return static_cast<std::int32_t>(u);
    }
    std::string text() {
        std::string s;
        for (std::size_t n = byte(); n > 0 && at_ < size_; --n) {
            char c = static_cast<char>(byte());
            s += c == '\0' ? '.' : c;
        }
        return s;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

template <typename Call, typename... Done>
int with_args(const Call& call, const std::vector<Arg>& args, std::size_t i, Done... done) {
    if (i == args.size())
        return call(done...);
    if constexpr (sizeof...(Done) < kMostArgs) {
        switch (args[i].kind) {
        case Kind::Word:
            return with_args(call, args, i + 1, done..., static_cast<int>(args[i].value));
        case Kind::Long:
            return with_args(call, args, i + 1, done..., LONG(args[i].value));
        case Kind::Text:
            return with_args(call, args, i + 1, done..., args[i].text);
        }
    }
    std::abort();
}

// The same values as C's snprintf takes them.
template <typename T> auto c_value(T value) {
    if constexpr (std::is_same_v<T, LONG>)
        return static_cast<int>(value.value);
    else
        return value;
}

struct Parsed {
    std::string format;   // the format, cut after kMostArgs conversions
    std::string c_format; // its C equivalent
    std::vector<Arg> args;
    std::vector<Arg> c_args;
    std::vector<std::string> texts;
    bool comparable = true;
};

Parsed parse(const std::string& format, Material& material) {
    Parsed out;
    out.texts.reserve(kMostArgs);
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out.format += format[i];
            out.c_format += format[i];
            ++i;
            continue;
        }
        std::size_t start = i++;
        bool left = false, zero = false, alt = false, is_long = false;
        for (; i < format.size() && std::strchr("-0#", format[i]) && format[i]; ++i) {
            left = left || format[i] == '-';
            zero = zero || format[i] == '0';
            alt = alt || format[i] == '#';
        }
        std::size_t width_digits = 0, precision_digits = 0;
        unsigned long width = 0, precision = 0;
        bool has_precision = false;
        for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i, ++width_digits)
            width = width_digits < 6 ? width * 10 + static_cast<unsigned>(format[i] - '0') : 999999;
        if (i < format.size() && format[i] == '.') {
            has_precision = true;
            for (++i; i < format.size() && format[i] >= '0' && format[i] <= '9';
                 ++i, ++precision_digits)
                precision = precision_digits < 6
                                ? precision * 10 + static_cast<unsigned>(format[i] - '0')
                                : 999999;
        }
        if (i < format.size() && (format[i] == 'l' || format[i] == 'L')) {
            is_long = true;
            ++i;
        }
        const char type = i < format.size() ? format[i] : '\0';
        const bool conversion = type != '\0' && std::strchr("diuxXcs", type) != nullptr;
        if (conversion && out.args.size() == kMostArgs)
            break;
        out.format += format.substr(start, (type == '\0' ? i : i + 1) - start);
        if (type == '\0')
            break; // a '%' at the end puts out nothing
        ++i;
        if (!conversion) {
            out.c_format += type == '%' ? std::string("%%") : std::string(1, type);
            continue;
        }

        Arg arg, c_arg;
        if (type == 's') {
            out.texts.push_back(material.text());
            arg.kind = c_arg.kind = Kind::Text;
            arg.text = c_arg.text = out.texts.back().c_str();
        } else {
            const std::int32_t raw = material.number();
            arg.kind = is_long && type != 'c' ? Kind::Long : Kind::Word;
            arg.value = raw;
            c_arg.kind = Kind::Word;
            if (type == 'c')
                c_arg.value = static_cast<unsigned char>(raw);
            else if (is_long)
                c_arg.value = raw;
            else if (type == 'd' || type == 'i')
                c_arg.value = static_cast<std::int16_t>(raw);
            else
                c_arg.value = static_cast<std::uint16_t>(raw);
        }
        out.args.push_back(arg);
        out.c_args.push_back(c_arg);

        const bool decimal = type == 'd' || type == 'i' || type == 'u';
        if ((alt && (decimal || type == 'c' || type == 's')) ||
            (zero && (type == 'c' || type == 's')) ||
            (zero && has_precision && type != 's' && type != 'c') ||
            (has_precision && type == 'c') || width > 2000 || precision > 2000)
            out.comparable = false;
        std::string spec = "%";
        spec += left ? "-" : "";
        spec += zero ? "0" : "";
        spec += alt ? "#" : "";
        if (width_digits > 0)
            spec += std::to_string(width);
        if (has_precision)
            spec.append(".").append(std::to_string(precision));
        spec += type;
        out.c_format += spec;
    }
    return out;
}

void check(const Parsed& parsed) {
    std::unique_ptr<char[]> output(new char[kOutput]);
    const int length = with_args(
        [&](auto... values) { return wsprintf(output.get(), parsed.format.c_str(), values...); },
        parsed.args, 0);
    FUZZ_CHECK(length >= 0 && static_cast<std::size_t>(length) < kOutput);
    FUZZ_CHECK(output[static_cast<std::size_t>(length)] == '\0');
    if (!parsed.comparable)
        return;

    // The C library's text in full, however long the fields make it: many
    // wide fields can outgrow any fixed buffer, and only its start is compared.
    std::vector<char> expected;
    const auto c_text = [&](char* into, std::size_t size) {
        return with_args(
            [&](auto... values) {
                return std::snprintf(into, size, parsed.c_format.c_str(), c_value(values)..., 0);
            },
            parsed.c_args, 0);
    };
    const int c_length = c_text(nullptr, 0);
    FUZZ_CHECK(c_length >= 0);
    expected.resize(static_cast<std::size_t>(c_length) + 1);
    FUZZ_CHECK(c_text(expected.data(), expected.size()) == c_length);
    const std::size_t cut = std::min<std::size_t>(static_cast<std::size_t>(c_length), kOutput - 1);
    FUZZ_CHECK(static_cast<std::size_t>(length) == cut);
    FUZZ_CHECK(std::memcmp(output.get(), expected.data(), cut) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The format runs to the first NUL; the argument values follow it.
    const std::uint8_t* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t format_size = nul ? static_cast<std::size_t>(nul - data) : size;
    const std::string format(reinterpret_cast<const char*>(data), format_size);
    Material material(data + format_size, size - format_size);
    material.byte(); // the NUL

    check(parse(format, material));

    // The count box's format, with the record count as a 16-bit int.
    Material count_material(data, size);
    const std::int32_t count = count_material.number();
    std::unique_ptr<char[]> output(new char[kOutput]);
    const int length = wsprintf(
        output.get(), "%d mensajes en su DIRMES.SYS !\nSi te gusta el PRG, enviame un MSG/QSL",
        static_cast<int>(count));
    const std::string expected =
        std::to_string(static_cast<std::int16_t>(count)) +
        " mensajes en su DIRMES.SYS !\nSi te gusta el PRG, enviame un MSG/QSL";
    FUZZ_CHECK(std::string(output.get(), static_cast<std::size_t>(length)) == expected);
    return 0;
}
