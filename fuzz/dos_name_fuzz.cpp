// DOS names and their host paths. A name fails exactly when it breaks one of
// the DOS rules (empty, a device or a drive other than C:, a bad character
// or wildcard, an empty part, more than eight characters before a dot, a
// second dot inside a part, more than 129 characters as written), and then
// with a number one of the broken rules gives. A name that passes splits into
// the parts it was written with, each as DOS reads it: at most eight
// characters and a dot and three, no dot at the end ("." and ".." aside),
// and a part read again reads as itself. Resolved on a host
// directory standing for the drive, a name never leads above that directory,
// whatever its "." and ".." parts and whether it starts at the root or in
// the working directory.
#include "dos/dos_name.h"
#include "dos/failure.h"
#include "dos/host_files.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string> split_parts(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (is_separator(c)) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

bool is_device(const std::string& part) {
    std::string base = upper(part.substr(0, part.find('.')));
    if (!base.empty() && base.back() == ':')
        base.pop_back();
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

bool is_alnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A part as DOS reads it, written from the rules: cut at the dots, the name
// before the dot and three characters after it; breaking a rule sets bad.
std::string as_dos_reads(const std::string& written, bool& bad) {
    if (written == "." || written == "..")
        return written;
    if (written.find('.') != std::string::npos && written.find('.') > 8)
        bad = true;
    std::string p = written;
    if (!p.empty() && p.back() == '.')
        p.pop_back();
    std::vector<std::string> pieces{""};
    for (char c : p) {
        if (c == '.')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    if (pieces.size() > 2)
        bad = true;
    std::string base = pieces[0], ext = pieces.size() > 1 ? pieces[1] : "";
    if (pieces.size() == 1 && base.size() > 8) {
        ext = base.substr(8);
        base.resize(8);
    }
    ext = ext.substr(0, 3);
    return ext.empty() ? base : base + "." + ext;
}

void check_rules(const std::string& name, dos::NameUse use, std::size_t cwd_length) {
    const bool open = use == dos::NameUse::Open;
    std::set<int> broken; // the failures the rules the name breaks give
    std::string rest = name;
    const bool drive = rest.size() >= 2 && rest[1] == ':' &&
                       ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'));
    if (name.empty())
        broken.insert(open ? 52 : 53);
    if (name.size() == 5 && name[4] == ':' && is_alnum(name[0]) && is_alnum(name[1]) &&
        is_alnum(name[2]) && is_alnum(name[3]))
        broken.insert(68);
    if (drive && name[0] != 'C' && name[0] != 'c')
        broken.insert(rest.size() > 2 && is_separator(rest[2]) ? (open ? 76 : 53) : 68);
    if (drive)
        rest.erase(0, 2);
    for (char c : rest) {
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("\"+,:;<=>[]|", c))
            broken.insert(64);
        if (c == '*' || c == '?')
            broken.insert(open ? 64 : 53);
    }
    const bool rooted = !rest.empty() && is_separator(rest[0]);
    const std::size_t cwd_part = cwd_length > 1 ? cwd_length + 1 : 1;
    if (2 + (rooted ? 0 : cwd_part) + rest.size() > 129)
        broken.insert(64);
    std::vector<std::string> expected;
    for (const std::string& w : split_parts(rooted ? rest.substr(1) : rest)) {
        bool bad = w.empty();
        expected.push_back(as_dos_reads(w, bad));
        if (bad)
            broken.insert(64);
    }
    if (is_device(expected.back()))
        broken.insert(68);

    dos::DosName out;
    try {
        out = dos::check_dos_name(name, use, cwd_length);
    } catch (const dos::Failure& failure) {
        FUZZ_CHECK(broken.count(failure.number()) == 1);
        return;
    }
    FUZZ_CHECK(broken.empty());
    FUZZ_CHECK(out.rooted == rooted);
    FUZZ_CHECK(out.parts == expected);
    for (const std::string& part : out.parts) {
        const std::size_t dot = part.find('.');
        if (part != "." && part != "..") {
            FUZZ_CHECK(!part.empty() && part.back() != '.');
            FUZZ_CHECK(dot == std::string::npos ? part.size() <= 8
                                                : dot <= 8 && part.size() - dot - 1 <= 3 &&
                                                      part.find('.', dot + 1) == std::string::npos);
        }
        // Read again (in a path, so that a directory called CON is no device),
        // a part as DOS reads it is itself.
        const dos::DosName reread = dos::check_dos_name(part + "\\X", use, 1);
        FUZZ_CHECK(reread.parts == std::vector<std::string>({part, "X"}));
    }
}

// A drive of a few directories and files, and a file beside it that no name
// may reach.
struct Drive {
    fs::path base, root, cwd;
    Drive() {
        char pattern[] = "/tmp/zebfuzz-drive-XXXXXX";
        const char* made = mkdtemp(pattern);
        FUZZ_CHECK(made != nullptr);
        base = made;
        root = base / "drive";
        cwd = root / "sub";
        fs::create_directories(root / "ZEB" / "MAIL" / "MAIL1");
        fs::create_directories(root / "zeb" / "mail" / "Mail2");
        fs::create_directories(cwd / "deeper");
        fs::create_directories(base / "outside");
        std::ofstream(root / "ZEB" / "MAIL" / "MAIL1" / "M_000001.MES") << "x";
        std::ofstream(cwd / "file.txt") << "x";
        std::ofstream(base / "outside" / "secret") << "x";
    }
    ~Drive() {
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }
};

void check_resolution(const Drive& drive, const std::string& name, dos::NameUse use) {
    dos::HostFiles files(drive.root.string(), drive.cwd.string());
    std::string host;
    try {
        host = files.host_path(name, use);
    } catch (const dos::Failure&) {
        return;
    }
    const std::string root = drive.root.string();
    FUZZ_CHECK(host.compare(0, root.size() + 1, root + "/") == 0);
    // Nothing below the root climbs back: no "." or ".." part is left.
    std::string below = host.substr(root.size() + 1);
    std::size_t at = 0;
    while (at <= below.size()) {
        std::size_t slash = below.find('/', at);
        if (slash == std::string::npos)
            slash = below.size();
        const std::string part = below.substr(at, slash - at);
        FUZZ_CHECK(part != "." && part != ".." && !part.empty());
        at = slash + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Drive drive;
    if (size == 0)
        return 0;
    const dos::NameUse use = data[0] & 1 ? dos::NameUse::Delete : dos::NameUse::Open;
    const std::size_t cwd_length = data[0] >> 1; // 0 to 127 characters
    const std::string name(reinterpret_cast<const char*>(data) + 1, size - 1);
    check_rules(name, use, cwd_length);
    check_resolution(drive, name, use);
    return 0;
}
