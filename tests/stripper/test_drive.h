#ifndef TESTS_STRIPPER_TEST_DRIVE_H
#define TESTS_STRIPPER_TEST_DRIVE_H

#include "dos/file_services.h"
#include "stripper/outcome.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zebtest {

// A throw-away drive: a temporary host directory standing for C:.
class TestDrive {
  public:
    TestDrive() = default;
    TestDrive(const TestDrive&) = delete;
    TestDrive& operator=(const TestDrive&) = delete;

    const std::filesystem::path& root() const { return dir_.path(); }
    void put(const std::string& rel, const std::string& bytes);
    std::string get(const std::string& rel) const;
    bool exists(const std::string& rel) const;
    // Every regular file below the root (links not followed): relative path -> contents.
    std::map<std::string, std::string> snapshot() const;

  private:
    support::TempDir dir_{"zebstrip-test"};
};

struct RunResult {
    int status = -1; // exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;         // standard error, for runs of the built program
    zeb::RunOutcome outcome; // for runs in this process
};

// Runs the program in this process on the drive (working directory: its
// root); files, when given, replaces the host file services.
RunResult run_in_process(TestDrive& drive, const std::string& tail,
                         dos::FileServices* files = nullptr, const std::string& keys = "");

// Runs the built zebstrip with ZEBSTRIP_DRIVE set to the drive, the root as
// working directory, stdin_bytes on standard input and standard output and
// standard error redirected to files.
RunResult run_binary(TestDrive& drive, const std::vector<std::string>& args,
                     const std::string& stdin_bytes = "");

// The same with standard output a pipe whose reader is gone; returns the exit status.
int run_binary_with_reader_gone(TestDrive& drive, const std::vector<std::string>& args);

// Starts the built zebstrip as a hostile parent might; returns the exit status.
enum class Hostile {
    WorkingDirectoryRemoved, // its working directory was removed before the start
    StandardHandlesClosed,   // standard input, output and error are closed
    DriveIsHostRoot,         // ZEBSTRIP_DRIVE is "/", the host's root
};
int run_binary_hostile(TestDrive& drive, const std::vector<std::string>& args, Hostile how);

// The built zebstrip with ZEBSTRIP_DRIVE set to the drive and its root as
// working directory, ready to be started.
support::Command zebstrip_command(const TestDrive& drive, const std::vector<std::string>& args);

// The lines of a message file as CR LF text.
std::string crlf(const std::vector<std::string>& lines);

// A failure line written from the given column: number item, zone move, number item.
std::string failure_line(int column, int failure, unsigned statement);

} // namespace zebtest

#endif
