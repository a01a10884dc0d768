// The text-line reader and writer: whatever a file holds, the buffered reader
// gives the lines of the reference reading, however the bytes arrive; the
// writer puts out each line with CR LF; and written lines read back as the
// same lines unless one of them ends with an LF, which takes the following
// line ends into it.
#include "basic/strings.h"
#include "basic/text_channels.h"
#include "dos/failure.h"
#include "fuzz_check.h"
#include "memory_files.h"
#include "reference_lines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Reads every line of the file as the program's scan does; false when a line
// was too long for the memory for text.
bool read_all(zebfuzz::MemoryFiles& files, const std::string& name,
              std::vector<std::string>& lines) {
    basic::TextChannels channels(files);
    channels.open_input(1, name);
    try {
        while (!channels.at_end(1))
            lines.emplace_back(channels.read_line(1));
    } catch (const dos::Failure& failure) {
        FUZZ_CHECK(failure.number() == 14);
        return false;
    }
    channels.close(1);
    return true;
}

bool ends_with_lf(const std::string& line) {
    return !line.empty() && line.back() == '\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses how many bytes a read delivers at most.
    const std::size_t piece = data[0] % 8 == 0 ? 0 : data[0];
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::vector<std::string> expected = zebfuzz::reference_lines(file);
    bool too_long = false;
    for (const std::string& line : expected)
        too_long = too_long || line.size() > basic::kLongestText;

    zebfuzz::MemoryFiles files(piece);
    files.put("\\IN.TXT", file);
    std::vector<std::string> lines;
    const bool read = read_all(files, "\\IN.TXT", lines);
    FUZZ_CHECK(read == !too_long);
    if (!read)
        return 0;
    FUZZ_CHECK(lines == expected);

    // Writing: each line's bytes, then CR LF, across the 512-byte buffer.
    {
        basic::TextChannels channels(files);
        channels.open_output(2, "\\OUT.TXT");
        for (const std::string& line : lines)
            channels.write_line(2, line);
        channels.close(2);
    }
    FUZZ_CHECK(files.get("\\OUT.TXT") == zebfuzz::reference_written(lines));

    // Reading back what was written.
    std::vector<std::string> again;
    FUZZ_CHECK(read_all(files, "\\OUT.TXT", again));
    FUZZ_CHECK(again == zebfuzz::reference_lines(files.get("\\OUT.TXT")));
    bool lf_end = false;
    for (const std::string& line : lines)
        lf_end = lf_end || ends_with_lf(line);
    if (!lf_end)
        FUZZ_CHECK(again == lines);
    return 0;
}
