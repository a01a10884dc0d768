// The one rule for a DOS name that matches several host spellings.
#include "host/name_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NameLookup, TheExactSpellingElseTheFirstInByteOrder) {
    struct Case {
        std::string wanted;
        std::vector<std::string> entries; // in the order the directory lists them
        std::string chosen;               // "" when none matches
        int matches;
    } cases[] = {
        {"DIRMES.SYS", {"other", "DIRMES.SYS"}, "DIRMES.SYS", 1},
        {"DIRMES.SYS", {"dirmes.sys"}, "dirmes.sys", 1},
        // Several spellings: the exact one wherever it stands in the listing...
        {"DIRMES.SYS", {"dirmes.sys", "DIRMES.SYS", "Dirmes.Sys"}, "DIRMES.SYS", 3},
        {"zebstrip.$$$", {"ZEBSTRIP.$$$", "zebstrip.$$$"}, "zebstrip.$$$", 2},
        // ...else the first in byte order, whatever the listing's order.
        {"DIRMES.OK", {"dirmes.ok", "Dirmes.Ok", "dIRMES.OK"}, "Dirmes.Ok", 3},
        {"DIRMES.OK", {"dIRMES.OK", "dirmes.ok", "Dirmes.Ok"}, "Dirmes.Ok", 3},
        // Only a to z fold: bytes above 0x7F and punctuation match themselves.
        {"CAF\xc9", {"caf\xe9"}, "", 0},
        {"A_B", {"a-b", "A_b"}, "A_b", 1},
        {"M_1.MES", {"M_1.MESS", "M_1.ME"}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        host::SpellingChoice choice(c.wanted);
        for (const std::string& entry : c.entries)
            choice.offer(entry);
        EXPECT_EQ(choice.found(), !c.chosen.empty());
        EXPECT_EQ(choice.chosen(), c.chosen);
        EXPECT_EQ(choice.matches(), c.matches);
    }
}

} // namespace
