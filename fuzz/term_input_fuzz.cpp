// The terminal input decoder. Any bytes, fed in any pieces, decode to the
// events of the same bytes fed at once; no byte sequence crashes it. A stream
// of mouse reports in either form (classic ESC [ M and SGR ESC [ <), the last
// one possibly cut short after its form, gives no key; and reports set between keys leave
// the keys of the stream exactly those of the keys alone.
#include "fuzz_check.h"
#include "term/key_decoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using win16::InputEvent;
using win16::term::DescribedKey;
using win16::term::InputDecoder;

class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    std::string_view rest() const {
        return {reinterpret_cast<const char*>(data_) + at_, size_ - std::min(at_, size_)};
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

bool same(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.vk == b.vk && a.ch == b.ch && a.alt == b.alt && a.ctrl == b.ctrl &&
           a.shift == b.shift && a.col == b.col && a.row == b.row;
}

bool same(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}

std::vector<InputEvent> keys_of(const std::vector<InputEvent>& events) {
    std::vector<InputEvent> keys;
    for (const InputEvent& e : events)
        if (e.kind == InputEvent::Kind::Key)
            keys.push_back(e);
    return keys;
}

// Feeds the bytes in pieces whose lengths come from `cuts`, then the wait.
std::vector<InputEvent> decode_in_pieces(std::string_view bytes, bool utf8,
                                         const std::vector<DescribedKey>& described, Bytes& cuts) {
    InputDecoder decoder(utf8, described);
    std::vector<InputEvent> events;
    while (!bytes.empty()) {
        std::size_t n = std::min<std::size_t>(bytes.size(), 1 + cuts.next() % 8);
        decoder.Feed(bytes.substr(0, n), events);
        bytes.remove_prefix(n);
    }
    decoder.Flush(events);
    FUZZ_CHECK(!decoder.Holding());
    return events;
}

std::string number(Bytes& in) {
    return std::to_string((in.next() | in.next() << 8) % 3000);
}

// One mouse report made from the input, in either form.
std::string mouse_report(Bytes& in) {
    const std::uint8_t form = in.next();
    const std::uint8_t code = in.next();
    if (form & 1) {
        std::string report = "\x1B[M";
        report += static_cast<char>(32 + code % 224);
        report += static_cast<char>(33 + in.next() % 223);
        report += static_cast<char>(33 + in.next() % 223);
        return report;
    }
    return "\x1B[<" + std::to_string(code) + ";" + number(in) + ";" + number(in) +
           (form & 2 ? "m" : "M");
}

// Keys that are whole in themselves, so that a report after them starts afresh.
std::string whole_key(Bytes& in) {
    // "\x1B" and "x" apart: an Esc before a letter is Alt with it.
    static const char* const kSequences[] = {"\x1B[A", "\x1B[1;5B", "\x1B[5~", "\x1B[6;3~",
                                             "\x1BOP", "\x1B[[A",   "\r",      "\t",
                                             "\x7F",   "\x1B\x78",  "\x1B[Z"};
    const std::uint8_t pick = in.next();
    if (pick < 0xC0)
        return std::string(1, static_cast<char>(0x20 + pick % 0x5F)); // printable ASCII
    return kSequences[pick % (sizeof kSequences / sizeof kSequences[0])];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const std::uint8_t mode = in.next();
    const bool utf8 = mode & 1;

    if ((mode & 6) == 0) {
        // Any bytes, with up to two key strings of a terminal description.
        std::vector<DescribedKey> described;
        for (int i = 0; i < (mode >> 3) % 3; ++i) {
            std::string sequence;
            for (std::size_t n = in.next() % 6; n > 0; --n)
                sequence += static_cast<char>(in.next());
            described.push_back({sequence, VK_F5, {}});
        }
        const std::string bytes(in.rest());
        const std::vector<InputEvent> whole = win16::term::DecodeInput(bytes, utf8, described);
        for (const InputEvent& e : whole) {
            FUZZ_CHECK(e.kind != InputEvent::Kind::Key || e.vk != 0);
            FUZZ_CHECK(e.col >= 0 && e.row >= 0);
        }
        Bytes cuts(data, size);
        FUZZ_CHECK(same(decode_in_pieces(bytes, utf8, described, cuts), whole));
        return 0;
    }

    if ((mode & 6) == 2) {
        // Nothing but mouse reports; the last may be cut short, after its
        // form is known (a lone "ESC [" at the wait is Alt+[).
        std::string stream, last;
        while (!in.empty()) {
            stream += last;
            last = mouse_report(in);
        }
        if ((mode & 8) && !last.empty())
            last.resize(std::max<std::size_t>(3, last.size() - 1 - mode / 16 % 4));
        stream += last;
        Bytes cuts(data, size);
        FUZZ_CHECK(keys_of(decode_in_pieces(stream, utf8, {}, cuts)).empty());
        return 0;
    }

    // Whole keys with mouse reports between them.
    std::string keys, mixed;
    while (!in.empty()) {
        if (in.next() & 1) {
            mixed += mouse_report(in);
        } else {
            const std::string key = whole_key(in);
            keys += key;
            mixed += key;
        }
    }
    Bytes cuts(data, size);
    const std::vector<InputEvent> alone = win16::term::DecodeInput(keys, utf8);
    FUZZ_CHECK(same(keys_of(decode_in_pieces(mixed, utf8, {}, cuts)), keys_of(alone)));
    return 0;
}
