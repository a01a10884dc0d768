// The system menu and minimizing: what drops the menu, what its items do and
// which are greyed, and a window's trip to its icon and back.
#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "headless/event_script.h"
#include "screen/backend.h"
#include "user/desktop_icon.h"
#include "user_test_support.h"

namespace {

// A display that plays a script and keeps every grid it is shown, roles
// included, for the cases that look at more than the text.
class RecordingBackend : public win16::Backend {
  public:
    RecordingBackend(const std::string& script, std::vector<win16::CellGrid>& shown)
        : shown_(shown) {
        std::size_t start = 0;
        while (start < script.size()) {
            std::size_t end = script.find('\n', start);
            std::vector<win16::InputEvent> events;
            win16::ParseScriptLine(script.substr(start, end - start), events);
            events_.insert(events_.end(), events.begin(), events.end());
            start = end == std::string::npos ? script.size() : end + 1;
        }
    }
    int Width() const override { return 80; }
    int Height() const override { return 25; }
    void Present(const win16::CellGrid& grid) override { shown_.push_back(grid); }
    win16::InputEvent NextEvent() override {
        if (events_.empty())
            return win16::InputEvent{};
        win16::InputEvent event = events_.front();
        events_.pop_front();
        return event;
    }

  private:
    std::deque<win16::InputEvent> events_;
    std::vector<win16::CellGrid>& shown_;
};

class SystemMenuTest : public UserTest {
  protected:
    // Runs the script on a maximized main window with a minimize box; the
    // grids shown on the way are kept in shown_.
    void RunOnWindow(const std::string& script) {
        RegisterTestClass();
        window_ = MainWindow(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VSCROLL | WS_MAXIMIZE);
        win16::SetBackend(std::make_unique<RecordingBackend>(script, shown_));
        EXPECT_THROW(RunLoop(), win16::InputEnded);
    }

    std::string Row(const win16::CellGrid& grid, int row) {
        return grid.Dump().substr(static_cast<std::size_t>(row) * 81, 80);
    }

    // The commands without their low four bits, which are the system's own.
    std::vector<int> SysCommands() {
        std::vector<int> commands = WParamsOf(WM_SYSCOMMAND);
        for (int& command : commands)
            command &= 0xFFF0;
        return commands;
    }

