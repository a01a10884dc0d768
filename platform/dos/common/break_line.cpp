#include "break_line.h"

#include "dos/breaks.h"
#include "dos/statement.h"
#include "host/ending_signals.h"

#include <atomic>
#include <cstddef>
#include <cstring>

namespace dos {

namespace {

const char* break_prefix = nullptr;
const char* break_after = "";
std::atomic<const char*> break_first{nullptr};

// A line built in a fixed buffer with nothing but copies; what does not fit
// is left off.
struct Line {
    char text[512];
    std::size_t len = 0;
    void add(const char* s) noexcept {
        for (; *s != '\0' && len < sizeof text; ++s)
            text[len++] = *s;
    }
    void add_number(unsigned n) noexcept {
        char digits[12];
        std::size_t k = 0;
        do {
            digits[k++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        while (k > 0 && len < sizeof text)
            text[len++] = digits[--k];
    }
};

} // namespace

void say_ending(const char* what, const char* name, bool say_after) noexcept {
    if (const char* first = break_first.load(); first != nullptr)
        host::say_on_standard_error(first, std::strlen(first));
    if (break_prefix == nullptr)
        return;
    Line line;
    line.add(break_prefix);
    line.add("ended by ");
    line.add(what);
    line.add(" in ");
    line.add_number(current_statement);
    line.add(" (");
    line.add(name);
    line.add(")");
    if (say_after)
        line.add(break_after);
    line.add("\n");
    host::say_on_standard_error(line.text, line.len);
}

void tell_breaks(const char* prefix, const char* after) {
    break_after = after;
    break_prefix = prefix;
}

void tell_breaks_first(const char* lines) {
    break_first.store(lines);
}

} // namespace dos
