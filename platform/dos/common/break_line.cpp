/*
 * Puts together the line that tells where the program ended and writes it to standard error. The
 * texts come in beforehand through tell_breaks and tell_breaks_first, which keep only the
 * pointers; say_ending reads them when a break or fault arrives.
 */
#include "break_line.h"

#include "dos/breaks.h"
#include "dos/statement.h"
#include "host/ending_signals.h"
#include "host/word_room.h"

#include <atomic>
#include <cstddef>
#include <cstring>

namespace dos {

namespace {

const char* break_prefix = nullptr;
const char* break_after = "";
std::atomic<const char*> break_first{nullptr};

} // namespace

void say_ending(const char* what, const char* name, bool say_after) noexcept {
    // One load serves both the test and the write, so a replacement in between cannot swap the
    // pointer.
    if (const char* first = break_first.load(); first != nullptr)
        host::say_on_standard_error(first, std::strlen(first));
    if (break_prefix == nullptr)
        return;
    // Built with nothing but copies, as a signal handler may; what does not
    // fit is left off.
    char line[513];
    std::size_t len = 0;
    host::copy_into(line, len, break_prefix);
    host::copy_into(line, len, "ended by ");
    host::copy_into(line, len, what);
    host::copy_into(line, len, " in ");
    host::number_into(line, len, current_statement);
    host::copy_into(line, len, " (");
    host::copy_into(line, len, name);
    host::copy_into(line, len, ")");
    if (say_after)
        host::copy_into(line, len, break_after);
    host::copy_into(line, len, "\n");
    host::say_on_standard_error(line, len);
}

void tell_breaks(const char* prefix, const char* after) {
    // Set before the prefix, since a null prefix is what keeps the line unsaid.
    break_after = after;
    break_prefix = prefix;
}

void tell_breaks_first(const char* lines) {
    break_first.store(lines);
}

} // namespace dos
