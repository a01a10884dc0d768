// DOS names and their host paths. A name that passes the DOS rules holds no
// bad character and no wildcard, has parts of at most eight characters before
// a dot, fits in 129 characters and splits into the parts it was written
// with; a device name never passes. Resolved on a host directory standing for
// the drive, a name never leads above that directory, whatever its "." and
// ".." parts and whether it starts at the root or in the working directory.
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

void check_rules(const std::string& name, dos::NameUse use, std::size_t cwd_length) {
    std::string rest = name;
    const bool drive = rest.size() >= 2 && rest[1] == ':' &&
                       ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'));
    if (drive)
        rest.erase(0, 2);
    bool bad = false, wildcard = false;
    for (char c : rest) {
        bad = bad || static_cast<unsigned char>(c) < 0x20 || std::strchr("\"+,:;<=>[]|", c);
        wildcard = wildcard || c == '*' || c == '?';
    }

    dos::DosName out;
    try {
        out = dos::check_dos_name(name, use, cwd_length);
    } catch (const dos::Failure& failure) {
        const int n = failure.number();
        FUZZ_CHECK(n == 52 || n == 53 || n == 64 || n == 68 || n == 76);
        if (n == 52)
            FUZZ_CHECK(name.empty() && use == dos::NameUse::Open);
        return;
    }
    FUZZ_CHECK(!name.empty());
    FUZZ_CHECK(!drive || name[0] == 'C' || name[0] == 'c');
    FUZZ_CHECK(!bad && !wildcard);
    FUZZ_CHECK(out.rooted == (!rest.empty() && is_separator(rest[0])));
    const std::size_t cwd_part = cwd_length > 1 ? cwd_length + 1 : 1;
    FUZZ_CHECK(2 + (out.rooted ? 0 : cwd_part) + rest.size() <= 129);

    std::vector<std::string> written = split_parts(out.rooted ? rest.substr(1) : rest);
    FUZZ_CHECK(written.size() == out.parts.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::string& w = written[i];
        const std::size_t dot = w.find('.');
        FUZZ_CHECK(!w.empty());
        FUZZ_CHECK(dot == std::string::npos || dot <= 8);
        const std::string expected =
            dot == std::string::npos && w.size() > 8 ? w.substr(0, 8) + "." + w.substr(8) : w;
        FUZZ_CHECK(out.parts[i] == expected);
    }
    FUZZ_CHECK(!is_device(out.parts.back()));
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
