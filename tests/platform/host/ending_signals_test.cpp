// The one table of ending signals: each signal's name and text, as both
// programs say them.
#include "host/ending_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

TEST(EndingSignals, EachSignalHasItsNameAndText) {
    struct Case {
        int sig;
        std::string name;
        std::string text;
    } cases[] = {
        {SIGINT, "SIGINT", "Interrupt"},
        {SIGTERM, "SIGTERM", "Terminated"},
        {SIGHUP, "SIGHUP", "Hangup"},
        {SIGQUIT, "SIGQUIT", "Quit"},
        {SIGUSR1, "SIGUSR1", "User defined signal 1"},
        {SIGUSR2, "SIGUSR2", "User defined signal 2"},
        {SIGALRM, "SIGALRM", "Alarm clock"},
        {SIGXCPU, "SIGXCPU", "CPU time limit exceeded"},
        {SIGRTMIN, "SIGRTMIN+0", "Real-time signal 0"},
        {SIGRTMIN + 5, "SIGRTMIN+5", "Real-time signal 5"},
        {SIGSEGV, "SIGSEGV", "Segmentation fault"},
        {SIGABRT, "SIGABRT", "Aborted"},
        {SIGFPE, "SIGFPE", "Floating point exception"},
        {0, "signal 0", "Unknown signal 0"},
    };
    for (const Case& c : cases) {
        host::SignalWords words;
        host::describe_signal(c.sig, words);
        EXPECT_EQ(words.name, c.name) << c.sig;
        EXPECT_EQ(words.text, c.text) << c.sig;
    }
}

// Holds nest; the signal that came meanwhile is given once, by the last
// release, and an input wait lets it through at once.
TEST(EndingSignals, HeldSignalsComeAtTheLastReleaseOrWhenAWaitBegins) {
    static int ended = 0;
    host::catch_ending_signals([](int sig) noexcept { ended = sig; });
    host::hold_ending_signals();
    host::hold_ending_signals();
    std::raise(SIGUSR1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(host::release_ending_signals(), 0);
    EXPECT_EQ(host::release_ending_signals(), SIGUSR1);
    EXPECT_EQ(host::release_ending_signals(), 0);

    host::hold_ending_signals();
    std::raise(SIGUSR2);
    EXPECT_EQ(ended, 0);
    host::begin_input_wait();
    EXPECT_EQ(ended, SIGUSR2);
    ended = 0;
    std::raise(SIGALRM); // held, but the program waits: it comes at once
    EXPECT_EQ(ended, SIGALRM);
    host::end_input_wait();
    EXPECT_EQ(host::release_all_ending_signals(), 0);
    std::raise(SIGHUP);
    EXPECT_EQ(ended, SIGHUP);
    for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGHUP})
        std::signal(sig, SIG_DFL);
}

} // namespace
