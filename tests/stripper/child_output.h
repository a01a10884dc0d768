#ifndef TESTS_STRIPPER_CHILD_OUTPUT_H
#define TESTS_STRIPPER_CHILD_OUTPUT_H

// What a run in a child process of the test writes: on a pseudo-terminal,
// or with its standard output and error redirected to files.

#include "test_drive.h"

#include <functional>
#include <string>

namespace zebtest {

// Every output of a child on a pseudo-terminal, until it ends.
std::string drain_pty(int master);

struct RedirectedRun {
    int status = 0;  // as waitpid reported it
    std::string out; // standard output's bytes
    std::string err; // standard error's bytes
};

// Runs body in a child whose standard output and error go to files beside
// the drive (removed afterwards).
RedirectedRun run_redirected(const TestDrive& d, const std::function<int()>& body);

} // namespace zebtest

#endif
