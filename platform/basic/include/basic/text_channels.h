#ifndef BASIC_TEXT_CHANNELS_H
#define BASIC_TEXT_CHANNELS_H

#include "basic/line_scan.h"
#include "dos/file_services.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace basic {

// Numbered channels for text files, each with its own 512-byte buffer, read
// and written by the text-line rules: a CR ends a line (an LF right after it
// belongs to the line end), an LF is an ordinary character and so is a CR
// right after it, NUL bytes are left out, a Ctrl-Z ends the data, the end of
// the data ends the last line; a line is written with CR LF after it.
class TextChannels {
  public:
    static constexpr int kChannels = 15;
    static constexpr std::size_t kBufferSize = 512;

    explicit TextChannels(dos::FileServices& files) : files_(files) {}

    void open_input(int channel, const std::string& name);
    void open_output(int channel, const std::string& name);
    // True when no byte of the file's data remains (may read the next buffer).
    bool at_end(int channel) { return !has_byte(in_use(channel, false)); }
    // The next line. What it shows stays as it is until the channel is read
    // again or closed; a line that lies whole in the buffer is shown there.
    std::string_view read_line(int channel) {
        Channel& c = in_use(channel, false);
        std::string_view line;
        if (!take_line_in_buffer(c, line))
            line = read_line_across(c);
        return line;
    }
    void write_line(int channel, std::string_view line) {
        Channel& c = in_use(channel, true);
        // Most lines fit in what the buffer has left.
        if (line.size() + 2 <= kBufferSize - c.len) {
            char* at = c.buffer.data() + c.len;
            std::memcpy(at, line.data(), line.size());
            at[line.size()] = '\r';
            at[line.size() + 1] = '\n';
            c.len += line.size() + 2;
            return;
        }
        write_line_across(c, line);
    }
    // Writes what the buffer still holds and closes; the channel is free
    // afterwards even when that fails.
    void close(int channel);
    // Closes every open channel, lowest number first; a failure leaves the
    // failed channel closed and the later ones open.
    void close_all();
    bool is_open(int channel) const;
    // Notes with the channel's file the message whose text it holds; never fails.
    void note_message(int channel, const std::string& message);

  private:
    struct Channel {
        bool open = false;
        bool output = false;
        int handle = 0;
        bool data_ended = false; // physical end or Ctrl-Z reached
        bool holds_nul = false;  // the buffer holds a NUL byte
        std::size_t pos = 0;
        std::size_t len = 0;
        std::array<char, kBufferSize + kScanSlack> buffer{};
        std::string across; // a line put together from more than one buffer
    };

    Channel& channel(int number) {
        if (number < 1 || number > kChannels) [[unlikely]]
            bad_channel();
        return channels_[static_cast<std::size_t>(number)];
    }
    void open(int number, const std::string& name, bool output);
    // The channel open in the given direction; anything else is failure 52.
    Channel& in_use(int number, bool output) {
        Channel& c = channel(number);
        if (!c.open || c.output != output) [[unlikely]]
            bad_channel();
        return c;
    }
    [[noreturn]] static void bad_channel();
    bool has_byte(Channel& c) { return c.pos < c.len || refill(c); }
    // Kept out of line, so that the calls that find a byte stay short.
    [[gnu::noinline]] bool refill(Channel& c);
    // Most lines lie whole in the buffer, with neither a NUL nor an LF right
    // before their CR, and the byte after the CR is in the buffer too: such
    // a line is taken here, where the calls are made. Without a NUL in the
    // buffer only the CR is looked for, by the C library's search.
    static bool take_line_in_buffer(Channel& c, std::string_view& line) {
        if (c.pos >= c.len)
            return false;
        const char* start = c.buffer.data() + c.pos;
        const char* end = c.buffer.data() + c.len;
        const char* stop = c.holds_nul
                               ? find_cr_or_nul(start, end)
                               : static_cast<const char*>(std::memchr(start, '\r', c.len - c.pos));
        if (stop == nullptr || stop + 1 >= end || *stop != '\r' ||
            (stop != start && stop[-1] == '\n'))
            return false;
        line = std::string_view(start, static_cast<std::size_t>(stop - start));
        c.pos = static_cast<std::size_t>(stop + 1 - c.buffer.data());
        if (c.buffer[c.pos] == '\n')
            ++c.pos;
        return true;
    }
    // The rest: lines over buffer edges, with NULs or CRs after an LF.
    [[gnu::noinline]] std::string_view read_line_across(Channel& c);
    [[gnu::noinline]] void write_line_across(Channel& c, std::string_view line);
    void put(Channel& c, std::string_view bytes);

    dos::FileServices& files_;
    std::array<Channel, kChannels + 1> channels_{};
};

} // namespace basic

#endif
