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

void TextChannels::note_on_file(int number, const std::string& note) {
    if (is_open(number))
        files_.note_on_file(channels_[static_cast<std::size_t>(number)].handle, note);
}

bool TextChannels::is_open(int number) const {
    return number >= 1 && number <= kChannels && channels_[static_cast<std::size_t>(number)].open();
}

void TextChannels::open(int number, const std::string& name, bool output) {
    Channel& c = channel(number);
    if (c.open())
        throw dos::Failure(55);
    int handle = output ? files_.open_write(name) : files_.open_read(name);
    // The storage and its bytes stay for the next file.
    std::size_t need = output ? kBufferSize : kWindow + kScanSlack;
    if (c.bytes.size() < need)
        c.bytes.resize(need);
    c.use = output ? Channel::Use::Output : Channel::Use::Input;
    c.handle = handle;
    c.data_ended = false;
    c.holds_nul = false;
    c.base = 0;
    c.unended = false;
    c.pos = 0;
    c.len = 0;
    c.buffer_at = 0;
    c.out = nullptr;
    if (output)
        take_room(c);
}

// The output buffer goes where the file services keep the next chunk, where
// they have such a place.
void TextChannels::take_room(Channel& c) {
    char* room = files_.chunk_room(c.handle);
    c.out = room != nullptr ? room : c.bytes.data();
}

void TextChannels::open_input(int number, const std::string& name) {
    open(number, name, false);
}

void TextChannels::open_output(int number, const std::string& name) {
    open(number, name, true);
}

// Reads the next buffer when the last is used up, and marks its CRs in the
// same pass that looks for a NUL or a Ctrl-Z; nothing after a Ctrl-Z is ever
// read. Without keep the buffer goes to the front of the window; with it,
// after the bytes kept, which move to the front first when the buffer would
// not fit behind them (the caller sees that they fit).
bool TextChannels::refill(Channel& c, std::size_t* keep) {
    if (c.data_ended)
        return false;
    c.buffer_at += c.len - c.base; // whole: a buffer cut at a Ctrl-Z is the last
    std::size_t at = 0;
    if (keep != nullptr) {
        if (c.len + kBufferSize > kWindow) {
            std::size_t kept = c.len - *keep;
            std::memmove(c.bytes.data(), c.bytes.data() + *keep, kept);
            *keep = 0;
            c.pos = c.len = kept;
        }
        at = c.len;
    }
    char* into = c.bytes.data() + at;
    std::size_t n = std::min(files_.read(c.handle, into, kBufferSize), kBufferSize);
    c.base = c.pos = at;
    c.len = at + n;
    c.holds_nul = false;
    if (n == 0) {
        c.data_ended = true;
        return false;
    }
    if (n < kBufferSize)
        std::memset(into + n, ' ', kBufferSize - n);
    if (mark_buffer(into, c.crs.data())) {
        if (const void* z = std::memchr(into, kCtrlZ, n)) {
            std::size_t data = static_cast<std::size_t>(static_cast<const char*>(z) - into);
            std::memset(into + data, ' ', n - data);
            n = data;
            c.len = at + n;
            c.data_ended = true;
            mark_buffer(into, c.crs.data());
        }
        c.holds_nul = std::memchr(into, '\0', n) != nullptr;
    }
    return n > 0;
}

// A line that does not end where take_line_in_buffer looks: it goes over
// buffer edges, or has a CR right after an LF, or comes from a buffer with
// NULs. Over buffer edges the buffers are read on behind the line's start
// in the window, where the line is shown; one that outgrows the window, or
// meets a NUL, is put together in the channel's string.
std::string_view TextChannels::read_line_on(Channel& c) {
    if (!has_byte(c))
        return {};
    std::size_t start = c.pos;
    while (true) {
        if (c.holds_nul) {
            c.across.assign(c.bytes.data() + start, c.pos - start);
            return read_line_across(c, c.pos > start && c.bytes[c.pos - 1] == '\n');
        }
        const std::size_t cr =
            c.base + next_marked_cr(c.crs.data(), c.pos - c.base, c.len - c.base);
        if (cr < c.len) {
            c.pos = cr + 1;
            if (cr != start && c.bytes[cr - 1] == '\n')
                continue; // a CR right after an LF is an ordinary character
            const std::size_t length = cr - start;
            if (c.pos == c.len) {
                // The byte after the CR is in the next buffer.
                if (c.len - start + kBufferSize > kWindow) {
                    c.across.assign(c.bytes.data() + start, length);
                    if (has_byte(c) && c.bytes[c.pos] == '\n')
                        ++c.pos;
                    return c.across;
                }
                if (refill(c, &start) && c.bytes[c.pos] == '\n')
                    ++c.pos;
            } else if (c.bytes[c.pos] == '\n') {
                ++c.pos;
            }
            return std::string_view(c.bytes.data() + start, length);
        }
        // No line end in this buffer: the line goes on in the next.
        c.pos = c.len;
        if (c.len - start + kBufferSize > kWindow) {
            c.across.assign(c.bytes.data() + start, c.len - start);
            return read_line_across(c, c.bytes[c.len - 1] == '\n');
        }
        if (!refill(c, &start)) {
            c.unended = true;
            return std::string_view(c.bytes.data() + start, c.len - start);
        }
    }
}

// The general case, in the channel's string, which holds the line's start:
// over buffer edges, with NULs left out and CRs that come right after an LF
// taken as ordinary characters. after_lf: the last byte taken was an LF.
std::string_view TextChannels::read_line_across(Channel& c, bool after_lf) {
    std::string& line = c.across;
    while (has_byte(c)) {
        // The bytes up to the next CR or NUL go into the line at once; an LF
        // among them matters only when it comes right before a CR.
        const char* start = c.bytes.data() + c.pos;
        const char* end = c.bytes.data() + c.len;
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
            if (has_byte(c) && c.bytes[c.pos] == '\n')
                ++c.pos;
            return line;
        }
        // A CR right after an LF is an ordinary character.
        if (line.size() + 1 > kLongestText)
            throw dos::Failure(14);
        line.push_back('\r');
        after_lf = false;
    }
    c.unended = true;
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
            files_.write(c.handle, c.out, c.len);
            c.len = 0;
            take_room(c);
        }
        std::size_t n = std::min(bytes.size(), kBufferSize - c.len);
        std::memcpy(c.out + c.len, bytes.data(), n);
        c.len += n;
        bytes.remove_prefix(n);
    }
}

void TextChannels::close(int number) {
    Channel& c = channel(number);
    if (!c.open())
        return;
    const bool output = c.output();
    c.use = Channel::Use::Closed;
    int handle = c.handle;
    std::size_t unwritten = output ? c.len : 0;
    c.len = 0;
    if (unwritten > 0) {
        try {
            files_.write(handle, c.out, unwritten);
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
