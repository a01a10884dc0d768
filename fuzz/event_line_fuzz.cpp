// The headless event language: a line is blank or a comment (no events), a
// line that cannot be read (no events), or events; the events of a line,
// written back in the language's own words, read again as the same events.
#include "fuzz_check.h"
#include "headless/event_script.h"
#include "screen/key_names.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using win16::InputEvent;

// The word of a key: its name when it has one, else the character it types
// (Ctrl with a letter types a control character: the letter is its key).
std::string key_word(const InputEvent& e) {
    for (const win16::NamedKey& key : win16::NamedKeys())
        if (key.vk == e.vk && key.ch == e.ch)
            return key.name;
    if (e.ctrl && e.ch < 0x20 && e.vk >= 'A' && e.vk <= 'Z')
        return std::string(1, static_cast<char>(e.vk));
    return std::string(1, static_cast<char>(e.ch));
}

// The line that stands for the events, as the documentation writes it.
std::string line_for(const std::vector<InputEvent>& events) {
    const InputEvent& e = events.front();
    switch (e.kind) {
    case InputEvent::Kind::Screen:
        return "screen";
    case InputEvent::Kind::Key: {
        std::string line;
        line += e.alt ? "Alt+" : "";
        line += e.ctrl ? "Ctrl+" : "";
        line += e.shift ? "Shift+" : "";
        FUZZ_CHECK(e.vk != 0);
        FUZZ_CHECK(!win16::DescribeKey(e).empty());
        return line + key_word(e);
    }
    case InputEvent::Kind::MouseDown:
        if (events.size() == 2)
            return "click " + std::to_string(e.col) + " " + std::to_string(e.row);
        return "drag " + std::to_string(e.col) + " " + std::to_string(e.row) + " " +
               std::to_string(events[1].col) + " " + std::to_string(events[1].row);
    default:
        FUZZ_CHECK(false);
        return {};
    }
}

bool same(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.vk == b.vk && a.ch == b.ch && a.alt == b.alt && a.ctrl == b.ctrl &&
           a.shift == b.shift && a.col == b.col && a.row == b.row;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::vector<InputEvent> events;
    const win16::ScriptLine kind = win16::ParseScriptLine(line, events);

    std::size_t first = 0;
    while (first < line.size() && is_blank(line[first]))
        ++first;
    const bool blank_or_comment = first == line.size() || line[first] == '#';
    FUZZ_CHECK((kind == win16::ScriptLine::Nothing) == blank_or_comment);
    if (kind != win16::ScriptLine::Events) {
        FUZZ_CHECK(events.empty());
        return 0;
    }
    FUZZ_CHECK(!events.empty() && events.size() <= 3);
    for (const InputEvent& e : events)
        FUZZ_CHECK(e.col >= 0 && e.col <= 99999 && e.row >= 0 && e.row <= 99999);
    if (events.size() >= 2) {
        FUZZ_CHECK(events.front().kind == InputEvent::Kind::MouseDown);
        FUZZ_CHECK(events.back().kind == InputEvent::Kind::MouseUp);
    }

    std::vector<InputEvent> again;
    FUZZ_CHECK(win16::ParseScriptLine(line_for(events), again) == win16::ScriptLine::Events);
    FUZZ_CHECK(again.size() == events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        FUZZ_CHECK(same(again[i], events[i]));
    return 0;
}
