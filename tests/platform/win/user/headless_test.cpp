// The headless display: its event language, complaints about lines it cannot
// read, printed screens, the end of its input, and the choice of display.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "entry/display_choice.h"
#include "headless/event_script.h"
#include "headless/headless_backend.h"
#include "screen/backend.h"
#include "screen/key_names.h"
#include "user_test_support.h"

namespace {

using win16::InputEvent;
using Kind = win16::InputEvent::Kind;

// Turns parsed events into short strings, so that a whole script line can be checked against one
// literal. Parse runs a line through ParseScriptLine and joins what Describe makes of the events.
// The backend test instead feeds a complete input stream and looks at the events, the printed
// screens and the complaints separately. The display choice is tested as a function of two
// strings, so the real environment is not touched.
std::string Describe(const InputEvent& e) {
    std::string out;
    switch (e.kind) {
    case Kind::Key: {
        char code[16];
        std::snprintf(code, sizeof code, "vk%02X ch%02X", e.vk, e.ch);
        // Modifiers stand in the fixed order Alt, Ctrl, Shift, whatever order the line had them
        // in.
        return std::string(e.alt ? "A " : "") + (e.ctrl ? "C " : "") + (e.shift ? "S " : "") + code;
    }
    case Kind::MouseDown:
        return "down " + std::to_string(e.col) + "," + std::to_string(e.row);
    case Kind::MouseUp:
        return "up " + std::to_string(e.col) + "," + std::to_string(e.row);
    case Kind::MouseMove:
        return "move " + std::to_string(e.col) + "," + std::to_string(e.row);
    case Kind::Screen:
        return "screen";
    default:
        return "other";
    }
}

// Gives the verdict itself for a bad or empty line. Otherwise the events are joined by "; ", so
// "click 79 10" becomes "down 79,10; up 79,10".
std::string Parse(const std::string& line) {
    std::vector<InputEvent> events;
    switch (win16::ParseScriptLine(line, events)) {
    case win16::ScriptLine::Bad:
        return "bad";
    case win16::ScriptLine::Nothing:
        return "nothing";
    case win16::ScriptLine::Events:
        break;
    }
    std::string out;
    for (const InputEvent& e : events)
        out += (out.empty() ? "" : "; ") + Describe(e);
    return out;
}

// The key code and the character are checked apart: "o" has the key code of the capital, 4F, but
// the character 6F. Ctrl+v has the control character 16, which is 76 with only its low five bits
// kept.
TEST(HeadlessScript, LinesBecomeEvents) {
    struct Case {
        const char* line;
        std::string events;
    } cases[] = {
        {"Down", "vk28 ch00"},
        {"  pgdn  ", "vk22 ch00"},
        {"Ctrl+PgDn", "C vk22 ch00"},
        {"Shift+Tab", "S vk09 ch09"},
        {"Alt+F4", "A vk73 ch00"},
        {"f7", "vk76 ch00"},
        {"Enter", "vk0D ch0D"},
        {"Space", "vk20 ch20"},
        {"Alt+B", "A vk42 ch42"},
        {"o", "vk4F ch6F"},
        {"7", "vk37 ch37"},
        {"Ctrl+v", "C vk56 ch16"},
        // Signs take the key that types them on a US keyboard, never the
        // code of a named key: '&' is not Up, '(' is not Down.
        {"&", "vk37 ch26"},
        {"(", "vk39 ch28"},
        {"+", "vkBB ch2B"},
        {"Alt++", "A vkBB ch2B"},
        {"\xF1", "vkDF chF1"},
        {"Esc", "vk1B ch1B"},
        {"click 79 10", "down 79,10; up 79,10"},
        {"drag 79 3 79 20", "down 79,3; move 79,20; up 79,20"},
        {"screen", "screen"},
        {"", "nothing"},
        {"   ", "nothing"},
        {"# a comment", "nothing"},
        {"Flecha", "bad"},
        {"Alt+", "bad"},
        {"Down Down", "bad"},
        {"click 3", "bad"},
        {"click 3 4 5", "bad"},
        {"click -1 4", "bad"},
        {"drag 1 2 3", "bad"},
        {"screen now", "bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Parse(c.line), c.events);
    }
}

// The manual's table of key names is the one the stand-in reads.
TEST(HeadlessScript, EveryKeyNameIsDocumentedAndNamesItsKey) {
    std::ifstream doc(HEADLESS_DOC);
    std::string text((std::istreambuf_iterator<char>(doc)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also reads as empty. Stopping here names the path instead of
    // failing once for every key.
    ASSERT_FALSE(text.empty()) << HEADLESS_DOC;
    for (const win16::NamedKey& key : win16::NamedKeys()) {
        SCOPED_TRACE(key.name);
        // The backquotes make the search match a whole name; a bare Tab would also be found in
        // "Table".
        EXPECT_NE(text.find(std::string("`") + key.name + "`"), std::string::npos);
        std::vector<InputEvent> events;
        // Has to be an ASSERT, because events[0] is read next.
        ASSERT_EQ(win16::ParseScriptLine(key.name, events), win16::ScriptLine::Events);
        EXPECT_EQ(events[0].vk, key.vk);
        // The way back from event to name must give the same spelling, so two names for one and
        // the same event could not both pass.
        EXPECT_EQ(win16::DescribeKey(events[0]), key.name);
    }
}

TEST(HeadlessBackend, SkipsBadLinesPrintsScreensAndEnds) {
    std::istringstream input("Down\nno such key\n\nscreen\nEnter\n");
    std::ostringstream output, errors;
    auto backend = win16::MakeHeadlessBackend(input, output, errors, 4, 2);
    EXPECT_EQ(backend->Width(), 4);
    EXPECT_EQ(backend->Height(), 2);
    win16::CellGrid grid(4, 2);
    grid.Text(0, 0, "Ta\xF1o", win16::CellRole::Window);
    // The grid must be presented before events are fetched, because the "screen" line prints it
    // from within NextEvent.
    backend->Present(grid);

    EXPECT_EQ(backend->NextEvent().vk, VK_DOWN);
    // This one call passes over the bad line, the empty line and the "screen" line before it
    // returns Enter.
    EXPECT_EQ(backend->NextEvent().vk, VK_RETURN);
    // Lines are counted from 1, and the complaint goes to a stream of its own, apart from the
    // screens.
    EXPECT_EQ(errors.str(), "headless: line 2: cannot read \"no such key\", skipped\n");
    // The byte F1 comes out unchanged, and the untouched second row is printed as four blanks.
    EXPECT_EQ(output.str(), "--- screen 4x2 ---\nTa\xF1o\n    \n--- end of screen ---\n");
    EXPECT_EQ(backend->NextEvent().kind, Kind::End);
    // The end repeats, so a loop that asks once more neither waits nor gets an old event.
    EXPECT_EQ(backend->NextEvent().kind, Kind::End);
}

TEST(DisplayChoice, FromTheEnvironment) {
    using K = win16::DisplayChoice::Kind;
    struct Case {
        const char* display;
        const char* size;
        K kind;
        int width, height;
    } cases[] = {
        {nullptr, nullptr, K::Terminal, 80, 25},      {"", nullptr, K::Terminal, 80, 25},
        {"terminal", "100x40", K::Terminal, 80, 25},  {"headless", nullptr, K::Headless, 80, 25},
        {"headless", "132x43", K::Headless, 132, 43}, {"headless", "132", K::Unknown, 80, 25},
        {"headless", "10x5", K::Unknown, 80, 25},     {"headless", "80x25x", K::Unknown, 80, 25},
        {"Headless", nullptr, K::Unknown, 80, 25},    {"x11", nullptr, K::Unknown, 80, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display ? c.display : "(unset)") + " " + (c.size ? c.size : ""));
        win16::DisplayChoice choice = win16::ChooseDisplay(c.display, c.size);
        EXPECT_EQ(choice.kind, c.kind);
        // The size is compared for the headless display only; in the other rows the two numbers
        // play no part.
        if (choice.kind == K::Headless) {
            EXPECT_EQ(choice.width, c.width);
            EXPECT_EQ(choice.height, c.height);
        }
        // An explanation is given exactly when the choice is Unknown.
        EXPECT_EQ(choice.problem.empty(), c.kind != K::Unknown);
    }
}

} // namespace
