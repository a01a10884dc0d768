// The headless event language: a line is blank or a comment (no events), a
// line that cannot be read (no events), or events: one key or screen
// request, or the mouse events of a click (press and release at one cell), a
// drag (press, move, release where it moved) or a double click (two clicks
// at one cell, the second press marked as the double click). The events of a
// line, written back in the language's own words, read again as the same
// events.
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
    case InputEvent::Kind::MouseDown: {
        const std::string cell = std::to_string(e.col) + " " + std::to_string(e.row);
        if (events.size() == 2)
            return "click " + cell;
        if (events.size() == 4)
            return "dblclick " + cell;
        return "drag " + cell + " " + std::to_string(events[1].col) + " " +
               std::to_string(events[1].row);
    }
    default:
        FUZZ_CHECK(false);
        return {};
    }
}

bool same(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.vk == b.vk && a.ch == b.ch && a.alt == b.alt && a.ctrl == b.ctrl &&
           a.shift == b.shift && a.col == b.col && a.row == b.row &&
           a.double_click == b.double_click;
}

bool same_cell(const InputEvent& a, const InputEvent& b) {
    return a.col == b.col && a.row == b.row;
}

// The mouse events of one line: the kinds in order, one of the three
// shapes, and only a double click's second press marked as one.
void check_mouse_shape(const std::vector<InputEvent>& events) {
    using Kind = InputEvent::Kind;
    std::vector<Kind> kinds;
    for (const InputEvent& e : events)
        kinds.push_back(e.kind);
    const std::vector<Kind> click{Kind::MouseDown, Kind::MouseUp};
    const std::vector<Kind> drag{Kind::MouseDown, Kind::MouseMove, Kind::MouseUp};
    const std::vector<Kind> double_click{Kind::MouseDown, Kind::MouseUp, Kind::MouseDown,
                                         Kind::MouseUp};
    FUZZ_CHECK(kinds == click || kinds == drag || kinds == double_click);
    for (std::size_t i = 1; i < events.size(); ++i)
        FUZZ_CHECK(same_cell(events[i], events[kinds == drag ? 1 : 0]));
    for (std::size_t i = 0; i < events.size(); ++i)
        FUZZ_CHECK(events[i].double_click == (kinds == double_click && i == 2));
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
    FUZZ_CHECK(!events.empty());
    for (const InputEvent& e : events)
        FUZZ_CHECK(e.col >= 0 && e.col <= 99999 && e.row >= 0 && e.row <= 99999);
    if (events.size() == 1)
        FUZZ_CHECK(events[0].kind == InputEvent::Kind::Key ||
                   events[0].kind == InputEvent::Kind::Screen);
    else
        check_mouse_shape(events);

    std::vector<InputEvent> again;
    FUZZ_CHECK(win16::ParseScriptLine(line_for(events), again) == win16::ScriptLine::Events);
    FUZZ_CHECK(again.size() == events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        FUZZ_CHECK(same(again[i], events[i]));
    return 0;
}
