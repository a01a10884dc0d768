// Runs the built zebstrip on a pseudo-terminal: the console is driven with
// ANSI control in the alternate screen, the keyboard is raw while the
// program waits for a key, and the terminal's mode and screen come back
// however the program ends.

#include "test_drive.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct PtyRun {
    int master = -1;
    pid_t pid = -1;
    std::string out;

    explicit PtyRun(zebtest::TestDrive& drive, const std::vector<std::string>& args = {"/V"},
                    const std::string& locale = "C") {
        support::Command command = zebtest::zebstrip_command(drive, args);
        command.environment.emplace_back("LC_ALL", locale);
        command.soft_limits = {{RLIMIT_CORE, 0}}; // Ctrl-\ would leave a core file on the drive
        command.environment.emplace_back("TERM", "screen-256color");
        support::PtyChild child = support::StartOnPty(command);
        master = child.master;
        pid = child.pid;
    }
    ~PtyRun() {
        if (master >= 0)
            close(master);
    }
    // Reads output until it holds what, or the deadline passes.
    bool read_until(const std::string& what) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (out.find(what) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buf[256];
                ssize_t n = read(master, buf, sizeof buf);
                if (n <= 0)
                    return false;
                out.append(buf, static_cast<std::size_t>(n));
            }
        }
        return true;
    }
    bool canonical() {
        int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(slave, &t);
        close(slave);
        return (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0;
    }
    int wait_status() { return support::Wait(pid).raw; }
};

