/*
 * Splits printed output into screens by flipping a flag at each line that starts with "--- "; rows
 * outside a pair of rules are dropped, and two adjacent rules give an empty screen.
 */
#include "headless_screens.h"

#include <sstream>

namespace support {

std::vector<std::vector<std::string>> Screens(const std::string& out) {
    std::vector<std::vector<std::string>> screens;
    std::istringstream in(out);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("--- ", 0) == 0) {
            inside = !inside;
            if (inside)
                screens.emplace_back();
            continue;
        }
        if (inside)
            screens.back().push_back(line);
    }
    return screens;
}

} // namespace support
