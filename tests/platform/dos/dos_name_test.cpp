#include "dos/dos_name.h"
#include "dos/failure.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// 0 = accepted, else the failure number.
int check(const std::string& name, dos::NameUse use = dos::NameUse::Open) {
    try {
        dos::check_dos_name(name, use, 1);
        return 0;
    } catch (const dos::Failure& f) {
        return f.number();
    }
}

TEST(DosName, RulesOnTheDosForm) {
    struct Case {
        std::string name;
        int open;
        int del;
    };
    const Case cases[] = {
        {"\\zeb\\mail\\mail5\\M_012345.MES", 0, 0},
        {"LIST.TXT", 0, 0},
        {"C:\\LIST.TXT", 0, 0},
        {"c:LIST.TXT", 0, 0},
        {"/zeb/zebstrip.$$$", 0, 0},
        {"", 52, 53},
        {"D:\\LIST.TXT", 76, 53}, // the root of a drive that is not there
        {"A:LIST.TXT", 68, 68},
        {"A:", 68, 68},
        {"LPT1:", 68, 68},
        {"\\dev\\NUL", 68, 68},
        {"CON.TXT", 68, 68},
        {"LIST.TXT /C:N0CALL", 64, 64},
        {"A\"B", 64, 64},
        {"A+B", 64, 64},
        {"A,B", 64, 64},
        {"A;B", 64, 64},
        {"A<B", 64, 64},
        {"A=B", 64, 64},
        {"A>B", 64, 64},
        {"A[B]", 64, 64},
        {"A|B", 64, 64},
        {"A\tB", 64, 64},
        {"\\zeb\\mail\\mail\\M_1234567.MES", 64, 64}, // nine characters before the dot
        {"\\zeb\\mail\\mailR\\M_R:.MES", 64, 64},
        {"ABCDEFGHIJ", 0, 0}, // no dot: the rest becomes the extension
        {"*.TXT", 64, 53},
        {"LIST?.TXT", 64, 53},
        {"\\a\\\\b", 64, 64},
        {"\\" + std::string(127, 'A'), 64, 64}, // C: + 128 characters
        {std::string("\\").append(7, 'A').append("\\").append(118, 'B'), 0, 0},
        {std::string(126, 'A'), 0, 0},   // C:\ + 126 characters, from the root
        {std::string(127, 'A'), 64, 64}, // C:\ + 127 characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check(c.name), c.open) << "open " << c.name;
        EXPECT_EQ(check(c.name, dos::NameUse::Delete), c.del) << "delete " << c.name;
    }
}

TEST(DosName, PartsAndTheNinthCharacter) {
    dos::DosName n = dos::check_dos_name("C:/zeb\\ABCDEFGHIJ", dos::NameUse::Open, 1);
    EXPECT_TRUE(n.rooted);
    ASSERT_EQ(n.parts.size(), 2U);
    EXPECT_EQ(n.parts[0], "zeb");
    EXPECT_EQ(n.parts[1], "ABCDEFGH.IJ");
    EXPECT_FALSE(dos::check_dos_name("sub\\x.txt", dos::NameUse::Open, 1).rooted);
}

} // namespace
