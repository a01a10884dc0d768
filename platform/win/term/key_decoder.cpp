#include "key_decoder.h"

#include <algorithm>

#include "cp1252.h"

namespace win16::term {

namespace {

constexpr char kEsc = '\x1B';

// A sequence longer than this is no key or report of ours: it is dropped.
constexpr std::size_t kLongestSequence = 32;

const KeyCapability kKeyCapabilities[] = {
    {"kcuu1", VK_UP, {}},
    {"kcud1", VK_DOWN, {}},
    {"kcub1", VK_LEFT, {}},
    {"kcuf1", VK_RIGHT, {}},
    {"khome", VK_HOME, {}},
    {"kend", VK_END, {}},
    {"kpp", VK_PRIOR, {}},
    {"knp", VK_NEXT, {}},
    {"kich1", VK_INSERT, {}},
    {"kdch1", VK_DELETE, {}},
    {"kcbt", VK_TAB, {.shift = true}},
    {"kent", VK_RETURN, {}},
    {"kf1", VK_F1, {}},
    {"kf2", VK_F2, {}},
    {"kf3", VK_F3, {}},
    {"kf4", VK_F4, {}},
    {"kf5", VK_F5, {}},
    {"kf6", VK_F6, {}},
    {"kf7", VK_F7, {}},
    {"kf8", VK_F8, {}},
    {"kf9", VK_F9, {}},
    {"kf10", VK_F10, {}},
    {"kf11", VK_F11, {}},
    {"kf12", VK_F12, {}},
    {"kPRV5", VK_PRIOR, {.ctrl = true}},
    {"kNXT5", VK_NEXT, {.ctrl = true}},
    {"kf52", VK_F4, {.alt = true}}, // xterm numbers Alt+F4 as function key 52
};

// CSI n ~ (VT220): the key of each number.
const struct {
    int number;
    WORD vk;
} kTildeKeys[] = {
    {1, VK_HOME}, {2, VK_INSERT}, {3, VK_DELETE}, {4, VK_END},  {5, VK_PRIOR},
    {6, VK_NEXT}, {7, VK_HOME},   {8, VK_END},    {11, VK_F1},  {12, VK_F2},
    {13, VK_F3},  {14, VK_F4},    {15, VK_F5},    {17, VK_F6},  {18, VK_F7},
    {19, VK_F8},  {20, VK_F9},    {21, VK_F10},   {23, VK_F11}, {24, VK_F12},
};

// CSI x and SS3 x (xterm, both cursor-key modes): the key of each final byte.
const struct {
    char final;
    WORD vk;
    ShiftState state;
} kFinalKeys[] = {
    {'A', VK_UP, {}},
    {'B', VK_DOWN, {}},
    {'C', VK_RIGHT, {}},
    {'D', VK_LEFT, {}},
    {'H', VK_HOME, {}},
    {'F', VK_END, {}},
    {'P', VK_F1, {}},
    {'Q', VK_F2, {}},
    {'R', VK_F3, {}},
    {'S', VK_F4, {}},
    {'Z', VK_TAB, {.shift = true}},
};

// The control bytes that are keys; the others type nothing here.
const struct {
    char byte;
    const char* key;
} kControlKeys[] = {
    {'\r', "Enter"}, {'\n', "Enter"}, {'\t', "Tab"}, {'\b', "Backspace"}, {'\x7F', "Backspace"},
};

InputEvent KeyOf(WORD vk, ShiftState state) {
    for (const NamedKey& key : NamedKeys())
        if (key.vk == vk)
            return KeyEventOf(key, state);
    InputEvent event; // not reached: every key of the tables has a name
    return event;
}

// The xterm modifier parameter: 1 + shift 1, alt 2, ctrl 4, meta 8 (taken as Alt).
ShiftState Modifiers(int parameter, ShiftState state) {
    int bits = std::max(parameter - 1, 0);
    state.shift = state.shift || (bits & 1);
    state.alt = state.alt || (bits & 2) || (bits & 8);
    state.ctrl = state.ctrl || (bits & 4);
    return state;
}

std::vector<int> Numbers(std::string_view parameters) {
    std::vector<int> numbers(1, 0);
    for (char c : parameters) {
        if (c == ';')
            numbers.push_back(0);
        else if (c >= '0' && c <= '9')
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
    }
    return numbers;
}

// The length of the UTF-8 sequence a lead byte starts, or 0 for a byte that
// starts none.
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

std::span<const KeyCapability> KeyCapabilities() {
    return kKeyCapabilities;
}

InputDecoder::InputDecoder(bool utf8, std::vector<DescribedKey> described)
    : utf8_(utf8), described_(std::move(described)) {
    // The mouse report forms are decoded as reports whatever the description
    // calls them, and an empty string names no key.
    std::erase_if(described_, [](const DescribedKey& key) {
        return key.sequence.empty() || key.sequence.starts_with("\x1B[M") ||
               key.sequence.starts_with("\x1B[<");
    });
}

void InputDecoder::Feed(std::string_view bytes, std::vector<InputEvent>& out) {
    held_.append(bytes);
    while (!held_.empty()) {
        std::size_t used = Step(false, out);
        if (used == 0)
            return;
        held_.erase(0, used);
    }
}

void InputDecoder::Flush(std::vector<InputEvent>& out) {
    while (!held_.empty())
        held_.erase(0, std::max<std::size_t>(Step(true, out), 1));
}

std::size_t InputDecoder::Step(bool at_end, std::vector<InputEvent>& out) {
    if (tail_ == Tail::Classic) {
        // Any byte: the classic form's button and cell are bytes of any value.
        if (--tail_count_ == 0)
            tail_ = Tail::None;
        return 1;
    }
    if (tail_ == Tail::Sgr) {
        char byte = held_[0];
        if ((byte >= '0' && byte <= '9') || byte == ';')
            return 1;
        tail_ = Tail::None;
        if (byte == 'M' || byte == 'm')
            return 1;
        // A byte no report has: it is read afresh.
    }
    if (tail_ == Tail::Maybe) {
        std::size_t used = LateReport(at_end);
        if (used != std::string::npos)
            return used;
        tail_ = Tail::None;
    }
    if (skipping_) {
        // The rest of an overlong sequence, up to its final byte, is dropped;
        // Esc or a control byte ends it as well and is read afresh.
        unsigned char byte = static_cast<unsigned char>(held_[0]);
        if (byte >= 0x20) {
            skipping_ = byte < 0x40 || byte > 0x7E;
            return 1;
        }
        skipping_ = false;
    }
    // The description's own strings come first, the longest that matches; a
    // start of one waits for the rest.
    const DescribedKey* match = nullptr;
    bool longer_possible = false;
    for (const DescribedKey& key : described_) {
        if (held_.starts_with(key.sequence)) {
            if (!match || key.sequence.size() > match->sequence.size())
                match = &key;
        } else if (key.sequence.starts_with(held_)) {
            longer_possible = true;
        }
    }
    if (longer_possible && !at_end)
        return 0;
    if (match) {
        out.push_back(KeyOf(match->vk, match->state));
        return match->sequence.size();
    }
    if (held_[0] == kEsc)
        return EscapeStep(at_end, out);
    return PlainStep(held_, at_end, false, out);
}

std::size_t InputDecoder::EscapeStep(bool at_end, std::vector<InputEvent>& out) {
    if (held_.size() == 1) {
        if (!at_end)
            return 0;
        out.push_back(KeyOf(VK_ESCAPE, {}));
        tail_ = Tail::Maybe;
        tail_start_ = held_;
        return 1;
    }
    switch (held_[1]) {
    case kEsc: // a second Esc starts afresh
        out.push_back(KeyOf(VK_ESCAPE, {}));
        return 1;
    case '[':
        return ControlSequence(at_end, out);
    case 'O':
        return SingleShift(at_end, out);
    default: {
        std::size_t used = PlainStep(std::string_view(held_).substr(1), at_end, true, out);
        return used == 0 ? 0 : used + 1;
    }
    }
}

std::size_t InputDecoder::PlainStep(std::string_view bytes, bool at_end, bool alt,
                                    std::vector<InputEvent>& out) {
    unsigned char byte = static_cast<unsigned char>(bytes[0]);
    ShiftState state{.alt = alt};
    if (byte < 0x20 || byte == 0x7F) {
        for (const auto& control : kControlKeys)
            if (static_cast<unsigned char>(control.byte) == byte)
                out.push_back(KeyEventOf(*FindNamedKey(control.key), state));
        return 1;
    }
    if (byte < 0x80) {
        out.push_back(CharKeyEvent(byte, state));
        return 1;
    }
    if (!utf8_) {
        if (byte >= 0xA0) // 0x80-0x9F are the 8-bit controls
            out.push_back(CharKeyEvent(byte, state));
        return 1;
    }
    std::size_t length = Utf8Length(byte);
    if (length == 0)
        return 1;
    char32_t ch = byte & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size())
            return at_end ? bytes.size() : 0;
        unsigned char next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80)
            return i; // cut short: what came is dropped, the byte after starts afresh
        ch = (ch << 6) | (next & 0x3F);
    }
    if (unsigned char cp = UnicodeToCp1252(ch))
        out.push_back(CharKeyEvent(cp, state));
    return length;
}

