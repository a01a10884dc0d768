// The headless event language: a line is blank or a comment (no events), a
// line that cannot be read (no events), or events; the events of a line,
// written back in the language's own words, read again as the same events.
#include "fuzz_check.h"
#include "headless/event_script.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using win16::InputEvent;
using win16::Key;

const char* key_name(Key key) {
    switch (key) {
    case Key::Up:
        return "Up";
    case Key::Down:
        return "Down";
    case Key::Left:
        return "Left";
    case Key::Right:
        return "Right";
    case Key::Home:
        return "Home";
    case Key::End:
        return "End";
    case Key::PgUp:
        return "PgUp";
    case Key::PgDn:
        return "PgDn";
    case Key::Tab:
        return "Tab";
    case Key::Enter:
        return "Enter";
    case Key::Esc:
        return "Esc";
    case Key::Space:
        return "Space";
    case Key::Backspace:
        return "Backspace";
    case Key::F1:
        return "F1";
    case Key::F4:
        return "F4";
    case Key::F10:
        return "F10";
    default:
        return nullptr;
    }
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
        if (e.key == Key::Char)
            return line + static_cast<char>(e.ch);
        const char* name = key_name(e.key);
        FUZZ_CHECK(name != nullptr);
        return line + name;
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
    return a.kind == b.kind && a.key == b.key && a.ch == b.ch && a.alt == b.alt &&
           a.ctrl == b.ctrl && a.shift == b.shift && a.col == b.col && a.row == b.row;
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
