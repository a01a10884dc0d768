// Strip routing header: the rewritten message holds what a small independent
// reading of the rule gives (first line kept, the first run of routing lines
// cut to its last line and written before the line that ends it, later
// routing lines dropped, all else kept), copied back through the work file
// by the text-line rules; the work file is gone afterwards.
#include "basic/strings.h"
#include "dos/console.h"
#include "dos/keyboard.h"
#include "fuzz_check.h"
#include "memory_files.h"
#include "reference_lines.h"
#include "stripper/program.h"
#include "stripper/strip.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string kMessage = "\\zeb\\mail\\mail1\\M_000001.MES";
const std::string kWork = "\\zeb\\zebstrip.$$$";

class NoKeys : public dos::Keyboard {
  public:
    std::string poll() override { return "x"; }
};

std::vector<std::string> reference_strip(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    std::string held;
    bool have_held = false, closed = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool routing = line.size() >= 2 && line[0] == 'R' && line[1] == ':';
        if (i == 0) {
            out.push_back(line);
        } else if (!routing) {
            if (have_held) {
                out.push_back(held);
                have_held = false;
                closed = true;
            }
            out.push_back(line);
        } else if (!closed) {
            held = line;
            have_held = true;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t piece = data[0] % 8 == 0 ? 0 : data[0];
    const std::string message(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> lines = zebfuzz::reference_lines(message);
    for (const std::string& line : lines)
        if (line.size() > basic::kLongestText)
            return 0; // failure 14, covered by the text-line target

    zebfuzz::MemoryFiles files(piece);
    files.put(kMessage, message);
    std::string screen;
    dos::Console console(dos::Console::Mode::Plain, [&](std::string_view s) { screen += s; });
    NoKeys keys;
    zeb::RunOutcome outcome;
    zeb::Program p(console, keys, files, outcome);
    p.st.work_file = kWork;
    p.st.first_line_mark = 1;

    zeb::strip_routing_header(p, kMessage);
    console.flush();

    const std::string work = zebfuzz::reference_written(reference_strip(lines));
    const std::string expected = zebfuzz::reference_written(zebfuzz::reference_lines(work));
    FUZZ_CHECK(files.get(kMessage) == expected);
    FUZZ_CHECK(!files.exists(kWork));
    FUZZ_CHECK(p.st.first_line_mark == 0 || lines.empty());
    FUZZ_CHECK(!p.st.message_at_risk);
    FUZZ_CHECK(screen.find("...rewriting  " + kMessage) != std::string::npos);
    return 0;
}
