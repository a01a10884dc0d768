// The terminal back end: shows the cell grid through curses, sending only the
// cells that changed, and turns the keys and the xterm mouse reports of the
// terminal into the stand-in's input events.
#define NCURSES_WIDECHAR 1
#include "terminal_backend.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <deque>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>
#include <vector>

#include "cp1252.h"
#include "role_style.h"
#include "terminal_restore.h"

namespace win16::term {

namespace {

// Alt+letter comes as Esc and the letter; a lone Esc is told apart by waiting
// this long for a following key.
constexpr int kEscDelayMs = 25;

// Mouse reports with the button held while moving (for dragging the thumb).
constexpr char kButtonMotionOn[] = "\033[?1002h";

// Key codes we bind ourselves when the terminal description lacks a key that
// xterm-like terminals send.
constexpr int kOwnCtrlPgUp = 0x3F01;
constexpr int kOwnCtrlPgDn = 0x3F02;
constexpr int kOwnAltF4 = 0x3F03;

// The curses code of an extended key: the terminal description's own string
// if it has one, else xterm's sequence bound to a code of our own.
int ExtendedKeyCode(const char* capability, const char* xterm_sequence, int own_code) {
    char name[16];
    std::strncpy(name, capability, sizeof name - 1);
    name[sizeof name - 1] = '\0';
    const char* sequence = tigetstr(name);
    if (sequence != nullptr && sequence != reinterpret_cast<char*>(-1) && *sequence != '\0') {
        int code = key_defined(sequence);
        if (code > 0)
            return code;
    }
    int code = key_defined(xterm_sequence);
    if (code > 0)
        return code;
    define_key(xterm_sequence, own_code);
    return own_code;
}

// The arrows, Home and End in both the cursor-key and the application-key
// forms, and Home and End as vt220 and rxvt send them: the terminal may not
// be in the mode its description expects (after a suspend, or with a TERM
// that does not quite match the terminal in use).
void BindCommonKeyForms() {
    const struct {
        const char* sequence;
        int code;
    } forms[] = {
        {"\033[A", KEY_UP},    {"\033OA", KEY_UP},    {"\033[B", KEY_DOWN},  {"\033OB", KEY_DOWN},
        {"\033[C", KEY_RIGHT}, {"\033OC", KEY_RIGHT}, {"\033[D", KEY_LEFT},  {"\033OD", KEY_LEFT},
        {"\033[H", KEY_HOME},  {"\033OH", KEY_HOME},  {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME},
        {"\033[F", KEY_END},   {"\033OF", KEY_END},   {"\033[4~", KEY_END},  {"\033[8~", KEY_END},
    };
    for (const auto& form : forms)
        if (key_defined(form.sequence) == 0)
            define_key(form.sequence, form.code);
}

InputEvent KeyEvent(Key key, bool alt = false, bool ctrl = false, bool shift = false) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key = key;
    event.alt = alt;
    event.ctrl = ctrl;
    event.shift = shift;
    return event;
}

// What one cell shows: its character and its look (role, plus the mnemonic mark).
struct Shown {
    unsigned char ch = 0;
    std::uint8_t style = 0xFF; // 0xFF: not known, draw it
    bool operator==(const Shown&) const = default;
};
constexpr std::uint8_t kHotMark = 0x80;

class TerminalBackend : public Backend {
  public:
    TerminalBackend(SCREEN* screen, int out_fd, bool utf8)
        : screen_(screen), out_fd_(out_fd), utf8_(utf8) {
        getmaxyx(stdscr, term_height_, term_width_);
        SetUpLooks();
        ctrl_pgup_ = ExtendedKeyCode("kPRV5", "\033[5;5~", kOwnCtrlPgUp);
        ctrl_pgdn_ = ExtendedKeyCode("kNXT5", "\033[6;5~", kOwnCtrlPgDn);
        alt_f4_ = ExtendedKeyCode("kf52", "\033[1;3S", kOwnAltF4);
        BindCommonKeyForms();
        shown_.assign(static_cast<size_t>(term_width_) * term_height_, Shown{});
    }

