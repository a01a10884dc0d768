// Which display a program on the stand-in draws on, from its environment.
#ifndef WIN16_DISPLAY_CHOICE_H
#define WIN16_DISPLAY_CHOICE_H

#include <string>

namespace win16 {

struct DisplayChoice {
    enum class Kind { Terminal, Headless, Unknown } kind = Kind::Terminal;
    int width = 80;      // headless only
    int height = 25;     // headless only
    std::string problem; // what was wrong, for the message on stderr
};

// DIREDIT_DISPLAY: "terminal" or unset for the terminal, "headless" for the
// scripted display; DIREDIT_SIZE=COLSxROWS sizes the headless screen.
DisplayChoice ChooseDisplay(const char* display, const char* size);

} // namespace win16

#endif
