// conform_compare PROGRAM STANDIN.LOG WINDOWS.LOG EXPECTED-DIFFERENCES:
// status 0 when the two logs agree apart from the expected differences, 1
// with where they part on standard output, 2 when a file cannot be read.
#include <fstream>
#include <iostream>
#include <sstream>

#include "log_compare.h"

namespace {

bool ReadWhole(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    *text = out.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: conform_compare PROGRAM STANDIN.LOG WINDOWS.LOG EXPECTED\n";
        return 2;
    }
    std::string standin, windows, expected_text, problem;
    for (int i = 2; i <= 4; ++i)
        if (!ReadWhole(argv[i], i == 2 ? &standin : i == 3 ? &windows : &expected_text)) {
            std::cerr << "conform_compare: cannot read " << argv[i] << "\n";
            return 2;
        }
    auto expected = conformance::ReadExpectedDifferences(expected_text, &problem);
    if (!problem.empty()) {
        std::cerr << "conform_compare: " << argv[4] << ": " << problem << "\n";
        return 2;
    }
    std::string difference =
        conformance::Difference(conformance::Compared(standin, argv[1], expected),
                                conformance::Compared(windows, argv[1], expected));
    if (difference.empty())
        return 0;
    std::cout << argv[1] << ": " << difference;
    return 1;
}
