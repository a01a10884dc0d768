// Locate message file: the path for a routing line equals a direct reading of
// the path rule, and a path that the stripper accepts (no separator but its
// four own) names a file in one mail directory under \zeb\mail.
#include "dos/dos_name.h"
#include "dos/failure.h"
#include "fuzz_check.h"
#include "stripper/locate.h"
#include "stripper/state.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The message number follows the first "#:" (or, without one, starts at
// the line's colon), after any DC4 bytes, and runs to the next blank.
std::string reference_path(const std::string& line) {
    std::size_t hash = line.find("#:");
    std::size_t start = hash == std::string::npos ? 1 : hash + 2;
    while (start < line.size() && line[start] == '\x14')
        ++start;
    std::string number;
    for (std::size_t i = start; i < line.size() && line[i] != ' '; ++i)
        number += line[i];
    std::string zeros;
    if (number.size() >= 1 && number.size() <= 5)
        zeros.assign(6 - number.size(), '0');
    std::string last = number.empty() ? "" : number.substr(number.size() - 1);
    return "\\zeb\\mail\\mail" + last + "\\M_" + zeros + number + ".MES";
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line = "R:" + std::string(reinterpret_cast<const char*>(data), size);
    zeb::StatementMarker at;
    const std::string path = zeb::locate_message_file(line, at);
    FUZZ_CHECK(path == reference_path(line));
    FUZZ_CHECK(at.current == 10860);

    if (std::count_if(path.begin(), path.end(), is_separator) != 4)
        return 0;
    // Four separators: \zeb\mail\mail<c>\<leaf>; no part climbs out.
    try {
        dos::DosName name = dos::check_dos_name(path, dos::NameUse::Open, 1);
        FUZZ_CHECK(name.rooted);
        FUZZ_CHECK(name.parts.size() == 4);
        FUZZ_CHECK(name.parts[0] == "zeb" && name.parts[1] == "mail");
        FUZZ_CHECK(name.parts[2].compare(0, 4, "mail") == 0);
        for (const std::string& part : name.parts)
            FUZZ_CHECK(part != "." && part != "..");
    } catch (const dos::Failure&) {
        // A bad name fails when the message is opened; nothing is touched.
    }
    return 0;
}
