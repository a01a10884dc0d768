#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace dos {

// The text screen: 80 columns, rows 1 to 24 written (they scroll when full),
// row 25 left alone. Output is made of items: texts and number items, each
// followed by nothing, a line end or a move to the next print zone.
class Console {
  public:
    enum class Mode {
        Terminal, // ANSI control on a terminal
        Plain,    // redirected output: plain bytes, CR LF line ends, clearing writes nothing
    };
    using Sink = std::function<void(std::string_view)>;

    static constexpr int kColumns = 80;
    static constexpr int kRows = 24;
    static constexpr int kZoneWidth = 14;

    Console(Mode mode, Sink sink);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The console on standard output: Terminal when it is a terminal, else Plain.
    static Console on_standard_output();

    void clear();
    void print(std::string_view text);
    void print_number(long value);
    void next_zone();
    void end_line();
    void flush();

    int column() const { return column_; }

  private:
    void put_item(std::string_view item);
    void new_line();
    void flush_when_due();

    Mode mode_;
    Sink sink_;
    std::string pending_;
    int column_ = 1; // 81: the line is full and the next output starts a new one
    bool region_set_ = false;
};

} // namespace dos
