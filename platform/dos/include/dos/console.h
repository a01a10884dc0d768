#ifndef DOS_CONSOLE_H
#define DOS_CONSOLE_H

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace dos {

// The terminal a console in Terminal mode drives: its name in the terminal
// database (as TERM gives it), its height, and whether it takes its
// characters in UTF-8.
struct TerminalKind {
    std::string name;
    int rows = 25;
    bool utf8 = false;
};

struct ConsoleScreen;

// The text screen: 80 columns, rows 1 to 24 written (they scroll when full),
// row 25 left alone. Output is made of items, each printed whole on one line
// when it fits there, and line ends.
//
// On a terminal the console is a screen of its own: its first output takes
// the terminal's alternate screen, where it has one, with rows 1 to 24 as
// the scrolling region (the controls come from the terminal's entry in the
// terminal database), and close() gives the user's own screen back as it
// was. Each byte is one cell and shows as its glyph of code page 437, never
// as a control. The console keeps a copy of its rows, so that a screen
// taken again (after Ctrl-Z and fg, or after close()) shows what it held.
// The console on standard output shows its items on the terminal before the
// next file or keyboard call (show_console_output), so that what is
// printed between two such calls goes out in one write.
class Console {
  public:
    enum class Mode {
        Terminal, // screen control on a terminal
        Plain,    // redirected output: plain bytes, CR LF line ends, clearing writes nothing
    };
    using Sink = std::function<void(std::string_view)>;

    static constexpr int kColumns = 80;
    static constexpr int kRows = 24;

    Console(Mode mode, Sink sink, const TerminalKind& terminal = TerminalKind());
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The console on standard output: Terminal when it is a terminal, else Plain.
    static Console on_standard_output();

    void clear();
    void print(std::string_view text);
    void end_line();
    void flush();
    // Writes what is pending and gives the terminal back its own screen.
    // Output after it takes the alternate screen again.
    void close();

    int column() const { return column_; }

  private:
    friend void write_out_console_on_break() noexcept;
    friend void show_console_output();
    friend void give_back_screen() noexcept;
    friend void take_screen_again() noexcept;
    struct OnStandardOutput {};
    Console(Mode mode, Sink sink, const TerminalKind& terminal, OnStandardOutput);

    void take_screen();
    void put_item(std::string_view item);
    void put_on_screen(std::string_view bytes);
    void new_line();
    void flush_when_due();
    void repaint();

    Mode mode_;
    Sink sink_;
    bool on_standard_output_ = false;
    std::string pending_;
    int column_ = 1; // 81: the line is full and the next output starts a new one
    bool screen_taken_ = false;
    std::unique_ptr<ConsoleScreen>
        screen_; // in Terminal mode: the terminal and the copy of the rows
};

// Writes out what the console on standard output holds for its terminal.
// The file and keyboard calls make it first, as any of them may wait.
void show_console_output();

// For the break and stop paths, when the console on standard output holds
// the terminal's alternate screen: give_back_screen() ends the scrolling
// region and returns to the user's own screen; take_screen_again() takes
// the alternate screen back after the program was continued. Both are safe
// to call from a signal handler and do nothing when there is nothing to do.
void give_back_screen() noexcept;
void take_screen_again() noexcept;

// For the break path: whether the program may end now (true), or the console
// on standard output is changing its buffer just then (false): it then ends
// the program by signal sig itself once the change is done.
bool console_may_end_now(int sig) noexcept;
// Writes out what the console on standard output still holds. Safe to call
// from a signal handler when console_may_end_now() said so.
void write_out_console_on_break() noexcept;

} // namespace dos

#endif
