/*
 * Compares the outcomes of two runs field by field as test expectations, and picks the failure
 * items out of a screen's text.
 */
#include "both_ways.h"

#include <gtest/gtest.h>
#include <regex>

namespace zebtest {

std::vector<std::string> failures_shown(const std::string& screen) {
    // A five-digit statement starting with 1 must end the line, after one space: " 57  10380 "
    // before CR LF gives "57 10380".
    static const std::regex item(R"( (\d+) +(1\d{4}) \r\n)");
    std::vector<std::string> found;
    for (std::sregex_iterator it(screen.begin(), screen.end(), item), end; it != end; ++it)
        found.push_back((*it)[1].str() + " " + (*it)[2].str());
    return found;
}

std::string describe(const Outcome& o) {
    std::string text = "status " + std::to_string(o.status) + ", screen:\n" + o.screen + "\nfiles:";
    for (const auto& [path, bytes] : o.tree)
        text += " " + path + " (" + std::to_string(bytes.size()) + ")";
    return text;
}

void expect_same(const Outcome& gathered, const Outcome& unbuffered) {
    EXPECT_EQ(gathered.status, unbuffered.status);
    EXPECT_EQ(gathered.screen, unbuffered.screen);
    EXPECT_EQ(gathered.report, unbuffered.report);
    // Compared as a plain truth, so a mismatch prints paths and sizes, not file bytes.
    EXPECT_TRUE(gathered.tree == unbuffered.tree)
        << "gathered: " << describe(gathered) << "\nunbuffered: " << describe(unbuffered);
}

} // namespace zebtest