// The program sets the raw mode right after writing the prompt; wait for it.
bool becomes_raw(PtyRun& run) {
    for (int i = 0; i < 400; ++i) {
        if (!run.canonical())
            return true;
        usleep(10'000);
    }
    return false;
}

TEST(Terminal, KeyEndsTitleDisplayAndModeIsRestored) {
    zebtest::TestDrive d;
    PtyRun run(d);
    ASSERT_GT(run.pid, 0);
    ASSERT_TRUE(run.read_until(" ...any key to continue_")) << run.out;
    EXPECT_TRUE(becomes_raw(run));
    ASSERT_EQ(write(run.master, "x", 1), 1);
    int status = run.wait_status();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(run.canonical());
    EXPECT_TRUE(run.read_until("\033[1;25r\033[?1049l")) << run.out;
    EXPECT_EQ(run.out.find("\033[?1049h\033[1;24r"), 0U) << run.out;
    EXPECT_NE(run.out.find("\033[1;1HZEBS Header Stripper Version 5.14a - 051792 ...any key"),
              std::string::npos);
}

// Ctrl-C and Ctrl-\ typed, and the other ending signals sent, while the
// title display waits for its key: the program ends by that signal with the
// keyboard mode and the user's screen back, and then says on standard error
// where it broke off.
TEST(Terminal, BreakWhileWaitingRestoresTheMode) {
    struct Case {
        int sig;
        const char* key; // typed at the terminal, or nullptr: sent with kill()
        const char* name;
    };
    for (const Case& c :
         {Case{SIGINT, "\x03", "SIGINT"}, Case{SIGQUIT, "\x1c", "SIGQUIT"},
          Case{SIGTERM, nullptr, "SIGTERM"}, Case{SIGHUP, nullptr, "SIGHUP"},
          Case{SIGUSR2, nullptr, "SIGUSR2"}, Case{SIGPROF, nullptr, "SIGPROF"},
          Case{SIGRTMIN, nullptr, "SIGRTMIN+0"}, Case{SIGRTMIN + 3, nullptr, "SIGRTMIN+3"}}) {
        SCOPED_TRACE(c.name);
        zebtest::TestDrive d;
        PtyRun run(d);
        ASSERT_GT(run.pid, 0);
        ASSERT_TRUE(run.read_until("continue_")) << run.out;
        EXPECT_TRUE(becomes_raw(run));
        if (c.key != nullptr) {
            ASSERT_EQ(write(run.master, c.key, 1), 1);
        } else {
            ASSERT_EQ(kill(run.pid, c.sig), 0);
        }
        int status = run.wait_status();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
        EXPECT_TRUE(run.canonical());
        EXPECT_TRUE(run.read_until("\033[1;25r\033[?1049l"))
            << "the scrolling region ends and the user's own screen comes back: " << run.out;
        // The key is waited for at 10283 and taken at 10284.
        EXPECT_TRUE(run.read_until("rewritten\r\n")) << run.out;
        const std::string given_back = "\033[1;25r\033[?1049l";
        std::string after = run.out.substr(run.out.rfind(given_back) + given_back.size());
        EXPECT_TRUE(after == "zebstrip: ended by a break in 10283 (" + std::string(c.name) +
                                 "); no message was being rewritten\r\n" ||
                    after == "zebstrip: ended by a break in 10284 (" + std::string(c.name) +
                                 "); no message was being rewritten\r\n")
            << after;
    }
}

// Bytes of a message path that other stations chose reach the terminal as
// the glyphs of code page 437, one cell each: in UTF-8 where the locale
// takes it, else as ASCII look-alikes; never as the control a terminal
// would obey (0x9B is CSI to an 8-bit terminal, 0x7F DEL). Redirected, the
// same run writes the bytes as they are.
TEST(Terminal, MessagePathShowsAsCodePageGlyphs) {
    const std::string number = "\x9b\x7f\x81"
                               "1";
    const std::string path = "\\zeb\\mail\\mail1\\M_00" + number + ".MES";
    auto fill = [&](zebtest::TestDrive& d) {
        d.put("zeb/mail/mail1/M_00" + number + ".MES", zebtest::crlf({"h", "R:1", "R:2", "b"}));
        d.put("LIST.TXT", zebtest::crlf({"R:x @:N0CALL #:" + number}));
    };
    struct Case {
        const char* locale;
        std::string shown;
    };
    for (const Case& c :
         {Case{"C.UTF-8", "M_00\u00a2\u2302\u00fc1.MES"}, Case{"C", "M_00c^u1.MES"}}) {
        SCOPED_TRACE(c.locale);
        zebtest::TestDrive d;
        fill(d);
        PtyRun run(d, {"/C:N0CALL", "/F:LIST.TXT"}, c.locale);
        ASSERT_GT(run.pid, 0);
        int status = run.wait_status();
        run.read_until("\033[?1049l");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_NE(run.out.find("...rewriting  \\zeb\\mail\\mail1\\" + c.shown), std::string::npos)
            << run.out;
        for (char raw : {'\x9b', '\x7f', '\x81'})
            EXPECT_EQ(run.out.find(raw), std::string::npos) << "a raw byte of the path";
        EXPECT_EQ(d.get("zeb/mail/mail1/M_00" + number + ".MES"), zebtest::crlf({"h", "R:2", "b"}));
    }
    zebtest::TestDrive d;
    fill(d);
    auto r = zebtest::run_binary(d, {"/C:N0CALL", "/F:LIST.TXT"});
    EXPECT_NE(r.out.find("...rewriting  " + path), std::string::npos) << "redirected: the bytes";
}

// Control bytes in the list-file name, shown in "...processing" before the
// name is refused (64): a title the terminal would take, a bell.
TEST(Terminal, ListFileNameShowsItsControlBytesAsGlyphs) {
    const std::string name = "\x1b]2;X\x07.TXT";
    struct Case {
        const char* locale;
        std::string shown;
    };
    for (const Case& c : {Case{"C.UTF-8", "\u2190]2;X\u2022.TXT"}, Case{"C", "<]2;X*.TXT"}}) {
        SCOPED_TRACE(c.locale);
        zebtest::TestDrive d;
        PtyRun run(d, {"/C:N0CALL", "/F:" + name}, c.locale);
        ASSERT_GT(run.pid, 0);
        int status = run.wait_status();
        run.read_until("\033[?1049l");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The console's part; the report on standard error after it is the
        // host's text.
        std::string screen = run.out.substr(0, run.out.find("\033[?1049l"));
        EXPECT_NE(screen.find("...processing " + c.shown), std::string::npos) << screen;
        EXPECT_EQ(screen.find("\x1b]2;"), std::string::npos) << "no title reaches the terminal";
        EXPECT_EQ(screen.find('\x07'), std::string::npos);
    }
    zebtest::TestDrive d;
    auto r = zebtest::run_binary(d, {"/C:N0CALL", "/F:" + name});
    EXPECT_NE(r.out.find("...processing " + name), std::string::npos) << "redirected: the bytes";
}

} // namespace
