// Runs the built diredit headless in a throw-away working directory, with an
// event script on its standard input, and gives back what it printed and its
// exit code.
#ifndef TESTS_EDITOR_DIREDIT_RUNNER_H
#define TESTS_EDITOR_DIREDIT_RUNNER_H

#include "support/files.h"
#include "support/headless_screens.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace diredit_test {

using support::ReadFile;
using support::Screens;
using support::WriteFile;

struct RunResult {
    int exit_code = -1; // the program's exit status; -1 when it did not exit normally
    std::string out;    // standard output: the printed screens
    std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// A fresh directory that is removed again with the object: the program's
// working directory, and beside it room for files outside it.
class TempDir {
  public:
    TempDir() { std::filesystem::create_directory(work_); }
    const std::filesystem::path& work() const { return work_; } // the program's directory
    const std::filesystem::path& base() const { return base_.path(); }

  private:
    support::TempDir base_{"diredit-test"};
    std::filesystem::path work_ = base_.path() / "work";
};

// diredit headless in the directory's work(), with the umask 022 and the
// environment given, ready to be started.
support::Command DireditCommand(const TempDir& dir, const Environment& env);

// Events one per line, as the headless display reads them.  The program runs
// with the umask 022; one that has not ended after two minutes is killed,
// which fails any check of its exit code instead of hanging the test.
RunResult RunDiredit(const TempDir& dir, const std::vector<std::string>& events,
                     const Environment& env = {});

// The last line of a program's output, without its line end: the word the
// program says at its end.
std::string LastLine(const std::string& text);

} // namespace diredit_test

#endif