    ~TerminalBackend() override {
        shutdown();
        delscreen(screen_);
    }

    int width() const override { return std::max(term_width_, kMinimumWidth); }
    int height() const override { return std::max(term_height_, kMinimumHeight); }

    void present(const CellGrid& grid) override {
        if (stopped_)
            return;
        for (int row = 0; row < term_height_; ++row) {
            for (int col = 0; col < term_width_; ++col) {
                Shown want = Wanted(grid, col, row);
                Shown& have = shown_[static_cast<size_t>(row) * term_width_ + col];
                if (have == want)
                    continue;
                Draw(col, row, want);
                have = want;
            }
        }
        wnoutrefresh(stdscr);
        doupdate();
        if (TakeContinued())
            motion_reported_ = false; // curses set up its own mouse mode again
        if (!motion_reported_) {
            // After curses has sent its own mouse set-up, ask for the reports
            // of movement with the button held as well.
            ssize_t written = write(out_fd_, kButtonMotionOn, sizeof kButtonMotionOn - 1);
            motion_reported_ = written > 0;
        }
    }

    InputEvent next_event() override {
        if (!pending_.empty()) {
            InputEvent event = pending_.front();
            pending_.pop_front();
            return event;
        }
        int failed_reads = 0;
        while (!stopped_) {
            wint_t ch = 0;
            int kind = wget_wch(stdscr, &ch);
            if (kind == ERR) {
                // A blocking read fails only when the terminal's input is gone.
                if (++failed_reads >= 3)
                    break;
                continue;
            }
            failed_reads = 0;
            InputEvent event;
            bool have = kind == KEY_CODE_YES ? FromKeyCode(static_cast<int>(ch), event)
                                             : FromChar(static_cast<char32_t>(ch), event);
            if (have)
                return event;
        }
        return InputEvent{}; // End
    }

    void shutdown() override {
        if (stopped_)
            return;
        stopped_ = true;
        RestoreTerminal();
    }

  private:
    void SetUpLooks() {
        bool colour =
            has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS > kRoleCount;
        for (int r = 0; r < kRoleCount; ++r) {
            CellRole role = static_cast<CellRole>(r);
            RoleStyle style = colour ? ColourStyle(role, COLORS) : MonochromeStyle(role);
            attr_t attrs = A_NORMAL;
            short pair = 0;
            if (colour) {
                pair = static_cast<short>(r + 1);
                init_pair(pair, style.fg, style.bg);
            }
            if (style.bold)
                attrs |= A_BOLD;
            if (style.reverse)
                attrs |= A_REVERSE;
            if (style.underline)
                attrs |= A_UNDERLINE;
            attrs_[r] = attrs;
            pairs_[r] = pair;
        }
    }

    static Shown Wanted(const CellGrid& grid, int col, int row) {
        if (col >= grid.width() || row >= grid.height())
            return {' ', static_cast<std::uint8_t>(CellRole::Desktop)};
        const Cell& cell = grid.at(col, row);
        if (cell.role != CellRole::MenuHot)
            return {cell.ch, static_cast<std::uint8_t>(cell.role)};
        CellRole under = HotBackground(grid, col, row);
        return {cell.ch, static_cast<std::uint8_t>(static_cast<std::uint8_t>(under) | kHotMark)};
    }

    void Draw(int col, int row, const Shown& cell) {
        int role = cell.style & ~kHotMark;
        attr_t attrs = attrs_[role];
        if (cell.style & kHotMark)
            attrs |= A_UNDERLINE;
        short pair = pairs_[role];
        if (utf8_) {
            wchar_t text[2] = {static_cast<wchar_t>(Cp1252ToUnicode(cell.ch)), L'\0'};
            cchar_t out;
            setcchar(&out, text, attrs, pair, nullptr);
            mvwadd_wch(stdscr, row, col, &out);
        } else {
            chtype out = static_cast<unsigned char>(Cp1252ToAscii(cell.ch));
            mvwaddch(stdscr, row, col, out | attrs | COLOR_PAIR(pair));
        }
    }

