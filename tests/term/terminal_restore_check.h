// Whether the terminal of a finished program was put back: line mode and echo
// on (from the stty -a the pane's shell wrote), the normal screen, no mouse
// reports and a visible cursor (from tmux).
#ifndef TERM_TERMINAL_RESTORE_CHECK_H
#define TERM_TERMINAL_RESTORE_CHECK_H

#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "tmux_session.h"

// Real-terminal tests need tmux; without it they skip and say so.
#define SKIP_WITHOUT_TMUX()                                                                        \
    if (!TmuxSession::Available())                                                                 \
    GTEST_SKIP() << "tmux is not installed: the real-terminal tests need it"

inline void ExpectTerminalRestored(TmuxSession& session) {
    std::string stty = ReadFile(session.dir() + "/stty");
    for (char& c : stty)
        if (c == ';')
            c = ' ';
    std::istringstream words(stty);
    bool icanon = false, echo = false;
    for (std::string word; words >> word;) {
        icanon = icanon || word == "icanon";
        echo = echo || word == "echo";
        EXPECT_NE(word, "-icanon");
        EXPECT_NE(word, "-echo");
    }
    EXPECT_TRUE(icanon && echo) << stty;
    EXPECT_EQ(session.Query("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1");
}

#endif
