/*
 * Runs programs inside a tmux server private to each object and talks to it only by running the
 * tmux command, one process for each request. Start or StartShell must come first: they set the
 * working directory and create the session "t" that the later requests name as their target. Input
 * goes in through send-keys; results come back as captured screen text, format answers or files in
 * the working directory. Since the program runs on its own time, the waiting methods repeat such a
 * look through Poll until it succeeds or the limit passes.
 */
#include "tmux_session.h"

#include "support/process.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty
// text gives '', which still counts as an argument.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

namespace {

// A mouse report in the classic form, as hex bytes for send-keys -H: three
// bytes after ESC [ M, each offset by 32; a release reports button 3.
void AddClassicReport(std::vector<std::string>& keys, int button, int col, int row) {
    keys.insert(keys.end(), {"1b", "5b", "4d"});
    // Cells are 0-based here and 1-based in the report, hence 33 rather than 32. A left press at
    // column 9, row 5 gives 20 2a 26. A code fits one byte up to column or row 222.
    for (int code : {32 + button, 33 + col, 33 + row}) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", code);
        keys.push_back(hex);
    }
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

} // namespace

bool TmuxSession::Available() {
    support::Command command;
    command.program = "tmux";
    command.args = {"-V"};
    try {
        return support::Run(command).status == 0;
    } catch (const std::runtime_error&) {
        return false; // not installed
    }
}

TmuxSession::TmuxSession(int cols, int rows) : cols_(cols), rows_(rows) {
    // A server of its own, on a socket in a directory of its own.
    socket_dir_ = MakeTempDir();
    socket_ = socket_dir_ + "/tmux";
}

TmuxSession::~TmuxSession() {
    // The server goes first, so that the directories are removed after it has been told to end its
    // pane. Both removals report failure through the error code instead of throwing.
    Tmux({"kill-server"});
    std::error_code ignored;
    if (!dir_.empty())
        std::filesystem::remove_all(dir_, ignored);
    std::filesystem::remove_all(socket_dir_, ignored);
}

// Only standard output is returned; the exit status and error text are dropped. A request that
// fails therefore looks to callers like missing text, and a wait on it simply runs out.
std::string TmuxSession::Tmux(const std::vector<std::string>& args) {
    // No user configuration, and our own server even inside tmux.
    support::Command command;
    command.program = "tmux";
    command.args = {"-S", socket_, "-f", "/dev/null"};
    command.args.insert(command.args.end(), args.begin(), args.end());
    command.unset = {"TMUX"};
    command.in = command.err = support::Handle::Null;
    return support::Run(command).out;
}

void TmuxSession::Start(const std::string& dir, const std::vector<std::string>& env,
                        const std::vector<std::string>& argv) {
    dir_ = dir;
    std::string program = "env";
    for (const std::string& setting : env)
        program.append(" ").append(ShellQuote(setting));
    for (const std::string& arg : argv)
        program.append(" ").append(ShellQuote(arg));
    std::string d = ShellQuote(dir);
    // The inner sh writes its own process id and then execs, so the id in the file is that of the
    // program itself and signals reach it directly. The status is saved at once, before another
    // command replaces it, but gets its final name only after stty has finished: whoever sees
    // status can also read a complete stty file.
    std::string script = "cd " + d + " && sh -c 'echo $$ > pid; exec \"$@\"' sh " + program +
                         " 2> stderr; echo $? > status.tmp; stty -a > stty; mv status.tmp status;" +
                         " exec cat";
    NewSession(script);
}

void TmuxSession::StartShell(const std::string& dir, const std::vector<std::string>& env) {
    dir_ = dir;
    std::string script = "cd " + ShellQuote(dir) + " && exec env";
    for (const std::string& setting : env)
        script.append(" ").append(ShellQuote(setting));
    // Nothing here writes pid or status files, so WaitForPid and WaitForExit do not suit a session
    // started this way. Skipping the startup files keeps the user's settings from changing the
    // prompt or output.
    script += " bash --norc --noprofile -i";
    NewSession(script);
}

void TmuxSession::NewSession(const std::string& script) {
    Tmux({"new-session", "-d", "-s", "t", "-x", std::to_string(cols_), "-y", std::to_string(rows_),
          script});
}

std::string TmuxSession::Screen() {
    return Tmux({"capture-pane", "-p", "-t", "t"});
}

std::vector<std::string> TmuxSession::ScreenLines() {
    return SplitLines(Screen());
}