    bool FromKeyCode(int code, InputEvent& event) {
        switch (code) {
        case KEY_UP:
            event = KeyEvent(Key::Up);
            return true;
        case KEY_DOWN:
            event = KeyEvent(Key::Down);
            return true;
        case KEY_LEFT:
            event = KeyEvent(Key::Left);
            return true;
        case KEY_RIGHT:
            event = KeyEvent(Key::Right);
            return true;
        case KEY_HOME:
            event = KeyEvent(Key::Home);
            return true;
        case KEY_END:
            event = KeyEvent(Key::End);
            return true;
        case KEY_PPAGE:
            event = KeyEvent(Key::PgUp);
            return true;
        case KEY_NPAGE:
            event = KeyEvent(Key::PgDn);
            return true;
        case KEY_BTAB:
            event = KeyEvent(Key::Tab, false, false, true);
            return true;
        case KEY_ENTER:
            event = KeyEvent(Key::Enter);
            return true;
        case KEY_BACKSPACE:
            event = KeyEvent(Key::Backspace);
            return true;
        case KEY_MOUSE:
            return FromMouse(event);
        case KEY_RESIZE:
            return FromResize(event);
        default:
            break;
        }
        if (code == KEY_F(1)) {
            event = KeyEvent(Key::F1);
        } else if (code == KEY_F(4)) {
            event = KeyEvent(Key::F4);
        } else if (code == KEY_F(10)) {
            event = KeyEvent(Key::F10);
        } else if (code == alt_f4_) {
            event = KeyEvent(Key::F4, true);
        } else if (code == ctrl_pgup_) {
            event = KeyEvent(Key::PgUp, false, true);
        } else if (code == ctrl_pgdn_) {
            event = KeyEvent(Key::PgDn, false, true);
        } else {
            return false; // a key the stand-in has no use for
        }
        return true;
    }

    bool FromChar(char32_t ch, InputEvent& event) {
        switch (ch) {
        case 27:
            return FromEscape(event);
        case '\r':
        case '\n':
            event = KeyEvent(Key::Enter);
            return true;
        case '\t':
            event = KeyEvent(Key::Tab);
            return true;
        case ' ':
            event = KeyEvent(Key::Space);
            event.ch = ' ';
            return true;
        case 8:
        case 127:
            event = KeyEvent(Key::Backspace);
            return true;
        default:
            break;
        }
        if (ch < 0x20)
            return false; // other control keys have no meaning here
        unsigned char byte = UnicodeToCp1252(ch);
        if (byte == 0)
            return false; // no such character in code page 1252
        event = KeyEvent(Key::Char);
        event.ch = byte;
        return true;
    }

    // Esc, or the first half of Alt+key when another key follows at once.
    bool FromEscape(InputEvent& event) {
        wtimeout(stdscr, kEscDelayMs);
        wint_t next = 0;
        int kind = wget_wch(stdscr, &next);
        wtimeout(stdscr, -1);
        if (kind == ERR) {
            event = KeyEvent(Key::Esc);
            return true;
        }
        if (kind == OK && next == 27) {
            unget_wch(static_cast<wchar_t>(next)); // a second Esc starts afresh
            event = KeyEvent(Key::Esc);
            return true;
        }
        bool have = kind == KEY_CODE_YES ? FromKeyCode(static_cast<int>(next), event)
                                         : FromChar(static_cast<char32_t>(next), event);
        if (have && event.kind == InputEvent::Kind::Key)
            event.alt = true;
        return have;
    }