// ESC [ ...: a VT220 or xterm key, the Linux console's F1-F5 (ESC [ [ A-E),
// or a mouse report, classic (ESC [ M and three bytes) or SGR (ESC [ < ... M/m).
std::size_t InputDecoder::ControlSequence(bool at_end, std::vector<InputEvent>& out) {
    if (held_.size() == 2) {
        if (!at_end)
            return 0;
        out.push_back(CharKeyEvent('[', {.alt = true}));
        tail_ = Tail::Maybe;
        tail_start_ = held_;
        return 2;
    }
    if (held_[2] == 'M') {
        if (held_.size() < 6) {
            if (!at_end)
                return 0;
            tail_ = Tail::Classic;
            tail_count_ = 6 - held_.size();
            return held_.size();
        }
        int code = static_cast<unsigned char>(held_[3]) - 32;
        int col = static_cast<unsigned char>(held_[4]) - 32;
        int row = static_cast<unsigned char>(held_[5]) - 32;
        bool release = (code & 0x63) == 3; // no button: the classic form's release
        Mouse(code, col, row, release, out);
        return 6;
    }
    if (held_[2] == '[') {
        if (held_.size() < 4)
            return at_end ? held_.size() : 0;
        if (held_[3] >= 'A' && held_[3] <= 'E')
            out.push_back(KeyOf(static_cast<WORD>(VK_F1 + (held_[3] - 'A')), {}));
        return 4;
    }
    std::size_t at = 2;
    while (at < held_.size() && held_[at] >= 0x30 && held_[at] <= 0x3F)
        ++at;
    std::size_t parameters_end = at;
    while (at < held_.size() && held_[at] >= 0x20 && held_[at] <= 0x2F)
        ++at;
    if (at >= kLongestSequence) {
        skipping_ = true; // no sequence of ours: dropped
        return at;
    }
    if (at == held_.size()) {
        if (!at_end)
            return 0;
        if (held_[2] == '<' && parameters_end == at)
            tail_ = Tail::Sgr;
        return held_.size();
    }
    char final = held_[at];
    if (final < 0x40 || final > 0x7E) {
        // Not a sequence after all: the broken start is dropped, the byte that
        // broke it starts afresh.
        if (at == 2) {
            out.push_back(CharKeyEvent('[', {.alt = true}));
            return 2;
        }
        return at;
    }
    std::string_view parameters = std::string_view(held_).substr(2, parameters_end - 2);
    bool intermediates = parameters_end != at;
    if (!parameters.empty() && parameters[0] == '<') {
        if ((final == 'M' || final == 'm') && !intermediates) {
            std::vector<int> n = Numbers(parameters.substr(1));
            if (n.size() == 3)
                Mouse(n[0], n[1], n[2], final == 'm', out);
        }
        return at + 1;
    }
    if (intermediates || (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')))
        return at + 1; // private sequences are none of our keys
    std::vector<int> n = Numbers(parameters);
    ShiftState state = Modifiers(n.size() > 1 ? n[1] : 0, {});
    if (final == '~') {
        for (const auto& key : kTildeKeys)
            if (key.number == n[0])
                out.push_back(KeyOf(key.vk, state));
        return at + 1;
    }
    for (const auto& key : kFinalKeys)
        if (key.final == final) {
            ShiftState with = state;
            with.shift = with.shift || key.state.shift;
            out.push_back(KeyOf(key.vk, with));
        }
    return at + 1;
}

// ESC O x, the application-mode keys, with xterm's older ESC O 5 x for a
// modifier; ESC O M is the keypad's Enter.
std::size_t InputDecoder::SingleShift(bool at_end, std::vector<InputEvent>& out) {
    std::size_t at = 2;
    while (at < held_.size() && held_[at] >= '0' && held_[at] <= '9')
        ++at;
    if (at >= kLongestSequence) {
        skipping_ = true;
        return at;
    }
    if (at == held_.size()) {
        if (!at_end)
            return 0;
        if (at == 2) {
            out.push_back(CharKeyEvent('O', {.alt = true}));
            return 2;
        }
        return at;
    }
    char final = held_[at];
    if (final < 0x40 || final > 0x7E) {
        if (at == 2) {
            out.push_back(CharKeyEvent('O', {.alt = true}));
            return 2;
        }
        return at;
    }
    ShiftState state =
        Modifiers(at > 2 ? Numbers(std::string_view(held_).substr(2, at - 2))[0] : 0, {});
    if (final == 'M') {
        out.push_back(KeyOf(VK_RETURN, state));
        return at + 1;
    }
    for (const auto& key : kFinalKeys)
        if (key.final == final && final != 'Z')
            out.push_back(KeyOf(key.vk, state));
    return at + 1;
}

// After the wait gave away a lone Esc or Esc [: the bytes that follow are
// dropped when with it they make a mouse report, since nobody types one
// within the wait.  Returns the bytes dropped, 0 while more are needed, or
// npos when they are no report and are read as they are.
std::size_t InputDecoder::LateReport(bool at_end) {
    constexpr std::size_t kNone = std::string::npos;
    std::string report = tail_start_;
    report.append(held_, 0, kLongestSequence);
    std::size_t start = tail_start_.size();
    if (report.size() < 3)
        return report[1] == '[' && !at_end ? 0 : kNone;
    if (report[1] != '[')
        return kNone;
    if (report[2] == 'M') {
        if (report.size() >= 6) {
            tail_ = Tail::None;
            return 6 - start;
        }
        if (!at_end)
            return 0;
        tail_ = Tail::Classic;
        tail_count_ = 6 - report.size();
        return held_.size();
    }
    if (report[2] != '<')
        return kNone;
    int separators = 0;
    for (std::size_t at = 3; at < report.size(); ++at) {
        char byte = report[at];
        if (byte == ';' && ++separators <= 2)
            continue;
        if (byte >= '0' && byte <= '9')
            continue;
        if ((byte == 'M' || byte == 'm') && separators == 2) {
            tail_ = Tail::None;
            return at + 1 - start;
        }
        return kNone;
    }
    if (report.size() >= kLongestSequence)
        return kNone;
    if (!at_end)
        return 0;
    tail_ = Tail::Sgr;
    return held_.size();
}

// A report of xterm's protocol: the button code (low bits the button, 32 for
// movement, 64 for the wheel) at a 1-based cell.  Only the left button and
// the wheel mean anything here.
void InputDecoder::Mouse(int code, int col, int row, bool release, std::vector<InputEvent>& out) {
    using Kind = InputEvent::Kind;
    col = std::max(col - 1, 0);
    row = std::max(row - 1, 0);
    int button = code & 3;
    if (code & 64) {
        if (!release && !(code & 32) && button <= 1)
            out.push_back(MouseEventAt(button == 0 ? Kind::WheelUp : Kind::WheelDown, col, row));
        return;
    }
    if (code & 32) {
        if (button == 0 && left_down_)
            out.push_back(MouseEventAt(Kind::MouseMove, col, row));
        return;
    }
    if (release) {
        if (button == 0 || (button == 3 && left_down_))
            out.push_back(MouseEventAt(Kind::MouseUp, col, row));
        left_down_ = false;
        return;
    }
    if (button == 0) {
        left_down_ = true;
        out.push_back(MouseEventAt(Kind::MouseDown, col, row));
    }
}

std::vector<InputEvent> DecodeInput(std::string_view bytes, bool utf8,
                                    std::vector<DescribedKey> described) {
    InputDecoder decoder(utf8, std::move(described));
    std::vector<InputEvent> events;
    decoder.Feed(bytes, events);
    decoder.Flush(events);
    return events;
}

} // namespace win16::term