std::vector<std::string> TmuxSession::ScreenLinesWithAttributes() {
    return SplitLines(Tmux({"capture-pane", "-p", "-e", "-t", "t"}));
}

bool TmuxSession::WaitForAttributedText(const std::string& text) {
    return Poll([&] {
        return Tmux({"capture-pane", "-p", "-e", "-t", "t"}).find(text) != std::string::npos;
    });
}

// The check runs at least once, and the time is looked at only after it fails, so a slow check can
// overrun the limit but a success is never thrown away.
template <typename Check> bool TmuxSession::Poll(Check check) {
    auto until = std::chrono::steady_clock::now() + limit_;
    for (;;) {
        if (check())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool TmuxSession::WaitForText(const std::string& text) {
    return Poll([&] { return Screen().find(text) != std::string::npos; });
}

bool TmuxSession::WaitForTextGone(const std::string& text) {
    return Poll([&] { return Screen().find(text) == std::string::npos; });
}

bool TmuxSession::WaitForFileText(const std::string& path, const std::string& text) {
    return Poll([&] { return ReadFile(path).find(text) != std::string::npos; });
}

std::optional<int> TmuxSession::WaitForExit() {
    std::optional<int> status;
    Poll([&] {
        std::string text = ReadFile(dir_ + "/status");
        if (text.empty())
            return false;
        // The rename makes the file appear whole, so any text is the full number. A program ended
        // by a signal shows as 128 plus its number, such as 143 for SIGTERM.
        status = std::stoi(text);
        return true;
    });
    return status;
}

std::optional<int> TmuxSession::WaitForPid() {
    std::optional<int> pid;
    Poll([&] {
        std::string text = ReadFile(dir_ + "/pid");
        // This file is written in place, so it may be seen before its text is complete; the
        // closing newline shows that the number is whole.
        if (text.empty() || text.back() != '\n')
            return false;
        pid = std::stoi(text);
        return true;
    });
    return pid;
}

void TmuxSession::Keys(const std::string& key) {
    Tmux({"send-keys", "-t", "t", key});
}

void TmuxSession::Literal(const std::string& text) {
    // With -l tmux does not look up key names: "Enter" would be typed as five letters, where Keys
    // presses the key.
    Tmux({"send-keys", "-t", "t", "-l", text});
}

void TmuxSession::MouseButton(int button, bool release, int col, int row) {
    // Asked on each call, because the program chooses the form while it runs. The button is the
    // report's code: 0 for left, 32 for a drag with it held, 64 and 65 for the wheel. SGR keeps
    // that code on release and marks it by a final m, so a release at 9, 5 ends in 0;10;6m.
    if (Query("#{mouse_sgr_flag}") == "1") {
        Literal("\033[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
                std::to_string(row + 1) + (release ? "m" : "M"));
        return;
    }
    std::vector<std::string> keys = {"send-keys", "-t", "t", "-H"};
    AddClassicReport(keys, release ? 3 : button, col, row);
    Tmux(keys);
}

void TmuxSession::Click(int col, int row) {
    MouseButton(0, false, col, row);
    MouseButton(0, true, col, row);
}

void TmuxSession::DoubleClick(int col, int row) {
    if (Query("#{mouse_sgr_flag}") == "1") {
        std::string at = ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1);
        std::string click = "\033[<0" + at + "M\033[<0" + at + "m";
        Literal(click + click);
        return;
    }
    std::vector<std::string> keys = {"send-keys", "-t", "t", "-H"};
    // All four reports gather in one argument list, so a single send-keys delivers them together.
    for (int twice = 0; twice < 2; ++twice) {
        AddClassicReport(keys, 0, col, row);
        AddClassicReport(keys, 3, col, row);
    }
    Tmux(keys);
}

void TmuxSession::Resize(int cols, int rows) {
    // The stored size stays as it was; it only serves to create the session.
    Tmux({"resize-window", "-t", "t", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

bool TmuxSession::WaitForQuery(const std::string& format, const std::string& answer) {
    // The whole answer must match, so a format with two flags waits until both hold at once.
    return Poll([&] { return Query(format) == answer; });
}

std::string TmuxSession::Query(const std::string& format) {
    std::string answer = Tmux({"display-message", "-p", "-t", "t", format});
    // The newline tmux prints after an answer is dropped so that callers can compare with plain
    // values such as "1".
    while (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}

std::string MakeTempDir() {
    return support::NewTempDirectory("termtest").string();
}