    bool FromMouse(InputEvent& event) {
        MEVENT mouse;
        if (getmouse(&mouse) != OK)
            return false;
        using Kind = InputEvent::Kind;
        mmask_t state = mouse.bstate;
        if (state & BUTTON4_PRESSED) {
            event = MouseEventAt(Kind::WheelUp, mouse.x, mouse.y);
        } else if (state & BUTTON5_PRESSED) {
            event = MouseEventAt(Kind::WheelDown, mouse.x, mouse.y);
        } else if (state & BUTTON1_RELEASED) {
            button_down_ = false;
            event = MouseEventAt(Kind::MouseUp, mouse.x, mouse.y);
        } else if (state & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED)) {
            event = MouseEventAt(Kind::MouseDown, mouse.x, mouse.y);
            pending_.push_back(MouseEventAt(Kind::MouseUp, mouse.x, mouse.y));
        } else if (state & REPORT_MOUSE_POSITION) {
            if (!button_down_)
                return false;
            event = MouseEventAt(Kind::MouseMove, mouse.x, mouse.y);
        } else if (state & BUTTON1_PRESSED) {
            button_down_ = true;
            event = MouseEventAt(Kind::MouseDown, mouse.x, mouse.y);
        } else {
            return false; // other buttons
        }
        return true;
    }

    bool FromResize(InputEvent& event) {
        getmaxyx(stdscr, term_height_, term_width_);
        shown_.assign(static_cast<size_t>(term_width_) * term_height_, Shown{});
        clearok(curscr, TRUE); // the terminal may have kept or lost anything
        motion_reported_ = false;
        event = InputEvent{};
        event.kind = InputEvent::Kind::Resize;
        event.width = width();
        event.height = height();
        return true;
    }

    SCREEN* screen_;
    int out_fd_;
    bool utf8_;
    bool motion_reported_ = false;
    bool stopped_ = false;
    bool button_down_ = false;
    int term_width_ = 0;
    int term_height_ = 0;
    int ctrl_pgup_ = 0;
    int ctrl_pgdn_ = 0;
    int alt_f4_ = 0;
    attr_t attrs_[kRoleCount] = {};
    short pairs_[kRoleCount] = {};
    std::vector<Shown> shown_;
    std::deque<InputEvent> pending_;
};

} // namespace

std::unique_ptr<Backend> StartTerminalBackend(const TerminalOptions& options) {
    std::setlocale(LC_ALL, "");
    bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    const char* type = options.term_type != nullptr ? options.term_type : std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        std::fprintf(stderr, "The terminal type is not known: set TERM.\n");
        return nullptr;
    }
    // Ask the terminal database first: a failed newterm gives no reason and
    // keeps memory it never frees.
    int problem = 0;
    if (setupterm(type, fileno(options.out), &problem) != OK) {
        std::fprintf(stderr, "The terminal \"%s\" cannot be used: %s.\n", type,
                     problem == 0 ? "it is not in the terminal database"
                                  : "the terminal database cannot be read");
        return nullptr;
    }
    del_curterm(cur_term);
    SCREEN* screen = newterm(type, options.out, options.in);
    if (screen == nullptr) {
        std::fprintf(stderr, "The terminal \"%s\" cannot be used.\n", type);
        return nullptr;
    }
    set_term(screen);
    ArmTerminalRestore(fileno(options.out), options.install_signal_handlers);
    cbreak(); // Ctrl+C still ends the program, through the SIGINT handler
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    if (std::getenv("ESCDELAY") == nullptr)
        set_escdelay(kEscDelayMs);
    curs_set(0);
    mouseinterval(0);
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED |
                  REPORT_MOUSE_POSITION,
              nullptr);
    return std::make_unique<TerminalBackend>(screen, fileno(options.out), utf8);
}

} // namespace win16::term

namespace win16 {

// nullptr when the terminal cannot be driven, the reason already on stderr.
std::unique_ptr<Backend> MakeTerminalBackend() {
    return term::StartTerminalBackend(term::TerminalOptions{});
}

} // namespace win16
