#ifndef BASIC_TEXT_CHANNELS_H
#define BASIC_TEXT_CHANNELS_H

#include "basic/line_scan.h"
#include "dos/file_services.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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
    // An input channel reads its 512-byte buffers one after the other into a
    // window of this size, so that a line across a buffer edge lies whole in
    // it and is shown there.
    static constexpr std::size_t kWindow = 8 * kBufferSize;
    static_assert(kBufferSize == kMarkedBytes, "a buffer read is marked as a whole");

    explicit TextChannels(dos::FileServices& files) : files_(files) {}

    void open_input(int channel, const std::string& name);
    void open_output(int channel, const std::string& name);
    // True when no byte of the file's data remains (may read the next buffer).
    bool at_end(int channel) { return !has_byte(in_use(channel, false)); }
    // The next line. What it shows stays as it is until the channel is read
    // again (at_end too) or closed; a line that lies whole in the window is
    // shown there.
    std::string_view read_line(int channel) {
        Channel& c = in_use(channel, false);
        std::string_view line;
        if (!take_line_in_buffer(c, line))
            line = read_line_on(c);
        return line;
    }
    void write_line(int channel, std::string_view line) {
        Channel& c = in_use(channel, true);
        // Most lines fit in what the buffer has left.
        if (line.size() + 2 <= kBufferSize - c.len) {
            char* at = c.out + c.len;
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
    // Keeps a note with the channel's file (FileServices::note_on_file);
    // never fails.
    void note_on_file(int channel, const std::string& note);
    // Of an input channel, as BASIC's SEEK and LOF tell them: the bytes of
    // the file taken into lines so far, and the file's length when it was
    // opened (dos::FileServices::kLengthUnknown where the files cannot say).
    std::size_t position(int channel) {
        const Channel& c = in_use(channel, false);
        return c.buffer_at + (c.pos - c.base);
    }
    std::size_t length(int channel) { return files_.length(in_use(channel, false).handle); }
    // Whether the data of an input channel ended inside its last line read,
    // with no CR to end that line.
    bool ended_without_line_end(int channel) { return in_use(channel, false).unended; }

  private:
    struct Channel {
        // Closed, or open in one direction: one byte, so that the check
        // every read and write makes is one comparison.
        enum class Use : unsigned char { Closed, Input, Output };
        Use use = Use::Closed;
        bool open() const { return use != Use::Closed; }
        bool output() const { return use == Use::Output; }
        int handle = 0;
        bool data_ended = false; // physical end or Ctrl-Z reached
        bool holds_nul = false;  // the last buffer read holds a NUL byte
        // Offsets in bytes: an output channel's buffer is [0, len); an input
        // channel's last buffer read is [base, len), pos the next byte.
        std::size_t base = 0;
        bool unended = false; // the data ended inside the last line read
        std::size_t pos = 0;
        std::size_t len = 0;
        std::array<std::uint64_t, kMarkWords> crs{}; // the CRs of [base, len)
        std::vector<char> bytes;                     // kept from one file to the next
        // An output channel's buffer: the file services' room for the next
        // chunk where they have one, so that it goes to them without a copy,
        // else bytes.
        char* out = nullptr;
        std::string across;        // a line that does not fit the window, or holds NULs
        std::size_t buffer_at = 0; // where in the file the last buffer read begins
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
        if (c.use != (output ? Channel::Use::Output : Channel::Use::Input)) [[unlikely]]
            bad_channel();
        return c;
    }
    [[noreturn]] static void bad_channel();
    bool has_byte(Channel& c) { return c.pos < c.len || refill(c, nullptr); }
    // Reads the next buffer; with keep, the bytes from *keep on stay in the
    // window before it (*keep is where they are afterwards). False at the
    // end of the data. Kept out of line, so that the calls that find a byte
    // stay short.
    [[gnu::noinline]] bool refill(Channel& c, std::size_t* keep);
    // Most lines lie whole in the buffer, with no LF right before their CR,
    // and the byte after the CR is in the buffer too: such a line is taken
    // here, where the calls are made, from the CR marks of the buffer.
    static bool take_line_in_buffer(Channel& c, std::string_view& line) {
        if (c.holds_nul)
            return false;
        const std::size_t cr =
            c.base + next_marked_cr(c.crs.data(), c.pos - c.base, c.len - c.base);
        if (cr + 1 >= c.len || (cr != c.pos && c.bytes[cr - 1] == '\n'))
            return false;
        line = std::string_view(c.bytes.data() + c.pos, cr - c.pos);
        c.pos = cr + 1;
        if (c.bytes[c.pos] == '\n')
            ++c.pos;
        return true;
    }
    // The rest: lines over buffer edges, CRs after an LF, NULs.
    [[gnu::noinline]] std::string_view read_line_on(Channel& c);
    std::string_view read_line_across(Channel& c, bool after_lf);
    [[gnu::noinline]] void write_line_across(Channel& c, std::string_view line);
    void put(Channel& c, std::string_view bytes);
    void take_room(Channel& c);

    dos::FileServices& files_;
    std::array<Channel, kChannels + 1> channels_{};
};

} // namespace basic

#endif
