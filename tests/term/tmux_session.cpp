#include "tmux_session.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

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

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

std::string RunShell(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    std::array<char, 4096> buffer;
    size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), got);
    pclose(pipe);
    return output;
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
    return std::system("tmux -V >/dev/null 2>&1") == 0;
}

TmuxSession::TmuxSession(int cols, int rows) : cols_(cols), rows_(rows) {
    // A server of its own, on a socket in a directory of its own.
    socket_dir_ = MakeTempDir();
    socket_ = socket_dir_ + "/tmux";
}

TmuxSession::~TmuxSession() {
    Tmux("kill-server");
    std::error_code ignored;
    if (!dir_.empty())
        std::filesystem::remove_all(dir_, ignored);
    std::filesystem::remove_all(socket_dir_, ignored);
}

std::string TmuxSession::Tmux(const std::string& args) {
    // No user configuration, and our own server even inside tmux.
    return RunShell("env -u TMUX tmux -S " + ShellQuote(socket_) + " -f /dev/null " + args +
                    " 2>/dev/null");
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
    script += " bash --norc --noprofile -i";
    NewSession(script);
}

void TmuxSession::NewSession(const std::string& script) {
    Tmux("new-session -d -s t -x " + std::to_string(cols_) + " -y " + std::to_string(rows_) + " " +
         ShellQuote(script));
}

std::string TmuxSession::Screen() {
    return Tmux("capture-pane -p -t t");
}

std::vector<std::string> TmuxSession::ScreenLines() {
    return SplitLines(Screen());
}

std::vector<std::string> TmuxSession::ScreenLinesWithAttributes() {
    return SplitLines(Tmux("capture-pane -p -e -t t"));
}

bool TmuxSession::WaitForAttributedText(const std::string& text) {
    return Poll([&] { return Tmux("capture-pane -p -e -t t").find(text) != std::string::npos; });
}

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
        status = std::stoi(text);
        return true;
    });
    return status;
}

std::optional<int> TmuxSession::WaitForPid() {
    std::optional<int> pid;
    Poll([&] {
        std::string text = ReadFile(dir_ + "/pid");
        if (text.empty() || text.back() != '\n')
            return false;
        pid = std::stoi(text);
        return true;
    });
    return pid;
}

void TmuxSession::Keys(const std::string& key) {
    Tmux("send-keys -t t " + ShellQuote(key));
}

void TmuxSession::Literal(const std::string& text) {
    Tmux("send-keys -t t -l " + ShellQuote(text));
}

void TmuxSession::MouseButton(int button, bool release, int col, int row) {
    if (Query("#{mouse_sgr_flag}") == "1") {
        Literal("\033[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
                std::to_string(row + 1) + (release ? "m" : "M"));
        return;
    }
    // The classic form: three bytes after ESC [ M, each offset by 32; a
    // release reports button 3.
    char bytes[64];
    std::snprintf(bytes, sizeof bytes, "1b 5b 4d %x %x %x", 32 + (release ? 3 : button), 33 + col,
                  33 + row);
    Tmux(std::string("send-keys -t t -H ") + bytes);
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
    char click[64];
    std::snprintf(click, sizeof click, "1b 5b 4d %x %x %x 1b 5b 4d %x %x %x", 32, 33 + col,
                  33 + row, 35, 33 + col, 33 + row);
    Tmux(std::string("send-keys -t t -H ") + click + " " + click);
}

void TmuxSession::Resize(int cols, int rows) {
    Tmux("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

bool TmuxSession::WaitForQuery(const std::string& format, const std::string& answer) {
    return Poll([&] { return Query(format) == answer; });
}

std::string TmuxSession::Query(const std::string& format) {
    std::string answer = Tmux("display-message -p -t t " + ShellQuote(format));
    while (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}

std::string MakeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base ? base : "/tmp") + "/termtest-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        return {};
    return name.data();
}
