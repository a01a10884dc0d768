#include "dos/dos_name.h"
#include "dos/failure.h"
#include "dos/host_files.h"
#include "support/files.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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
        {"ABCDEFGHIJ", 0, 0},   // no dot: the rest becomes the extension
        {"ABCDEFGHI.", 64, 64}, // nine before the dot, also when the dot ends it
        {"A..B", 64, 64},       // a second dot inside a part names no file
        {"\\zeb\\mail\\mail5\\M_012345.MESX5.MES", 64, 64}, // not M_012345.MES
        {"...", 64, 64},
        {"CON.", 68, 68},
        {"LPT1.TEXT", 68, 68},
        {"*.TXT", 64, 53},
        {"LIST?.TXT", 64, 53},
        {"\\a\\\\b", 64, 64},
        {"\\" + std::string(127, 'A'), 64, 64}, // C: + 128 characters
        {std::string("\\").append(7, 'A').append("\\").append(118, 'B'), 0, 0},
        {std::string(126, 'A'), 0, 0},   // C:\ + 126 characters, from the root
        {std::string(127, 'A'), 64, 64}, // C:\ + 127 characters
        // The limit counts the name as written, not as cut.
        {"\\A." + std::string(124, 'X'), 0, 0}, // C: + 129 characters
        {"\\A." + std::string(125, 'X'), 64, 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check(c.name), c.open) << "open " << c.name;
        EXPECT_EQ(check(c.name, dos::NameUse::Delete), c.del) << "delete " << c.name;
    }
}

TEST(DosName, PartsAsDosReadsThem) {
    struct Case {
        std::string name;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"C:/zeb\\ABCDEFGHIJ", {"zeb", "ABCDEFGH.IJ"}},
        {"ABCDEFGHIJKL", {"ABCDEFGH.IJK"}},
        {"\\LIST.TEXT", {"LIST.TEX"}},
        {"list.text", {"list.tex"}},
        {"LIST.", {"LIST"}},
        {"LIST..", {"LIST"}},
        {"ABCDEFGH.", {"ABCDEFGH"}},
        {"LIST.TEXT.", {"LIST.TEX"}},
        {".PROFILE", {".PRO"}},
        {"DIRECTOR.LONG\\sub.\\FILE.ABCD", {"DIRECTOR.LON", "sub", "FILE.ABC"}},
        {"..\\.\\X.MES", {"..", ".", "X.MES"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(check(c.name), 0) << c.name;
        EXPECT_EQ(dos::check_dos_name(c.name, dos::NameUse::Open, 1).parts, c.parts) << c.name;
    }
    EXPECT_TRUE(dos::check_dos_name("C:/zeb\\x", dos::NameUse::Open, 1).rooted);
    EXPECT_FALSE(dos::check_dos_name("sub\\x.txt", dos::NameUse::Open, 1).rooted);
}

// The name as DOS reads it is the one found without regard to case, the one
// a new file is made as and the one deleted; a host file whose name DOS
// cannot write is never reached through a longer spelling.
TEST(DosName, TheCutNameIsTheFileOnTheHost) {
    namespace fs = std::filesystem;
    support::TempDir dir{"dos-name"};
    const fs::path root = dir.path();
    support::WriteFile(root / "list.tex", "short");
    support::WriteFile(root / "LIST.TEXT", "long");
    support::WriteFile(root / "Notes", "notes");
    {
        dos::HostFiles files(root.string(), root.string());
        int h = files.open_read("\\LIST.TEXT");
        char buffer[16];
        EXPECT_EQ(std::string(buffer, files.read(h, buffer, sizeof buffer)), "short");
        files.close(h);
        EXPECT_EQ(files.host_path("\\NOTES."), (root / "Notes").string());

        h = files.open_write("\\NEW.TEXT");
        files.write(h, "new", 3);
        files.close(h);
        files.remove("\\LIST.TEXT");
    }
    EXPECT_EQ(support::ReadFileOrEmpty(root / "NEW.TEX"), "new");
    EXPECT_FALSE(fs::exists(root / "NEW.TEXT"));
    EXPECT_FALSE(fs::exists(root / "list.tex"));
    EXPECT_EQ(support::ReadFile(root / "LIST.TEXT"), "long");
}

} // namespace
