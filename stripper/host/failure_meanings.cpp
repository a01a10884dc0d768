/*
 * Explains failure numbers from one constant table, which is handed out whole or searched for a
 * single number.
 */
#include "stripper/host/failure_meanings.h"

#include <array>

namespace zeb::host {

namespace {

// The size must follow the entries: too small does not compile, too large leaves blank entries
// numbered 0.
constexpr std::array<FailureMeaning, 16> kMeanings{{
    {5, "no blank after the /C: callsign on the command line"},
    {14, "line too long: more than 32767 bytes"},
    {25, "disk write fault"},
    {52, "empty file name"},
    {53, "file not found"},
    {55, "file already open in this run"},
    {57, "disk or device error"},
    {61, "disk full"},
    {64, "bad file name"},
    {67, "cannot create the file: directory full or too many files open"},
    {68, "a device, or no such drive"},
    {70, "file locked, or disk write-protected"},
    {71, "drive not ready"},
    {72, "disk cannot be read"},
    {75, "access refused: a read-only file, a link or a directory, or no permission"},
    {76, "directory not found"},
}};

} // namespace

std::span<const FailureMeaning> failure_meanings() {
    return kMeanings;
}

// 53 gives "file not found"; 54 is not listed and gives an empty view, which failure_line prints
// as "unknown failure".
std::string_view failure_meaning(int number) {
    for (const FailureMeaning& m : kMeanings)
        if (m.number == number)
            return m.meaning;
    return {};
}

} // namespace zeb::host
