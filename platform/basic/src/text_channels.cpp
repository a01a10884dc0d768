#include "basic/text_channels.h"

#include "basic/line_scan.h"
#include "basic/strings.h"
#include "dos/failure.h"

#include <algorithm>
#include <cstring>

namespace basic {

namespace {
constexpr char kCtrlZ = '\x1a';
} // namespace

void TextChannels::bad_channel() {
    throw dos::Failure(52);
}

void TextChannels::note_message(int number, const std::string& message) {
    if (is_open(number))
        files_.note_message(channels_[static_cast<std::size_t>(number)].handle, message);
}

bool TextChannels::is_open(int number) const {
    return number >= 1 && number <= kChannels && channels_[static_cast<std::size_t>(number)].open;
}

void TextChannels::open(int number, const std::string& name, bool output) {
    Channel& c = channel(number);
    if (c.open)
        throw dos::Failure(55);
    int handle = output ? files_.open_write(name) : files_.open_read(name);
    // The buffer's bytes and the storage for long lines stay for the next file.
    c.open = true;
    c.output = output;
    c.handle = handle;
    c.data_ended = false;
    c.holds_nul = false;
    c.pos = 0;
    c.len = 0;
}

void TextChannels::open_input(int number, const std::string& name) {
    open(number, name, false);
}

void TextChannels::open_output(int number, const std::string& name) {
    open(number, name, true);
}

// Refills the used-up buffer; nothing after a Ctrl-Z is ever read.
bool TextChannels::refill(Channel& c) {
    if (c.data_ended)
        return false;
    c.pos = 0;
    c.len = files_.read(c.handle, c.buffer.data(), kBufferSize);
    if (c.len == 0) {
        c.data_ended = true;
        return false;
    }
    if (const void* z = std::memchr(c.buffer.data(), kCtrlZ, c.len)) {
        c.len = static_cast<std::size_t>(static_cast<const char*>(z) - c.buffer.data());
        c.data_ended = true;
    }
    c.holds_nul = std::memchr(c.buffer.data(), '\0', c.len) != nullptr;
    return c.pos < c.len;
}

// The general case: over buffer edges, with NULs left out and CRs that come
// right after an LF taken as ordinary characters.
std::string_view TextChannels::read_line_across(Channel& c) {
    std::string& line = c.across;
    line.clear();
    bool after_lf = false; // the last byte taken was an LF
    while (has_byte(c)) {
        // The bytes up to the next CR or NUL go into the line at once; an LF
        // among them matters only when it comes right before a CR.
        const char* start = c.buffer.data() + c.pos;
        const char* end = c.buffer.data() + c.len;
        const char* stop = find_cr_or_nul(start, end);
        if (stop > start) {
            std::size_t n = static_cast<std::size_t>(stop - start);
            if (line.size() + n > kLongestText)
                throw dos::Failure(14);
            line.append(start, n);
            after_lf = stop[-1] == '\n';
            c.pos += n;
        }
        if (stop == end)
            continue;
        ++c.pos;
        if (*stop == '\0')
            continue; // left out
        if (!after_lf) {
            if (has_byte(c) && c.buffer[c.pos] == '\n')
                ++c.pos;
            return line;
        }
        // A CR right after an LF is an ordinary character.
        if (line.size() + 1 > kLongestText)
            throw dos::Failure(14);
        line.push_back('\r');
        after_lf = false;
    }
    return line;
}

void TextChannels::write_line_across(Channel& c, std::string_view line) {
    put(c, line);
    put(c, "\r\n");
}

// Adds bytes to the buffer; a full buffer is written when more bytes come.
void TextChannels::put(Channel& c, std::string_view bytes) {
    while (!bytes.empty()) {
        if (c.len == kBufferSize) {
            files_.write(c.handle, c.buffer.data(), c.len);
            c.len = 0;
        }
        std::size_t n = std::min(bytes.size(), kBufferSize - c.len);
        std::memcpy(c.buffer.data() + c.len, bytes.data(), n);
        c.len += n;
        bytes.remove_prefix(n);
    }
}

void TextChannels::close(int number) {
    Channel& c = channel(number);
    if (!c.open)
        return;
    c.open = false;
    int handle = c.handle;
    std::size_t unwritten = c.output ? c.len : 0;
    c.len = 0;
    if (unwritten > 0) {
        try {
            files_.write(handle, c.buffer.data(), unwritten);
        } catch (const dos::Failure&) {
            try {
                files_.close(handle);
            } catch (const dos::Failure&) {
                // The write failure is the one to report.
            }
            throw;
        }
    }
    files_.close(handle);
}

void TextChannels::close_all() {
    for (int number = 1; number <= kChannels; ++number)
        close(number);
}

} // namespace basic
