// A whole run of zebstrip on a drive in memory, with the command tail and the
// list file from the input and a message for every routing line that names
// one with an even last digit (unless it is the list file). Whatever the
// routing lines hold, the run writes, creates and deletes nothing but the
// list file, the work file, the message files its routing lines name inside
// \zeb\mail and the names that keep a text (an earlier run's work file, a
// message's new text); every message ends either as it was or rewritten; the
// work file is gone and the list file deleted after any run that read the
// options, while the title display (/V) touches no file; the exit status is 0.
#include "dos/console.h"
#include "dos/keyboard.h"
#include "fuzz_check.h"
#include "memory_files.h"
#include "stripper/locate.h"
#include "stripper/options.h"
#include "stripper/outcome.h"
#include "stripper/run.h"
#include "stripper/state.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string kWork = "\\zeb\\zebstrip.$$$";
const std::string kMessage = "From Q1ZEB\r\nR:1 Q1ZEB\r\nR:2\r\nbody\r\nR:3\r\nend\r\n";
const std::string kStripped = "From Q1ZEB\r\nR:2\r\nbody\r\nend\r\n";

class AnyKey : public dos::Keyboard {
  public:
    std::string poll() override { return "x"; }
};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// A path of one of the mail directories: \zeb\mail\mail<c>\<name>.
bool in_mail_directory(const std::string& path) {
    const std::string u = upper(path);
    return u.size() > 16 && u.compare(0, 14, "\\ZEB\\MAIL\\MAIL") == 0 && u[15] == '\\' &&
           std::count_if(u.begin(), u.end(), is_separator) == 4;
}

// A name that keeps a text no run may lose: base.SAV or base.S01 to .S09,
// in the directory `where` (ending in a backslash).
bool is_keep_name(const std::string& u, const std::string& where, const std::string& base) {
    const std::string start = where + base + ".S";
    if (u.size() != start.size() + 2 || u.compare(0, start.size(), start) != 0)
        return false;
    const std::string ext = u.substr(start.size());
    return ext == "AV" || (ext[0] == '0' && ext[1] >= '1' && ext[1] <= '9');
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The first line is the command tail, the rest the list file.
    const std::size_t end = input.find('\n');
    const std::string tail = input.substr(0, end);
    const std::string list = end == std::string::npos ? "" : input.substr(end + 1);

    zeb::ZebState options;
    options.command_tail = zeb::program_command_tail(tail);
    zeb::StatementMarker marker;
    bool has_options = true;
    try {
        zeb::take_options(options, marker);
    } catch (...) {
        has_options = false;
    }
    const bool title_only = options.command_tail.find("/V") != std::string::npos;

    zebfuzz::MemoryFiles files;
    std::map<std::string, std::string> messages; // upper-cased path -> path
    if (has_options && !options.list_file.empty())
        files.put(options.list_file, list);
    for (const std::string& line : lines_of(list)) {
        if (line.size() < 2 || line.compare(0, 2, "R:") != 0)
            continue;
        zeb::StatementMarker at;
        const std::string path = zeb::locate_message_file(line, at);
        const char last = path[path.size() - 5];
        const bool is_list = has_options && upper(path) == upper(options.list_file);
        if (in_mail_directory(path) && last >= '0' && last <= '9' && (last - '0') % 2 == 0 &&
            !is_list) {
            files.put(path, kMessage);
            messages[upper(path)] = path;
        }
    }

    std::string screen;
    dos::Console console(dos::Console::Mode::Plain, [&](std::string_view s) { screen += s; });
    AnyKey keys;
    zeb::RunOutcome outcome;
    FUZZ_CHECK(zeb::run_zebstrip(tail, console, keys, files, outcome) == 0);

    for (const std::string& name : files.changed_names()) {
        const std::string u = upper(name);
        bool allowed = u == upper(kWork) || (has_options && u == upper(options.list_file)) ||
                       messages.count(u) != 0 || is_keep_name(u, "\\ZEB\\", "ZEBSTRIP");
        for (const auto& [key, path] : messages) {
            // \ZEB\MAIL\MAILc\ and the message's name without its extension.
            const std::string where = key.substr(0, 16);
            const std::string base = key.substr(16, key.find('.', 16) - 16);
            allowed = allowed || is_keep_name(u, where, base) || is_keep_name(u, "\\ZEB\\", base);
        }
        if (!allowed)
            std::fprintf(stderr, "changed outside its files: %s\n", name.c_str());
        FUZZ_CHECK(allowed);
    }
    for (const auto& [key, path] : messages) {
        FUZZ_CHECK(files.exists(path));
        FUZZ_CHECK(files.get(path) == kMessage || files.get(path) == kStripped);
    }
    if (title_only) {
        // The title display touches no file.
        FUZZ_CHECK(files.changed_names().empty());
        return 0;
    }
    FUZZ_CHECK(!files.exists(kWork));
    if (has_options)
        FUZZ_CHECK(!files.exists(options.list_file));
    return 0;
}
