// The comparison of two conformance logs of one program, the stand-in's and
// Windows', after the lines that the expected differences name are dropped
// from both.
#ifndef CONFORM_LOG_COMPARE_H
#define CONFORM_LOG_COMPARE_H

#include <regex>
#include <string>
#include <vector>

namespace conformance {

// One line of the expected-differences file: "program | pattern | reason",
// the program "*" for every program or one name or several with commas
// between them ("lifecycle, focus"), the pattern an extended regular
// expression searched for in a log line.
struct ExpectedDifference {
    std::string program;
    std::string pattern;
    std::string reason;
    std::regex regex;
};

// Reads the file's text; a line that is not blank, not a comment ("#") and
// not of three non-empty parts with a pattern that compiles is an error,
// reported in `problem` (with its line number) and nothing is returned.
std::vector<ExpectedDifference> ReadExpectedDifferences(const std::string& text,
                                                        std::string* problem);

// The log's lines without those an expected difference of the program names;
// then a WM_PAINT, WM_ERASEBKGND or WM_NCHITTEST line that repeats the kept
// line before it counts as one with it.
std::vector<std::string> Compared(const std::string& log, const std::string& program,
                                  const std::vector<ExpectedDifference>& expected);

// Empty when the compared lines are the same; else where they part, with a
// few lines of each side around it.
std::string Difference(const std::vector<std::string>& standin,
                       const std::vector<std::string>& windows);

} // namespace conformance

#endif
