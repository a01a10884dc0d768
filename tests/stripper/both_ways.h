// What a run of the built zebstrip showed and left, for tests that run it
// once as it is and once with every read and write a system call of its own
// (ZEBSTRIP_UNBUFFERED=1) and require the same of both.
#ifndef TESTS_STRIPPER_BOTH_WAYS_H
#define TESTS_STRIPPER_BOTH_WAYS_H

#include <map>
#include <string>
#include <vector>

namespace zebtest {

struct Outcome {
    int status = -1;
    std::string screen;
    std::string report; // standard error
    std::map<std::string, std::string> tree;
};

// The failures a screen shows, as "number statement", in order.
std::vector<std::string> failures_shown(const std::string& screen);

// Status, screen and the files left with their sizes, for a failure's message.
std::string describe(const Outcome& o);

// Adds a test failure for each way the two outcomes differ.
void expect_same(const Outcome& gathered, const Outcome& unbuffered);

} // namespace zebtest

#endif
