// The terminal back end: shows the cell grid through curses, sending only the
// cells that changed, and reads the terminal's bytes itself, through the key
// decoder, into the stand-in's input events.
#define NCURSES_WIDECHAR 1
#include "terminal_backend.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <deque>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "cell_glyphs.h"
#include "cp1252.h"
#include "key_decoder.h"
#include "resize_signal.h"
#include "role_style.h"
#include "terminal_restore.h"
#include "view_origin.h"

namespace win16::term {

namespace {

// Alt+letter comes as Esc and the letter; a lone Esc is told apart by waiting
// this long for a following byte (ESCDELAY in the environment sets another).
constexpr int kEscDelayMs = 25;

// Mouse reports: button presses and releases, movement with the button held
// (for dragging the thumb), and the SGR form where the terminal has it.
constexpr char kMouseClassicOn[] = "\033[?1000h\033[?1002h";
constexpr char kMouseSgrOn[] = "\033[?1006h";

// Terminal families that speak xterm's mouse protocol whatever their
// description says.
constexpr const char* kMouseFamilies[] = {
    "xterm", "screen", "tmux",    "rxvt", "urxvt", "putty",  "alacritty", "kitty",  "foot",
    "st",    "gnome",  "konsole", "vte",  "iterm", "iterm2", "wezterm",   "mintty", "contour",
};

bool Usable(const char* capability) {
    return capability != nullptr && capability != reinterpret_cast<const char*>(-1) &&
           *capability != '\0';
}

const char* Capability(const char* name) {
    char copy[16];
    std::strncpy(copy, name, sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    const char* value = tigetstr(copy);
    return Usable(value) ? value : nullptr;
}

// The key strings of the terminal description.
std::vector<DescribedKey> DescribedKeys() {
    std::vector<DescribedKey> keys;
    for (const KeyCapability& key : KeyCapabilities())
        if (const char* sequence = Capability(key.name))
            keys.push_back({sequence, key.vk, key.state});
    return keys;
}

enum class MouseForm { None, Classic, Sgr };

// Mouse reporting is asked for only from a terminal whose description has a
// mouse, or of a family known to speak xterm's protocol; in the SGR form when
// the description says so or names no form.
MouseForm MouseFormOf(const char* type) {
    const char* kmous = Capability("kmous");
    if (kmous != nullptr)
        return std::strncmp(kmous, "\033[<", 3) == 0 ? MouseForm::Sgr : MouseForm::Classic;
    std::string family(type, std::strcspn(type, "-."));
    for (const char* known : kMouseFamilies)
        if (family == known)
            return MouseForm::Sgr;
    return MouseForm::None;
}

int EscDelay() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == '\0')
        return kEscDelayMs;
    int ms = std::atoi(text);
    return ms > 0 ? ms : kEscDelayMs;
}

// What one cell shows: its character and its look (role, plus the mnemonic mark).
struct Shown {
    unsigned char ch = 0;
    std::uint8_t style = 0xFF; // 0xFF: not known, draw it
    CellShape shape = CellShape::Text;
    bool operator==(const Shown&) const = default;
};
constexpr std::uint8_t kHotMark = 0x80;

// Colour pairs: one a role from 1, one a role for mnemonic letters after
// them, and the pairs of icon pixels from 64 on.
constexpr int kFirstHotPair = 1 + kRoleCount;
constexpr int kFirstPixelPair = 64;

class TerminalBackend : public Backend {
  public:
    TerminalBackend(SCREEN* screen, int in_fd, int out_fd, int resize_fd, bool utf8,
                    MouseForm mouse)
        : screen_(screen), in_fd_(in_fd), out_fd_(out_fd), resize_fd_(resize_fd), utf8_(utf8),
          mouse_(mouse), esc_delay_ms_(EscDelay()), decoder_(utf8, DescribedKeys()) {
        getmaxyx(stdscr, term_height_, term_width_);
        SetUpLooks();
        shown_.assign(static_cast<size_t>(term_width_) * term_height_, Shown{});
    }

    ~TerminalBackend() override {
        Shutdown();
        delscreen(screen_);
    }

    int Width() const override { return std::max(term_width_, kMinimumWidth); }
    int Height() const override { return std::max(term_height_, kMinimumHeight); }

    // A terminal smaller than the screen shows the part of it that holds the
    // focus and as much of its window or menu as fits.
    void Follow(const ViewFocus& where) override {
        ViewCorner* last = nullptr;
        for (auto& [area, corner] : corners_)
            if (area == where.area)
                last = &corner;
        view_ = ViewOrigin(where, last ? *last : ViewCorner{}, term_width_, term_height_, Width(),
                           Height());
        if (last) {
            *last = view_;
            return;
        }
        if (corners_.size() == kCornersKept)
            corners_.erase(corners_.begin());
        corners_.emplace_back(where.area, view_);
    }