    HWND window_ = 0;
    std::vector<win16::CellGrid> shown_;
};

TEST_F(SystemMenuTest, AClickOrAltSpaceDropsTheMenuWithWhatDoesNotApplyGreyed) {
    for (const char* opener : {"click 1 0\n", "Alt+Space\n"}) {
        SCOPED_TRACE(opener);
        Restart();
        shown_.clear();
        RunOnWindow(opener);
        ASSERT_FALSE(shown_.empty());
        const win16::CellGrid& menu = shown_.back();
        EXPECT_EQ(Row(menu, 2).substr(0, 26), "| Restore                |");
        EXPECT_EQ(Row(menu, 8).substr(0, 26), "| Close           Alt+F4 |");
        EXPECT_EQ(Row(menu, 10).substr(0, 26), "| Switch To...  Ctrl+Esc |");
        // The separators are lines across the inside, joined to the frame.
        for (int row : {7, 9}) {
            EXPECT_EQ(Row(menu, row).substr(0, 26), "+------------------------+") << "row " << row;
            EXPECT_EQ(menu.At(0, row).shape, win16::CellShape::FrameTeeLeft) << "row " << row;
            EXPECT_EQ(menu.At(12, row).shape, win16::CellShape::FrameHorizontal) << "row " << row;
            EXPECT_EQ(menu.At(25, row).shape, win16::CellShape::FrameTeeRight) << "row " << row;
        }
        // A maximized window is neither moved, sized nor maximized again.
        struct {
            int row;
            bool greyed;
        } items[] = {{2, false}, {3, true},  {4, true},  {5, false},
                     {6, true},  {8, false}, {10, false}};
        for (auto item : items) {
            win16::CellRole role = menu.At(4, item.row).role;
            EXPECT_EQ(role == win16::CellRole::MenuGrayed, item.greyed) << "row " << item.row;
        }
        // From the keyboard the first item is highlighted, from the mouse none.
        EXPECT_EQ(menu.At(4, 2).role == win16::CellRole::MenuSelected,
                  std::string(opener) == "Alt+Space\n");
        EXPECT_TRUE(IsWindow(window_));
        EXPECT_TRUE(LogOf(WM_CLOSE).empty());
    }
}

TEST_F(SystemMenuTest, ItemsSendTheirCommandsAndGreyedOnesNothing) {
    struct Case {
        const char* script;
        std::vector<int> commands; // after the one that dropped the menu
        bool window_left;
    } cases[] = {
        {"click 1 0\nEsc\n", {}, true},
        {"click 1 0\nm\ns\nclick 3 3\nEsc\n", {}, true}, // Move and Size are greyed
        {"click 1 0\nclick 40 12\n", {}, true},          // a click elsewhere leaves it
        {"click 1 0\nclick 1 0\n", {}, true},            // so does a second click on the box
        {"click 1 0\nc\n", {SC_CLOSE}, false},
        {"Alt+Space\nDown\nDown\nDown\nDown\nDown\nEnter\n", {SC_CLOSE}, false},
        {"Alt+Space\nUp\nEnter\n", {SC_TASKLIST}, true},
        {"click 1 0\nn\n", {SC_MINIMIZE}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Restart();
        RunOnWindow(c.script);
        std::vector<int> commands = SysCommands();
        ASSERT_FALSE(commands.empty());
        commands.erase(commands.begin());
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(IsWindow(window_) != 0, c.window_left);
    }
}

TEST_F(SystemMenuTest, ADoubleClickOnTheBoxClosesTheWindowAsAltF4Does) {
    RunOnWindow("dblclick 1 0\n");
    EXPECT_EQ(SysCommands(), (std::vector<int>{SC_MOUSEMENU, SC_CLOSE}));
    EXPECT_EQ(LogOf(WM_CLOSE).size(), 1u);
    EXPECT_FALSE(IsWindow(window_));
}

TEST_F(SystemMenuTest, MinimizedToItsIconAndBack) {
    struct Case {
        const char* minimize;
        const char* restore;
    } cases[] = {
        // The icon stands at columns 1 to 8, rows 19 to 23.
        {"click 79 0\n", "dblclick 3 20\n"},
        {"click 79 0\n", "Enter\n"},
        {"click 1 0\nn\n", "click 3 21\nr\n"},
        {"Alt+Space\nn\n", "Alt+Space\nEnter\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minimize) + c.restore);
        Restart();
        shown_.clear();
        // PgDn on the icon does not reach the list: it is no key of the window's.
        RunOnWindow(std::string(c.minimize) + "PgDn\n" + c.restore);
        ASSERT_GE(shown_.size(), 2u);

        std::vector<int> commands = SysCommands();
        EXPECT_NE(std::find(commands.begin(), commands.end(), SC_MINIMIZE), commands.end());
        EXPECT_EQ(commands.back(), SC_RESTORE);
        // The maximized window hears its size when it is made and when it is
        // first shown, then at the minimize and at the restore.
        std::vector<Logged> sizes = LogOf(WM_SIZE);
        ASSERT_EQ(sizes.size(), 4u);
        EXPECT_EQ(sizes[0].wParam, SIZE_MAXIMIZED);
        EXPECT_EQ(sizes[1].wParam, SIZE_MAXIMIZED);
        EXPECT_EQ(sizes[2].wParam, SIZE_MINIMIZED);
        EXPECT_EQ(sizes[3].wParam, SIZE_MAXIMIZED);
        EXPECT_EQ(sizes[3].lParam, MAKELONG(79, 23));
        EXPECT_TRUE(LogOf(WM_VSCROLL).empty());

        // While minimized: the desktop, the icon's plate and the caption under it.
        bool iconic_seen = false;
        for (const win16::CellGrid& grid : shown_)
            if (Row(grid, 0).find("Prueba") == std::string::npos &&
                Row(grid, 23).find("Prueba") != std::string::npos)
                iconic_seen = true;
        EXPECT_TRUE(iconic_seen);
        EXPECT_TRUE(IsWindow(window_));
        EXPECT_EQ(Row(shown_.back(), 0).substr(0, 3), "[-]");
        EXPECT_TRUE(IsZoomed(window_));
        EXPECT_FALSE(IsIconic(window_));
    }
}

// The editor's icon file sampled into the desktop's 8 x 8 picture: each
// block of 4 x 4 pixels shows its most frequent colour, or the desktop when
// fewer than four of its pixels are drawn.
TEST(DesktopIcon, TheIconFileBecomesAPictureOfEgaColours) {
    std::ifstream in(ICONO_PATH, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    auto picture = win16::PictureOfIconFile(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            bytes.size());
    ASSERT_TRUE(picture.has_value());
    struct {
        int row, col;
        unsigned char colour;
    } blocks[] = {
        {0, 0, win16::kTransparent},  // three pixels of a wave only
        {4, 0, win16::kIconBlack},    // the card's edge
        {4, 1, win16::kIconWhite},    // the card
        {7, 7, win16::kIconDarkGrey}, // its shadow
    };
    for (auto b : blocks)
        EXPECT_EQ(picture->pixels[b.row][b.col], b.colour) << b.row << "," << b.col;
    // A file that is no 32 x 32 icon gives no picture.
    EXPECT_FALSE(win16::PictureOfIconFile(reinterpret_cast<const unsigned char*>("GIF89a"), 6));
    bytes[6 + 16 + 4] = 16; // width 16
    EXPECT_FALSE(win16::PictureOfIconFile(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          bytes.size()));
}

} // namespace
