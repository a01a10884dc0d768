// The expected-differences file and the comparison of two logs.
#include <gtest/gtest.h>

#include "log_compare.h"

namespace {

using conformance::Compared;
using conformance::Difference;
using conformance::ReadExpectedDifferences;

TEST(ExpectedDifferences, ReadsProgramPatternAndReason) {
    std::string problem = "unset";
    auto expected = ReadExpectedDifferences("# comment\n\n"
                                            "* | main: WM_(KEYUP|SYSKEYUP) | key releases\n"
                                            "menus | ^call GetMenu | not in the stand-in\n",
                                            &problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(expected[0].program, "*");
    EXPECT_EQ(expected[0].pattern, "main: WM_(KEYUP|SYSKEYUP)"); // a '|' inside the pattern
    EXPECT_EQ(expected[0].reason, "key releases");
    EXPECT_EQ(expected[1].program, "menus");
}

TEST(ExpectedDifferences, RefusesALineWithoutAReasonOrWithABadPattern) {
    const char* bad[] = {"* | WM_KEYUP\n", "* | | reason\n", " | WM_KEYUP | reason\n",
                         "* | WM_(KEYUP | reason\n", "* | WM_KEYUP |\n"};
    for (const char* text : bad) {
        std::string problem;
        EXPECT_TRUE(ReadExpectedDifferences(std::string("# first\n") + text, &problem).empty())
            << text;
        EXPECT_NE(problem.find("line 2"), std::string::npos) << text;
    }
}

TEST(Compare, DropsOnlyTheNamedLinesOfTheNamedProgram) {
    std::string problem;
    auto expected = ReadExpectedDifferences("* | WM_KEYUP | releases\n"
                                            "listbox | ^call LB_DIR | no files\n",
                                            &problem);
    std::string log = "main: WM_KEYDOWN 'A'\nmain: WM_KEYUP 'A'\ncall LB_DIR = 3\n";
    EXPECT_EQ(Compared(log, "listbox", expected),
              (std::vector<std::string>{"main: WM_KEYDOWN 'A'"}));
    EXPECT_EQ(Compared(log, "menus", expected),
              (std::vector<std::string>{"main: WM_KEYDOWN 'A'", "call LB_DIR = 3"}));
}

TEST(Compare, SaysWhereTheLogsPart) {
    EXPECT_EQ(Difference({"a", "b"}, {"a", "b"}), "");
    std::string differs = Difference({"a", "b", "c"}, {"a", "x", "c"});
    EXPECT_NE(differs.find("line 2"), std::string::npos);
    EXPECT_NE(differs.find("  > b"), std::string::npos);
    EXPECT_NE(differs.find("  > x"), std::string::npos);
    // One log that stops early parts from the other too.
    std::string shorter = Difference({"a"}, {"a", "b"});
    EXPECT_NE(shorter.find("(end of log)"), std::string::npos);
    EXPECT_NE(shorter.find("  > b"), std::string::npos);
}

} // namespace
