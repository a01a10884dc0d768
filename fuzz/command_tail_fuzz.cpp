// The command tail and the options: the host arguments are joined with one
// blank; the program's tail stops at CR or NUL, loses its leading blanks and
// has a to z upper-cased; "/C:" and "/F:" give the values a direct reading of
// the option rules gives, and a "/C:" value without a blank after it fails
// with 5 at 10250.
#include "dos/command_tail.h"
#include "dos/failure.h"
#include "fuzz_check.h"
#include "stripper/options.h"
#include "stripper/state.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string reference_tail(const std::string& raw) {
    std::string tail;
    for (char c : raw) {
        if (c == '\r' || c == '\0')
            break;
        tail += c;
    }
    std::size_t start = 0;
    while (start < tail.size() && tail[start] == ' ')
        ++start;
    tail.erase(0, start);
    for (char& c : tail)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return tail;
}

struct Options {
    bool fails = false;
    std::string callsign, list_file;
};

// Positions as the program counts them: the value of "/C:" starts three
// bytes after the option (at byte 2 without one) and ends at the first blank
// from there; "/F:" runs to the end (from byte 2 without one).
Options reference_options(const std::string& tail) {
    Options o;
    std::size_t c = tail.find("/C:");
    std::size_t from = c == std::string::npos ? 2 : c + 3;
    std::size_t blank = from < tail.size() ? tail.find(' ', from) : std::string::npos;
    if (blank == std::string::npos) {
        o.fails = true;
        return o;
    }
    o.callsign = tail.substr(from, blank - from);
    std::size_t f = tail.find("/F:");
    std::size_t name_from = f == std::string::npos ? 2 : f + 3;
    o.list_file = name_from < tail.size() ? tail.substr(name_from) : "";
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);

    // Host arguments: the input split at its NUL bytes.
    std::vector<std::string> args{"zebstrip"};
    std::size_t at = 0;
    while (at <= raw.size()) {
        std::size_t nul = raw.find('\0', at);
        if (nul == std::string::npos)
            nul = raw.size();
        args.push_back(raw.substr(at, nul - at));
        at = nul + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::string joined;
    for (std::size_t i = 1; i < args.size(); ++i)
        joined += (i > 1 ? " " : "") + args[i];
    FUZZ_CHECK(dos::command_tail_from_args(static_cast<int>(argv.size()), argv.data()) == joined);

    zeb::ZebState s;
    s.command_tail = zeb::program_command_tail(raw);
    FUZZ_CHECK(s.command_tail == reference_tail(raw));

    const Options expected = reference_options(s.command_tail);
    zeb::StatementMarker marker;
    try {
        zeb::take_options(s, marker);
        FUZZ_CHECK(!expected.fails);
        FUZZ_CHECK(s.callsign == expected.callsign);
        FUZZ_CHECK(s.list_file == expected.list_file);
        FUZZ_CHECK(marker.current == 10270);
    } catch (const dos::Failure& failure) {
        FUZZ_CHECK(expected.fails);
        FUZZ_CHECK(failure.number() == 5);
        FUZZ_CHECK(marker.current == 10250);
    }
    return 0;
}