    void Present(const CellGrid& grid) override {
        if (stopped_)
            return;
        // A terminal smaller than the least screen says so at the right of its
        // top row; the rest works as on a larger one.
        std::string notice = SmallTerminalNotice();
        int notice_len = static_cast<int>(notice.size());
        int notice_col = std::max(term_width_ - notice_len, 0);
        for (int row = 0; row < term_height_; ++row) {
            for (int col = 0; col < term_width_; ++col) {
                Shown want = Wanted(grid, col + view_.col, row + view_.row);
                if (row == 0 && col >= notice_col && col - notice_col < notice_len)
                    want = {static_cast<unsigned char>(notice[col - notice_col]),
                            static_cast<std::uint8_t>(CellRole::Caption), CellShape::Text};
                Shown& have = shown_[static_cast<size_t>(row) * term_width_ + col];
                if (have == want)
                    continue;
                Draw(col, row, want);
                have = want;
            }
        }
        wnoutrefresh(stdscr);
        doupdate();
        AskForMouse();
    }

    InputEvent NextEvent() override {
        for (;;) {
            if (!pending_.empty()) {
                InputEvent event = pending_.front();
                pending_.pop_front();
                return event;
            }
            if (stopped_ || input_gone_)
                return InputEvent{}; // End
            AskForMouse();
            if (TakeResize() || Resumed()) {
                pending_.push_back(Resized());
                continue;
            }
            ReadInput();
        }
    }

    void Shutdown() override {
        if (stopped_)
            return;
        stopped_ = true;
        RestoreTerminal();
    }

  private:
    void SetUpLooks() {
        colour_ = has_colors() && start_color() == OK && COLORS >= 8 &&
                  COLOR_PAIRS > kFirstHotPair + kRoleCount;
        // Where the terminal cannot underline in colour (the Linux console),
        // a mnemonic letter is set apart by a colour of its own, in bold.
        int barred = tigetnum(const_cast<char*>("ncv"));
        bool underline_barred = colour_ && barred > 0 && (barred & 2) != 0;
        hot_attrs_ = underline_barred ? A_BOLD : A_UNDERLINE;
        for (int r = 0; r < kRoleCount; ++r) {
            CellRole role = static_cast<CellRole>(r);
            RoleStyle style = colour_ ? ColourStyle(role, COLORS) : MonochromeStyle(role);
            attr_t attrs = A_NORMAL;
            short pair = 0;
            short hot_pair = 0;
            if (colour_) {
                pair = static_cast<short>(r + 1);
                init_pair(pair, style.fg, style.bg);
                hot_pair = pair;
                if (underline_barred) {
                    hot_pair = static_cast<short>(kFirstHotPair + r);
                    init_pair(hot_pair, style.bg == COLOR_RED ? COLOR_YELLOW : COLOR_RED, style.bg);
                }
            }
            if (style.bold)
                attrs |= A_BOLD;
            if (style.reverse)
                attrs |= A_REVERSE;
            if (style.underline)
                attrs |= A_UNDERLINE;
            attrs_[r] = attrs;
            pairs_[r] = pair;
            hot_pairs_[r] = hot_pair;
        }
        line_drawing_ = Capability("acsc") != nullptr;
        pixels_ = utf8_ && colour_ && COLORS >= 16 && COLOR_PAIRS >= kFirstPixelPair + 256;
    }

    // The curses colour of an EGA colour: the same intensity bit and green,
    // with blue and red trading places (EGA counts blue first, curses red).
    static short CursesColour(int ega) {
        return static_cast<short>((ega & 0x0A) | ((ega & 1) << 2) | ((ega & 4) >> 2));
    }

    // The colour pair of two icon pixels, made when first needed.
    short PixelPair(unsigned char colours) {
        short pair = static_cast<short>(kFirstPixelPair + colours);
        if (!pixel_pairs_[colours]) {
            init_pair(pair, CursesColour(colours >> 4), CursesColour(colours & 0x0F));
            pixel_pairs_[colours] = true;
        }
        return pair;
    }

    static Shown Wanted(const CellGrid& grid, int col, int row) {
        if (col >= grid.Width() || row >= grid.Height())
            return {' ', static_cast<std::uint8_t>(CellRole::Desktop)};
        const Cell& cell = grid.At(col, row);
        if (cell.role != CellRole::MenuHot)
            return {cell.ch, static_cast<std::uint8_t>(cell.role), cell.shape};
        CellRole under = HotBackground(grid, col, row);
        return {cell.ch, static_cast<std::uint8_t>(static_cast<std::uint8_t>(under) | kHotMark),
                cell.shape};
    }

