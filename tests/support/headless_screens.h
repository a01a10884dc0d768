// The screens a headless run printed, each between two "--- " rules.
#ifndef TESTS_SUPPORT_HEADLESS_SCREENS_H
#define TESTS_SUPPORT_HEADLESS_SCREENS_H

#include <string>
#include <vector>

namespace support {

// The screens in order, each as its text rows.
std::vector<std::vector<std::string>> Screens(const std::string& out);

} // namespace support

#endif
