// A detached tmux session of a given size that runs one program, for tests
// that drive a program on a real terminal: keys and mouse reports go in with
// send-keys, the screen comes back with capture-pane.  Waits poll the screen
// or the files the pane writes, with a generous limit, and never sleep a fixed
// time before looking.
#ifndef TERM_TMUX_SESSION_H
#define TERM_TMUX_SESSION_H

#include "support/files.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class TmuxSession {
  public:
    // True when a tmux program can be run.
    static bool Available();

    TmuxSession(int cols, int rows);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Runs `argv` in `dir` (the session removes the directory when it ends) with the extra
    // environment `env` ("NAME=value"). The pane's shell then writes the exit status to dir/status
    // and the terminal's settings (stty -a) to dir/stty, and keeps the pane open so that the
    // terminal's modes can be asked for.  The program's process id goes to dir/pid and its standard
    // error to dir/stderr.
    void Start(const std::string& dir, const std::vector<std::string>& env,
               const std::vector<std::string>& argv);

    // An interactive shell with job control in `dir`, for typing commands.
    void StartShell(const std::string& dir, const std::vector<std::string>& env);

    std::string Screen();                   // the pane's text, UTF-8
    std::vector<std::string> ScreenLines(); // the same, one string a row
    // The pane's rows with their colours and attributes as SGR sequences.
    std::vector<std::string> ScreenLinesWithAttributes();
    // Waits until the pane shows `text` (true) or the limit passes (false).
    bool WaitForText(const std::string& text);
    bool WaitForTextGone(const std::string& text);
    // Waits until the pane with its attributes (capture-pane -e) holds `text`.
    bool WaitForAttributedText(const std::string& text);
    // Waits until the file at `path` holds `text`.
    bool WaitForFileText(const std::string& path, const std::string& text);
    // The exit status written by the pane's shell, or nothing within the limit.
    std::optional<int> WaitForExit();
    std::optional<int> WaitForPid();

    void Keys(const std::string& key); // a tmux key name: Down, M-b, C-NPage, Escape
    void Literal(const std::string& text);
    // A left-button press and release at a 0-based cell, in the report form
    // the program asked the terminal for (SGR or the classic X10 form).
    void Click(int col, int row);
    // Two clicks at a cell sent in one go, so that they reach the program
    // well within a double click's time however busy the machine is.
    void DoubleClick(int col, int row);
    void MouseButton(int button, bool release, int col, int row);
    void Resize(int cols, int rows);
    // A tmux format, such as "#{alternate_on}", for the pane.
    std::string Query(const std::string& format);
    bool WaitForQuery(const std::string& format, const std::string& answer);

    std::string dir() const { return dir_; }

  private:
    std::string Tmux(const std::vector<std::string>& args); // its output
    // The session "t" of the pane's size, its pane running `script` in sh.
    void NewSession(const std::string& script);
    template <typename Check> bool Poll(Check check);

    std::string socket_dir_;
    std::string socket_;
    std::string dir_;
    int cols_;
    int rows_;
    std::chrono::seconds limit_{30};
};

// Quotes a text for the shell, for the command lines a pane's shell runs.
std::string ShellQuote(const std::string& text);

// The file's bytes, or "" while nothing has written it.
inline std::string ReadFile(const std::string& path) {
    return support::ReadFileOrEmpty(path);
}

// A fresh empty directory under the system's temporary directory, for a
// session's Start, which removes it.
std::string MakeTempDir();
#endif