    void Draw(int col, int row, const Shown& cell) {
        int role = cell.style & ~kHotMark;
        attr_t attrs = attrs_[role];
        short pair = pairs_[role];
        if (cell.style & kHotMark) {
            attrs |= hot_attrs_;
            pair = hot_pairs_[role];
        }
        if (cell.shape == CellShape::IconPixels && pixels_) {
            wchar_t text[2] = {static_cast<wchar_t>(UnicodeGlyph(cell.shape)), L'\0'};
            cchar_t out;
            setcchar(&out, text, A_NORMAL, PixelPair(cell.ch), nullptr);
            mvwadd_wch(stdscr, row, col, &out);
            return;
        }
        if (utf8_) {
            char32_t glyph = UnicodeGlyph(cell.shape);
            wchar_t text[2] = {static_cast<wchar_t>(glyph ? glyph : Cp1252ToUnicode(cell.ch)),
                               L'\0'};
            cchar_t out;
            setcchar(&out, text, attrs, pair, nullptr);
            mvwadd_wch(stdscr, row, col, &out);
            return;
        }
        chtype out = static_cast<unsigned char>(Cp1252ToAscii(cell.ch));
        if (line_drawing_) {
            if (chtype glyph = static_cast<chtype>(AlternateGlyph(cell.shape))) {
                out = glyph;
                if (IsModalFrame(cell.shape))
                    attrs |= A_BOLD; // the set has no double line
            }
        }
        mvwaddch(stdscr, row, col, out | attrs | COLOR_PAIR(pair));
    }

    bool ShowsPixels() const override { return pixels_; }

    std::string SmallTerminalNotice() const {
        if (term_width_ >= kMinimumWidth && term_height_ >= kMinimumHeight)
            return std::string();
        char text[64];
        std::snprintf(text, sizeof text, " %dx%d < %dx%d ", term_width_, term_height_,
                      kMinimumWidth, kMinimumHeight);
        return text;
    }

    // Waits for bytes from the terminal, or for the wait after an unfinished
    // sequence to pass, or for a signal, and decodes what came.
    void ReadInput() {
        pollfd fds[2] = {{in_fd_, POLLIN, 0}, {resize_fd_, POLLIN, 0}};
        int count = resize_fd_ >= 0 ? 2 : 1;
        int ready = poll(fds, count, decoder_.Holding() ? esc_delay_ms_ : -1);
        if (ready < 0) {
            if (errno != EINTR)
                input_gone_ = true;
            return; // a signal: the loop looks at resizes and the mouse again
        }
        std::vector<InputEvent> events;
        if (ready == 0) {
            decoder_.Flush(events);
        } else if (fds[0].revents != 0) {
            char bytes[256];
            ssize_t n = read(in_fd_, bytes, sizeof bytes);
            if (n > 0)
                decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), events);
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                input_gone_ = true; // the terminal's input is gone
        }
        for (InputEvent& event : events)
            ToScreen(event);
        MarkDoubleClicks(events);
        pending_.insert(pending_.end(), events.begin(), events.end());
    }

    // The mouse points at a cell of the terminal: the screen's cell shown there.
    void ToScreen(InputEvent& event) const {
        switch (event.kind) {
        case InputEvent::Kind::MouseDown:
        case InputEvent::Kind::MouseUp:
        case InputEvent::Kind::MouseMove:
        case InputEvent::Kind::WheelUp:
        case InputEvent::Kind::WheelDown:
            event.col += view_.col;
            event.row += view_.row;
            return;
        default:
            return;
        }
    }

    // A second press on the cell of the first within the platform's
    // double-click time (half a second) is a double click; a third press
    // starts a new one.
    void MarkDoubleClicks(std::vector<InputEvent>& events) {
        for (InputEvent& event : events) {
            if (event.kind != InputEvent::Kind::MouseDown)
                continue;
            auto now = std::chrono::steady_clock::now();
            event.double_click = first_press_ && event.col == press_col_ &&
                                 event.row == press_row_ &&
                                 now - press_time_ < std::chrono::milliseconds(500);
            first_press_ = !event.double_click;
            press_time_ = now;
            press_col_ = event.col;
            press_row_ = event.row;
        }
    }

    // After a suspend, when the shell had the terminal: the mouse reports are
    // asked for again; true when the terminal was given another size
    // meanwhile (no SIGWINCH reaches a stopped program).
    bool Resumed() {
        if (!TakeContinued())
            return false;
        mouse_asked_ = false;
        AskForMouse();
        winsize size{};
        return ioctl(out_fd_, TIOCGWINSZ, &size) == 0 &&
               (size.ws_col != term_width_ || size.ws_row != term_height_);
    }

    // Asks for mouse reports once curses has set the terminal up.
    void AskForMouse() {
        if (mouse_ == MouseForm::None || mouse_asked_ || stopped_)
            return;
        std::string on = kMouseClassicOn;
        if (mouse_ == MouseForm::Sgr)
            on += kMouseSgrOn;
        mouse_asked_ = write(out_fd_, on.data(), on.size()) > 0;
    }

    InputEvent Resized() {
        winsize size{};
        if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
            resizeterm(size.ws_row, size.ws_col);
        getmaxyx(stdscr, term_height_, term_width_);
        shown_.assign(static_cast<size_t>(term_width_) * term_height_, Shown{});
        clearok(curscr, TRUE); // the terminal may have kept or lost anything
        InputEvent event;
        event.kind = InputEvent::Kind::Resize;
        event.width = Width();
        event.height = Height();
        return event;
    }

    SCREEN* screen_;
    int in_fd_;
    int out_fd_;
    int resize_fd_;
    bool utf8_;
    MouseForm mouse_;
    int esc_delay_ms_;
    InputDecoder decoder_;
    bool first_press_ = false; // the last press could begin a double click
    std::chrono::steady_clock::time_point press_time_;
    int press_col_ = 0;
    int press_row_ = 0;
    bool mouse_asked_ = false;
    bool stopped_ = false;
    bool input_gone_ = false;
    int term_width_ = 0;
    int term_height_ = 0;
    ViewCorner view_; // the screen's cell in the terminal's top-left corner
    // Where each window or menu was last shown, so that one shown again (the
    // main window after a box) comes back as the user left it.
    static constexpr std::size_t kCornersKept = 16;
    std::vector<std::pair<CellSpan, ViewCorner>> corners_;
    attr_t attrs_[kRoleCount] = {};
    short pairs_[kRoleCount] = {};
    short hot_pairs_[kRoleCount] = {};
    attr_t hot_attrs_ = A_UNDERLINE;
    bool colour_ = false;
    bool line_drawing_ = false;
    bool pixels_ = false;
    bool pixel_pairs_[256] = {};
    std::vector<Shown> shown_;
    std::deque<InputEvent> pending_;
};

} // namespace

