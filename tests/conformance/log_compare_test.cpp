// The expected-differences file and the comparison of two logs.
#include <gtest/gtest.h>

#include "log_compare.h"

namespace {

using conformance::Compared;
using conformance::Difference;
using conformance::ReadExpectedDifferences;

TEST(ExpectedDifferences, ReadsProgramPatternAndReason) {
    // Starts non-empty so that the check below proves a successful read clears it.
    std::string problem = "unset";
    auto expected = ReadExpectedDifferences("# comment\n\n"
                                            "* | main: WM_(KEYUP|SYSKEYUP) | key releases\n"
                                            "menus | ^call GetMenu | not in the stand-in\n",
                                            &problem);
    EXPECT_EQ(problem, "");
    // An ASSERT, since the lines after it index both entries and must not run if one is absent.
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(expected[0].program, "*");
    EXPECT_EQ(expected[0].pattern, "main: WM_(KEYUP|SYSKEYUP)"); // a '|' inside the pattern
    EXPECT_EQ(expected[0].reason, "key releases");
    EXPECT_EQ(expected[1].program, "menus");
}

TEST(ExpectedDifferences, RefusesALineWithoutAReasonOrWithABadPattern) {
    // In order: only one bar, so no reason part; an empty pattern; an empty program; a parenthesis
    // left open, which the regex compiler refuses; and a reason that is empty after its bar.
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
    // The third entry's names are spaced unevenly on purpose: " listsort" matches only if each
    // name is trimmed after the split at commas.
    auto expected = ReadExpectedDifferences("* | WM_KEYUP | releases\n"
                                            "listbox | ^call LB_DIR | no files\n"
                                            "lifecycle, listsort,focus | WM_PAINT | paints\n",
                                            &problem);
    ASSERT_EQ(problem, "");
    // One line for each rule to act on, plus the WM_KEYDOWN line that no rule names and that must
    // therefore survive for every program.
    std::string log = "main: WM_KEYDOWN 'A'\nmain: WM_KEYUP 'A'\ncall LB_DIR = 3\n"
                      "main: WM_PAINT\n";
    struct Case {
        const char* program;
        std::vector<std::string> kept;
    };
    // "menus" is named by no entry and loses only the WM_KEYUP line that "*" covers. "list" is the
    // start of both "listbox" and "listsort", yet has to be treated like "menus", because names
    // are compared whole.
    const Case cases[] = {
        {"listbox", {"main: WM_KEYDOWN 'A'", "main: WM_PAINT"}},
        {"menus", {"main: WM_KEYDOWN 'A'", "call LB_DIR = 3", "main: WM_PAINT"}},
        // Each name of a list, wherever it stands in it; no part of a name.
        {"lifecycle", {"main: WM_KEYDOWN 'A'", "call LB_DIR = 3"}},
        {"listsort", {"main: WM_KEYDOWN 'A'", "call LB_DIR = 3"}},
        {"focus", {"main: WM_KEYDOWN 'A'", "call LB_DIR = 3"}},
        {"list", {"main: WM_KEYDOWN 'A'", "call LB_DIR = 3", "main: WM_PAINT"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compared(log, c.program, expected), c.kept) << c.program;
}

TEST(Compare, CountsRepeatedPaintEraseAndHitTestInARowAsOne) {
    std::string problem;
    // The one rule drops WM_NCPAINT, which the case with a dropped line between two repeats
    // depends on. The other cases hold no such line, so what they show comes from the collapsing
    // alone.
    auto expected = ReadExpectedDifferences("* | : WM_NCPAINT$ | frames\n", &problem);
    ASSERT_EQ(problem, "");
    struct Case {
        const char* log;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        // A run of one message of one window is one line.
        {"main: WM_PAINT\nmain: WM_PAINT\nmain: WM_PAINT\n", {"main: WM_PAINT"}},
        {"main: WM_ERASEBKGND\nmain: WM_ERASEBKGND\n", {"main: WM_ERASEBKGND"}},
        {"main: WM_NCHITTEST\nmain: WM_NCHITTEST\ncall x = 1\n",
         {"main: WM_NCHITTEST", "call x = 1"}},
        // A dropped line between two repeats leaves them in a row.
        {"main: WM_PAINT\nmain: WM_NCPAINT\nmain: WM_PAINT\n", {"main: WM_PAINT"}},
        // Another window, another message or a call between them keeps both.
        {"main: WM_PAINT\nlist: WM_PAINT\n", {"main: WM_PAINT", "list: WM_PAINT"}},
        {"main: WM_PAINT\nmain: WM_ERASEBKGND\nmain: WM_PAINT\n",
         {"main: WM_PAINT", "main: WM_ERASEBKGND", "main: WM_PAINT"}},
        {"main: WM_PAINT\ncall InvalidateRect\nmain: WM_PAINT\n",
         {"main: WM_PAINT", "call InvalidateRect", "main: WM_PAINT"}},
        // Other messages that repeat are all compared.
        {"main: WM_TIMER\nmain: WM_TIMER\n", {"main: WM_TIMER", "main: WM_TIMER"}},
        {"main: WM_KEYDOWN 'A'\nmain: WM_KEYDOWN 'A'\n",
         {"main: WM_KEYDOWN 'A'", "main: WM_KEYDOWN 'A'"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compared(c.log, "paint", expected), c.kept) << c.log;
}

TEST(Compare, SaysWhereTheLogsPart) {
    EXPECT_EQ(Difference({"a", "b"}, {"a", "b"}), "");
    std::string differs = Difference({"a", "b", "c"}, {"a", "x", "c"});
    EXPECT_NE(differs.find("line 2"), std::string::npos);
    // The "  > " prefix marks the parting line, so these two checks prove that each side shows its
    // own text there and not merely somewhere in the excerpt.
    EXPECT_NE(differs.find("  > b"), std::string::npos);
    EXPECT_NE(differs.find("  > x"), std::string::npos);
    // One log that stops early parts from the other too.
    std::string shorter = Difference({"a"}, {"a", "b"});
    // Every line of the shorter log matches, so the logs part at index 1, just past its end: that
    // side shows the end marker while the other marks "b".
    EXPECT_NE(shorter.find("(end of log)"), std::string::npos);
    EXPECT_NE(shorter.find("  > b"), std::string::npos);
}

} // namespace
