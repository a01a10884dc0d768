#include "dos/dos_name.h"

#include "dos/failure.h"

#include <algorithm>
#include <array>

namespace dos {

namespace {

constexpr std::size_t kLongestPath = 129;

// Characters that make a name bad: those below the blank and "+,:;<=>[]|.
constexpr std::array<bool, 256> kBadInName = [] {
    std::array<bool, 256> bad{};
    for (int c = 0; c < 0x20; ++c)
        bad[static_cast<std::size_t>(c)] = true;
    for (char c : std::string_view("\"+,:;<=>[]|"))
        bad[static_cast<unsigned char>(c)] = true;
    return bad;
}();

bool is_separator(char c) {
    return c == '\\' || c == '/';
}
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_alnum(char c) {
    return is_letter(c) || (c >= '0' && c <= '9');
}

// CON, PRN, AUX, NUL, COMn and LPTn name the devices; we offer none of them.
bool is_device_base(std::string_view part) {
    std::string base = dos_upper(part.substr(0, part.find('.')));
    if (!base.empty() && base.back() == ':')
        base.pop_back();
    static constexpr std::array<const char*, 4> kPlainDevices{"CON", "PRN", "AUX", "NUL"};
    for (const char* d : kPlainDevices)
        if (base == d)
            return true;
    if (base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0))
        return base[3] >= '1' && base[3] <= '9';
    return false;
}

// One part of a path as DOS reads it. More than eight characters before a
// dot make a bad name (counted as written, so ABCDEFGHI. is bad too); a dot
// at the end is dropped; with no dot, the ninth and later characters are
// the extension; the extension is cut to three characters, and a second dot
// is a bad name, as on DOS, where it names no file. "." and ".." stay.
std::string part_as_dos_reads_it(std::string_view part) {
    if (part == "." || part == "..")
        return std::string(part);
    if (std::size_t dot = part.find('.'); dot != std::string_view::npos && dot > 8)
        throw Failure(64);
    if (part.back() == '.')
        part.remove_suffix(1);
    const std::size_t dot = part.find('.');
    const std::size_t base_end =
        dot != std::string_view::npos ? dot : std::min<std::size_t>(part.size(), 8);
    const std::size_t ext_start = dot != std::string_view::npos ? dot + 1 : base_end;
    std::string_view ext = part.substr(ext_start);
    if (ext.find('.') != std::string_view::npos)
        throw Failure(64);
    std::string read(part.substr(0, base_end));
    if (!ext.empty())
        read.append(".").append(ext.substr(0, 3));
    return read;
}

} // namespace

std::string dos_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

DosName check_dos_name(std::string_view name, NameUse use, std::size_t cwd_length) {
    if (name.empty())
        throw Failure(use == NameUse::Open ? 52 : 53);

    // Four characters and a colon, such as LPT1:, name a device.
    if (name.size() == 5 && name[4] == ':' && is_alnum(name[0]) && is_alnum(name[1]) &&
        is_alnum(name[2]) && is_alnum(name[3]))
        throw Failure(68);

    std::string_view rest = name;
    if (rest.size() >= 2 && rest[1] == ':' && is_letter(rest[0])) {
        // A drive that does not exist: named alone it is no device (68); with
        // a path from its root, that root directory is not found.
        if (rest[0] != 'C' && rest[0] != 'c') {
            if (rest.size() > 2 && is_separator(rest[2]))
                throw Failure(use == NameUse::Open ? 76 : 53);
            throw Failure(68);
        }
        rest.remove_prefix(2);
    }

    bool wildcard = false;
    for (char c : rest) {
        if (kBadInName[static_cast<unsigned char>(c)])
            throw Failure(64);
        if (c == '*' || c == '?')
            wildcard = true;
    }

    DosName out;
    out.parts.reserve(8);
    out.rooted = !rest.empty() && is_separator(rest.front());
    // C: + the current directory + a backslash unless that is the root + the name.
    std::size_t cwd_part = cwd_length > 1 ? cwd_length + 1 : 1;
    std::size_t full = 2 + (out.rooted ? 0 : cwd_part) + rest.size();
    if (full > kLongestPath)
        throw Failure(64);

    std::string_view parts = out.rooted ? rest.substr(1) : rest;
    while (true) {
        std::size_t end = 0;
        while (end < parts.size() && !is_separator(parts[end]))
            ++end;
        std::string_view part = parts.substr(0, end);
        if (part.empty())
            throw Failure(64);
        out.parts.push_back(part_as_dos_reads_it(part));
        if (end == parts.size())
            break;
        parts.remove_prefix(end + 1);
    }

    if (is_device_base(out.parts.back()))
        throw Failure(68);
    if (wildcard)
        throw Failure(use == NameUse::Open ? 64 : 53);
    return out;
}

} // namespace dos