std::unique_ptr<Backend> StartTerminalBackend(const TerminalOptions& options,
                                              std::string* problem) {
    auto refuse = [problem](const std::string& why) -> std::unique_ptr<Backend> {
        if (problem != nullptr)
            *problem = why;
        else
            std::fprintf(stderr, "%s\n", why.c_str());
        return nullptr;
    };
    std::setlocale(LC_ALL, "");
    bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    const char* type = options.term_type != nullptr ? options.term_type : std::getenv("TERM");
    if (type == nullptr || *type == '\0')
        return refuse("the terminal type is not known: set TERM");
    const std::string named = std::string("the terminal \"") + type + "\" cannot be used";
    // Ask the terminal database first: a failed newterm gives no reason and
    // keeps memory it never frees.
    int database = 0;
    if (setupterm(type, fileno(options.out), &database) != OK)
        return refuse(named + (database == 0 ? ": it is not in the terminal database"
                                             : ": the terminal database cannot be read"));
    if (tigetflag(const_cast<char*>("hc")) > 0 || Capability("cup") == nullptr) {
        del_curterm(cur_term);
        return refuse(named + ": it cannot move the cursor to a place on the screen");
    }
    MouseForm mouse = MouseFormOf(type);
    del_curterm(cur_term);
    // Our own SIGWINCH handler, installed first, is the one curses keeps.
    int resize_fd = ArmResizeSignal();
    SCREEN* screen = newterm(type, options.out, options.in);
    if (screen == nullptr)
        return refuse(named);
    set_term(screen);
    ArmTerminalRestore(fileno(options.out), options.install_signal_handlers);
    cbreak(); // Ctrl+C still ends the program, through the SIGINT handler
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    typeahead(-1); // the input is ours to read: curses must not peek at it
    curs_set(0);
    return std::make_unique<TerminalBackend>(screen, fileno(options.in), fileno(options.out),
                                             resize_fd, utf8, mouse);
}

} // namespace win16::term

namespace win16 {

std::unique_ptr<Backend> MakeTerminalBackend(std::string* problem) {
    return term::StartTerminalBackend(term::TerminalOptions{}, problem);
}

} // namespace win16
