// Runs the built diredit headless in a throw-away working directory, with an
// event script on its standard input, and gives back what it printed and its
// exit code.
#ifndef TESTS_EDITOR_DIREDIT_RUNNER_H
#define TESTS_EDITOR_DIREDIT_RUNNER_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace diredit_test {

struct RunResult {
    int exit_code = -1; // the program's exit status; -1 when it did not exit normally
    std::string out;    // standard output: the printed screens
    std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// A fresh directory that is removed again with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& work() const { return work_; } // the program's directory
    const std::filesystem::path& base() const { return base_; }

  private:
    std::filesystem::path base_;
    std::filesystem::path work_;
};

// Events one per line, as the headless display reads them.  The program runs
// with the umask 022; one that has not ended after a minute is stopped by
// SIGALRM, which fails any check of its exit code instead of hanging the test.
RunResult RunDiredit(const TempDir& dir, const std::vector<std::string>& events,
                     const Environment& env = {});

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// The screens the program printed, in order, each as its text rows.
std::vector<std::vector<std::string>> Screens(const std::string& out);

} // namespace diredit_test

#endif
