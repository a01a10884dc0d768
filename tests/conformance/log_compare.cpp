/*
 * Reduces conformance logs to the lines worth comparing and reports where two of them first part.
 * ReadExpectedDifferences turns the rules text into compiled entries, Compared applies them to one
 * log at a time, and Difference takes two such reduced logs. Both logs need the same program name
 * and the same entries, or lines dropped from one side would show up as differences.
 */
#include "log_compare.h"

#include <algorithm>
#include <sstream>

namespace conformance {

namespace {

std::string Trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline splits at '\n' only, so the '\r' of a CRLF log is removed here; otherwise equal
        // lines from the two systems would differ.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// WM_PAINT, WM_ERASEBKGND and WM_NCHITTEST come as often as the display
// exposes a window or the pointer moves over it, which differs from run to
// run under a virtual X display: their place among the program's calls and
// other messages is compared, not how many come in a row.
bool Repeatable(const std::string& line) {
    // The colon and the '$' hold the match to the whole message name at the end of the line:
    // "main: WM_PAINT" matches, "main: WM_NCPAINT" does not.
    static const std::regex kRepeatable(": WM_(PAINT|ERASEBKGND|NCHITTEST)$", std::regex::extended);
    return std::regex_search(line, kRepeatable);
}

// "*", the program's name, or a list of names with commas between them.
bool NamesProgram(const std::string& programs, const std::string& program) {
    if (programs == "*")
        return true;
    std::size_t from = 0;
    for (;;) {
        std::size_t comma = programs.find(',', from);
        // For the last name comma is npos, and substr cuts the oversized length to what remains of
        // the string.
        std::string name = Trimmed(programs.substr(from, comma - from));
        if (name == program)
            return true;
        if (comma == std::string::npos)
            return false;
        from = comma + 1;
    }
}

} // namespace

std::vector<ExpectedDifference> ReadExpectedDifferences(const std::string& text,
                                                        std::string* problem) {
    std::vector<ExpectedDifference> expected;
    // Blank and comment lines are counted too, so the number in a problem is the line's place in
    // the file.
    int number = 0;
    for (const std::string& raw : Lines(text)) {
        ++number;
        std::string line = Trimmed(raw);
        if (line.empty() || line[0] == '#')
            continue;
        // The pattern may hold '|' itself: the program ends at the first one
        // and the reason begins after the last.
        auto first = line.find('|');
        auto last = line.rfind('|');
        ExpectedDifference entry;
        // With fewer than two bars the entry's parts stay empty, and the check below refuses the
        // line.
        if (first != std::string::npos && last != first) {
            entry.program = Trimmed(line.substr(0, first));
            entry.pattern = Trimmed(line.substr(first + 1, last - first - 1));
            entry.reason = Trimmed(line.substr(last + 1));
        }
        if (entry.program.empty() || entry.pattern.empty() || entry.reason.empty()) {
            *problem = "line " + std::to_string(number) + ": not \"program | pattern | reason\"";
            return {};
        }
        try {
            entry.regex = std::regex(entry.pattern, std::regex::extended);
        } catch (const std::regex_error&) {
            *problem = "line " + std::to_string(number) + ": the pattern does not compile";
            return {};
        }
        expected.push_back(std::move(entry));
    }
    // An empty problem is the sign of success: an empty result alone could also come from a text
    // holding nothing but comments.
    problem->clear();
    return expected;
}

std::vector<std::string> Compared(const std::string& log, const std::string& program,
                                  const std::vector<ExpectedDifference>& expected) {
    std::vector<std::string> kept;
    for (const std::string& line : Lines(log)) {
        bool dropped = std::any_of(expected.begin(), expected.end(), [&](const auto& entry) {
            return NamesProgram(entry.program, program) && std::regex_search(line, entry.regex);
        });
        if (dropped)
            continue;
        // Looks at the last kept line, not the last one read, so a dropped line between two
        // repeats does not keep them apart.
        if (!kept.empty() && kept.back() == line && Repeatable(line))
            continue;
        kept.push_back(line);
    }
    return kept;
}

std::string Difference(const std::vector<std::string>& standin,
                       const std::vector<std::string>& windows) {
    std::size_t at = 0;
    while (at < standin.size() && at < windows.size() && standin[at] == windows[at])
        ++at;
    if (at == standin.size() && at == windows.size())
        return "";
    constexpr std::size_t kContext = 3;
    // Guards the unsigned subtraction: a difference at index 5 starts the excerpt at 2, one at
    // index 2 starts it at 0.
    std::size_t from = at > kContext ? at - kContext : 0;
    std::ostringstream out;
    out << "the logs part at compared line " << at + 1 << "\n";
    auto side = [&](const char* name, const std::vector<std::string>& lines) {
        out << name << ":\n";
        // Ends before at + 6, so each side shows at most three lines before the difference and six
        // from it on.
        for (std::size_t i = from; i < std::min(lines.size(), at + 2 * kContext); ++i)
            out << (i == at ? "  > " : "    ") << lines[i] << "\n";
        // This side ran out of lines first, so no line could carry the marker and the end of the
        // log carries it instead.
        if (at >= lines.size())
            out << "  > (end of log)\n";
    };
    side("stand-in", standin);
    side("windows", windows);
    return out.str();
}

} // namespace conformance
