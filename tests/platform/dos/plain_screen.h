#ifndef TESTS_PLATFORM_DOS_PLAIN_SCREEN_H
#define TESTS_PLATFORM_DOS_PLAIN_SCREEN_H

#include "dos/console.h"

#include <string>
#include <string_view>

namespace dostest {

// A console as redirected output, whose bytes the test reads back.
struct PlainScreen {
    std::string out;
    dos::Console con{dos::Console::Mode::Plain, [this](std::string_view s) { out += s; }};
    std::string text() {
        con.flush();
        return out;
    }
};

} // namespace dostest

#endif
