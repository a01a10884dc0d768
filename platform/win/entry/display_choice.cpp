/*
 * Turns two environment strings into a DisplayChoice: the display string picks the kind, and the
 * size string is looked at only for the headless kind. A value that cannot be used gives Unknown
 * with a message in problem, so the caller has to test kind before it starts a display.
 */
#include "entry/display_choice.h"

#include <cstdlib>
#include <cstring>

namespace win16 {

namespace {

// COLSxROWS with each between the smallest screen the main window fits and a
// sane upper bound.
bool ParseSize(const char* text, int& width, int& height) {
    char* end = nullptr;
    long cols = std::strtol(text, &end, 10);
    // With no digits at the front strtol leaves end at text; for "100x40" it stops at the x, and
    // the rows begin one character later.
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* rows_text = end + 1;
    long rows = std::strtol(rows_text, &end, 10);
    if (end == rows_text || *end != '\0')
        return false;
    // A number too big for long comes back from strtol as its limit, so this test also refuses
    // overflow before the casts to int.
    if (cols < 20 || cols > 1000 || rows < 8 || rows > 1000)
        return false;
    width = static_cast<int>(cols);
    height = static_cast<int>(rows);
    return true;
}

} // namespace

DisplayChoice ChooseDisplay(const char* display, const char* size) {
    DisplayChoice choice;
    if (!display || !*display || std::strcmp(display, "terminal") == 0) {
        choice.kind = DisplayChoice::Kind::Terminal;
        return choice;
    }
    if (std::strcmp(display, "headless") != 0) {
        choice.kind = DisplayChoice::Kind::Unknown;
        choice.problem = std::string("DIREDIT_DISPLAY=") + display +
                         " is not a display (use \"terminal\" or \"headless\")";
        return choice;
    }
    choice.kind = DisplayChoice::Kind::Headless;
    // An unset or empty size keeps the 80 and 25 that DisplayChoice starts with.
    if (size && *size && !ParseSize(size, choice.width, choice.height)) {
        choice.kind = DisplayChoice::Kind::Unknown;
        choice.problem = std::string("DIREDIT_SIZE=") + size +
                         " is not a screen size (COLSxROWS, from 20x8 to 1000x1000)";
    }
    return choice;
}

} // namespace win16
