#ifndef ZEBSTRIP_HOST_FAILURE_MEANINGS_H
#define ZEBSTRIP_HOST_FAILURE_MEANINGS_H

#include <span>
#include <string_view>

namespace zeb::host {

// What a failure number that zebstrip can print means, in plain English.
// The manual page's FAILURES table holds the same texts.
struct FailureMeaning {
    int number;
    std::string_view meaning;
};

std::span<const FailureMeaning> failure_meanings();

// The meaning of one failure number; empty for a number not in the table.
std::string_view failure_meaning(int number);

} // namespace zeb::host

#endif
