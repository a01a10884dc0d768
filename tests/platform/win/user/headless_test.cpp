// The headless display: its event language, complaints about lines it cannot
// read, printed screens, the end of its input, and the choice of display.
#include "entry/display_choice.h"
#include "headless/event_script.h"
#include "headless/headless_backend.h"
#include "screen/backend.h"
#include "user_test_support.h"

namespace {

using win16::InputEvent;
using win16::Key;
using Kind = win16::InputEvent::Kind;

std::string Describe(const InputEvent& e) {
    std::string out;
    switch (e.kind) {
    case Kind::Key:
        out = std::string(e.alt ? "A" : "") + (e.ctrl ? "C" : "") + (e.shift ? "S" : "") + "key" +
              std::to_string(static_cast<int>(e.key));
        if (e.key == Key::Char)
            out += std::string("'") + static_cast<char>(e.ch) + "'";
        return out;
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

// Built by appending: a literal before a temporary string trips a false
// -Wrestrict of g++ 12 at -O3.
std::string KeyName(Key key, const char* shifts = "") {
    return std::string(shifts).append("key").append(std::to_string(static_cast<int>(key)));
}

TEST(HeadlessScript, LinesBecomeEvents) {
    struct Case {
        const char* line;
        std::string events;
    } cases[] = {
        {"Down", KeyName(Key::Down)},
        {"  pgdn  ", KeyName(Key::PgDn)},
        {"Ctrl+PgDn", KeyName(Key::PgDn, "C")},
        {"Shift+Tab", KeyName(Key::Tab, "S")},
        {"Alt+F4", KeyName(Key::F4, "A")},
        {"Alt+B", KeyName(Key::Char, "A") + "'B'"},
        {"o", KeyName(Key::Char) + "'o'"},
        {"+", KeyName(Key::Char) + "'+'"},
        {"Alt++", KeyName(Key::Char, "A") + "'+'"},
        {"Esc", KeyName(Key::Esc)},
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

TEST(HeadlessBackend, SkipsBadLinesPrintsScreensAndEnds) {
    std::istringstream input("Down\nno such key\n\nscreen\nEnter\n");
    std::ostringstream output, errors;
    auto backend = win16::MakeHeadlessBackend(input, output, errors, 4, 2);
    EXPECT_EQ(backend->width(), 4);
    EXPECT_EQ(backend->height(), 2);
    win16::CellGrid grid(4, 2);
    grid.text(0, 0, "Ta\xF1o", win16::CellRole::Window);
    backend->present(grid);

    EXPECT_EQ(backend->next_event().key, Key::Down);
    EXPECT_EQ(backend->next_event().key, Key::Enter);
    EXPECT_EQ(errors.str(), "headless: line 2: cannot read \"no such key\", skipped\n");
    EXPECT_EQ(output.str(), "--- screen 4x2 ---\nTa\xF1o\n    \n--- end of screen ---\n");
    EXPECT_EQ(backend->next_event().kind, Kind::End);
    EXPECT_EQ(backend->next_event().kind, Kind::End);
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
        if (choice.kind == K::Headless) {
            EXPECT_EQ(choice.width, c.width);
            EXPECT_EQ(choice.height, c.height);
        }
        EXPECT_EQ(choice.problem.empty(), c.kind != K::Unknown);
    }
}

} // namespace
