/*
 * Looks up a terminal's entry once and turns it into ready-to-send strings. Fixed controls lose
 * their padding straight away; those with parameters stay templates until filled_in has put the
 * numbers in, and are stripped after that. Only the region template is kept, for whole_region to
 * fill in later.
 */
#include "terminal_controls.h"

#include <term.h>

namespace dos {

namespace {

// "$<5>" and the like ask for a delay that no terminal of today needs.
std::string without_padding(const char* control) {
    std::string out;
    for (const char* c = control; *c != '\0'; ++c) {
        if (c[0] == '$' && c[1] == '<') {
            const char* end = c + 2;
            while (*end != '\0' && *end != '>')
                ++end;
            // An unclosed "$<" is kept as ordinary text.
            if (*end == '>') {
                c = end;
                continue;
            }
        }
        out += *c;
    }
    return out;
}

std::string capability(const char* name) {
    char* value = tigetstr(name);
    // tigetstr gives null for an absent capability and -1 for a name that is no string capability;
    // both become empty.
    if (value == nullptr || value == reinterpret_cast<char*>(-1))
        return {};
    return value;
}

std::string filled_in(const std::string& control, int first, int second) {
    if (control.empty())
        return {};
    const char* filled = tiparm(control.c_str(), first, second);
    return filled != nullptr ? without_padding(filled) : std::string();
}

} // namespace

std::string TerminalControls::whole_region(int rows) const {
    // Rows count from 0, so 50 rows give 0 to 49; a height of 1 or less counts as 25 and gives 0
    // to 24.
    return filled_in(region_template, 0, (rows > 1 ? rows : 25) - 1);
}

TerminalControls terminal_controls(const char* name) {
    TerminalControls c;
    int error = 0;
    if (name == nullptr || *name == '\0' || setupterm(name, 1, &error) != 0)
        return c;
    c.alternate_screen = without_padding(capability("smcup").c_str());
    c.normal_screen = without_padding(capability("rmcup").c_str());
    c.region_template = capability("csr");
    c.clear_to_line_end = without_padding(capability("el").c_str());
    std::string cup = capability("cup");
    // The entry is read; the controls are filled in without it.
    del_curterm(cur_term);
    c.console_region = filled_in(c.region_template, 0, 23);
    for (int row = 0; row < 25; ++row)
        c.row_start[static_cast<std::size_t>(row)] = filled_in(cup, row, 0);
    return c;
}

} // namespace dos
