/*
 * Translates one script line into input events, appended to the caller's vector in the order they
 * are to happen. The first word decides: a mouse command takes cell numbers after it, while
 * "screen" or a key must stand alone. Events are appended only once the whole line has been read
 * without fault, so a Bad line leaves the vector as it was.
 */
#include "headless/event_script.h"

#include <cctype>
#include <sstream>
#include <strings.h>

#include "screen/key_names.h"

namespace win16 {

namespace {

// Removes the prefix in any letter case, but only when something follows it: "Alt+" alone stays
// whole, and "Alt++" leaves "+" as the key.
bool StripPrefix(std::string& text, const char* prefix) {
    std::size_t n = std::char_traits<char>::length(prefix);
    if (text.size() > n && strncasecmp(text.c_str(), prefix, n) == 0) {
        text.erase(0, n);
        return true;
    }
    return false;
}

// Takes its text by value because the modifiers are cut off the front, in any order: "ctrl+Alt+x"
// sets ctrl and alt and leaves "x".
bool ParseKey(std::string text, InputEvent& event) {
    ShiftState state;
    for (;;) {
        if (StripPrefix(text, "Alt+"))
            state.alt = true;
        else if (StripPrefix(text, "Ctrl+"))
            state.ctrl = true;
        else if (StripPrefix(text, "Shift+"))
            state.shift = true;
        else
            break;
    }
    // A single character is the key itself and keeps its case; the cast keeps bytes from 0x80 up
    // from turning negative.
    if (text.size() == 1) {
        event = CharKeyEvent(static_cast<unsigned char>(text[0]), state);
        return true;
    }
    if (const NamedKey* key = FindNamedKey(text)) {
        event = KeyEventOf(*key, state);
        return true;
    }
    return false;
}

// Reads exactly `count` cell coordinates (0 or more, decimal) and nothing else.
bool ReadNumbers(std::istringstream& in, int* numbers, int count) {
    for (int i = 0; i < count; ++i) {
        std::string word;
        // Five digits at most, so the value is no more than 99999 and std::stoi cannot throw.
        if (!(in >> word) || word.size() > 5)
            return false;
        for (char c : word)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        numbers[i] = std::stoi(word);
    }
    std::string extra;
    return !(in >> extra);
}

} // namespace

ScriptLine ParseScriptLine(const std::string& line, std::vector<InputEvent>& events) {
    std::istringstream in(line);
    std::string word;
    // A "#" at the front makes the line a comment, so that key can be written only behind a
    // modifier, as in "Shift+#".
    if (!(in >> word) || word[0] == '#')
        return ScriptLine::Nothing;

    int n[4];
    if (strcasecmp(word.c_str(), "click") == 0) {
        if (!ReadNumbers(in, n, 2))
            return ScriptLine::Bad;
        events.push_back(MouseEventAt(InputEvent::Kind::MouseDown, n[0], n[1]));
        events.push_back(MouseEventAt(InputEvent::Kind::MouseUp, n[0], n[1]));
        return ScriptLine::Events;
    }
    if (strcasecmp(word.c_str(), "dblclick") == 0) {
        if (!ReadNumbers(in, n, 2))
            return ScriptLine::Bad;
        InputEvent second = MouseEventAt(InputEvent::Kind::MouseDown, n[0], n[1]);
        // Only the second press carries the mark; the first goes out as a plain click, giving
        // down, up, marked down, up.
        second.double_click = true;
        events.push_back(MouseEventAt(InputEvent::Kind::MouseDown, n[0], n[1]));
        events.push_back(MouseEventAt(InputEvent::Kind::MouseUp, n[0], n[1]));
        events.push_back(second);
        events.push_back(MouseEventAt(InputEvent::Kind::MouseUp, n[0], n[1]));
        return ScriptLine::Events;
    }
    if (strcasecmp(word.c_str(), "drag") == 0) {
        if (!ReadNumbers(in, n, 4))
            return ScriptLine::Bad;
        events.push_back(MouseEventAt(InputEvent::Kind::MouseDown, n[0], n[1]));
        // "drag 2 3 10 3" presses at 2 3, then moves to and releases at 10 3, with no cells
        // reported in between.
        events.push_back(MouseEventAt(InputEvent::Kind::MouseMove, n[2], n[3]));
        events.push_back(MouseEventAt(InputEvent::Kind::MouseUp, n[2], n[3]));
        return ScriptLine::Events;
    }
    // Whatever is left is "screen" or a key, and neither takes arguments.
    std::string extra;
    if (in >> extra)
        return ScriptLine::Bad;
    if (strcasecmp(word.c_str(), "screen") == 0) {
        InputEvent event;
        event.kind = InputEvent::Kind::Screen;
        events.push_back(event);
        return ScriptLine::Events;
    }
    InputEvent event;
    if (!ParseKey(word, event))
        return ScriptLine::Bad;
    events.push_back(event);
    return ScriptLine::Events;
}

} // namespace win16
