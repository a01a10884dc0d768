// The text-line reader and writer: whatever a file holds, the buffered reader
// gives the lines of the reference reading, however the bytes arrive, and
// makes its reads where a reader with one 512-byte buffer makes them, each
// asking for a whole buffer; a line shown stays as it is while other
// channels are read and written; the writer puts out each line with CR LF;
// and written lines read back as the same lines unless one of them ends with
// an LF, which takes the following line ends into it.
#include "basic/strings.h"
#include "basic/text_channels.h"
#include "dos/failure.h"
#include "fuzz_check.h"
#include "memory_files.h"
#include "reference_lines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Hands every call on and counts the reads.
class CountedReads : public dos::FileServices {
  public:
    explicit CountedReads(dos::FileServices& files) : files_(files) {}
    std::size_t reads = 0;

    int open_read(const std::string& name) override { return files_.open_read(name); }
    int open_write(const std::string& name) override { return files_.open_write(name); }
    std::size_t read(int handle, char* buffer, std::size_t size) override {
        FUZZ_CHECK(size == basic::TextChannels::kBufferSize);
        ++reads;
        return files_.read(handle, buffer, size);
    }
    void write(int handle, const char* buffer, std::size_t size) override {
        files_.write(handle, buffer, size);
    }
    void close(int handle) override { files_.close(handle); }
    void remove(const std::string& name) override { files_.remove(name); }
    void rename(const std::string& from, const std::string& to) override {
        files_.rename(from, to);
    }
    void write_out() override { files_.write_out(); }

  private:
    dos::FileServices& files_;
};

// Reads every line of the file as the program's scan does, with the reads
// made when each step returned; false when a line was too long for the
// memory for text.
bool read_all(CountedReads& files, const std::string& name, std::vector<std::string>& lines,
              std::vector<std::size_t>& steps) {
    basic::TextChannels channels(files);
    channels.open_input(1, name);
    files.reads = 0;
    try {
        while (true) {
            bool at_end = channels.at_end(1);
            steps.push_back(files.reads);
            if (at_end)
                break;
            lines.emplace_back(channels.read_line(1));
            steps.push_back(files.reads);
        }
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

bool fits_text_memory(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (line.size() > basic::kLongestText)
            return false;
    return true;
}

// Two files read in turn on two channels, each line written to a third
// right after the other channel was read: every line shown must still be
// its own when it is checked and written.
void read_two_in_turn(CountedReads& files, const std::vector<std::string>& first,
                      const std::vector<std::string>& second, zebfuzz::MemoryFiles& memory) {
    basic::TextChannels channels(files);
    channels.open_input(1, "\\IN.TXT");
    channels.open_input(2, "\\OTHER.TXT");
    channels.open_output(3, "\\BOTH.TXT");
    std::vector<std::string> written;
    std::size_t i = 0;
    std::size_t j = 0;
    while (true) {
        const bool more_first = !channels.at_end(1);
        const std::string_view a = more_first ? channels.read_line(1) : std::string_view();
        const bool more_second = !channels.at_end(2);
        const std::string_view b = more_second ? channels.read_line(2) : std::string_view();
        if (!more_first && !more_second)
            break;
        if (more_second) {
            channels.write_line(3, b);
            FUZZ_CHECK(j < second.size() && b == second[j]);
            written.push_back(second[j++]);
        }
        if (more_first) {
            channels.write_line(3, a);
            FUZZ_CHECK(i < first.size() && a == first[i]);
            written.push_back(first[i++]);
        }
    }
    FUZZ_CHECK(i == first.size() && j == second.size());
    channels.close_all();
    FUZZ_CHECK(memory.get("\\BOTH.TXT") == zebfuzz::reference_written(written));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses how many bytes a read delivers at most.
    const std::size_t piece = data[0] % 8 == 0 ? 0 : data[0];
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::vector<std::string> expected = zebfuzz::reference_lines(file);
    const bool too_long = !fits_text_memory(expected);

    zebfuzz::MemoryFiles memory(piece);
    CountedReads files(memory);
    memory.put("\\IN.TXT", file);
    std::vector<std::string> lines;
    std::vector<std::size_t> steps;
    const bool read = read_all(files, "\\IN.TXT", lines, steps);
    FUZZ_CHECK(read == !too_long);
    if (!read)
        return 0;
    FUZZ_CHECK(lines == expected);
    FUZZ_CHECK(steps == zebfuzz::reference_reads(file, piece));

    // Writing: each line's bytes, then CR LF, across the 512-byte buffer.
    {
        basic::TextChannels channels(files);
        channels.open_output(2, "\\OUT.TXT");
        for (const std::string& line : lines)
            channels.write_line(2, line);
        channels.close(2);
    }
    FUZZ_CHECK(memory.get("\\OUT.TXT") == zebfuzz::reference_written(lines));

    // Reading back what was written.
    std::vector<std::string> again;
    std::vector<std::size_t> again_steps;
    FUZZ_CHECK(read_all(files, "\\OUT.TXT", again, again_steps));
    FUZZ_CHECK(again == zebfuzz::reference_lines(memory.get("\\OUT.TXT")));
    bool lf_end = false;
    for (const std::string& line : lines)
        lf_end = lf_end || ends_with_lf(line);
    if (!lf_end)
        FUZZ_CHECK(again == lines);

    // The same bytes turned round at their middle, read in turn with the file.
    const std::string other = file.substr(file.size() / 2) + file.substr(0, file.size() / 2);
    const std::vector<std::string> other_expected = zebfuzz::reference_lines(other);
    if (fits_text_memory(other_expected)) {
        memory.put("\\OTHER.TXT", other);
        read_two_in_turn(files, expected, other_expected, memory);
    }
    return 0;
}
