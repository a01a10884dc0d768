// A directory's entry given another name, in the same directory or another:
// never over an entry that is there, and a symbolic link moved itself.
#include "host/host_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using host::HostError;

void put(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HostFileRename, NeverTakesThePlaceOfAnotherEntry) {
    support::TempDir tmp;
    const fs::path root = tmp.path();
    fs::create_directory(root / "sub");
    put(root / "A.TXT", "a");
    put(root / "B.TXT", "b");
    fs::create_symlink(root / "B.TXT", root / "LINK");
    const host::Directory dir = host::Directory::at_path(root.string());
    const host::Directory sub = dir.below("sub");
    ASSERT_TRUE(dir.is_open() && sub.is_open());

    struct Case {
        const char* from;
        const host::Directory* to;
        const char* name;
        HostError result;
    } cases[] = {
        {"A.TXT", &dir, "B.TXT", HostError::Exists}, // a file there
        {"A.TXT", &dir, "LINK", HostError::Exists},  // a link there
        {"A.TXT", &sub, "..", HostError::Exists},    // a directory there
        {"MISSING", &dir, "C.TXT", HostError::NotFound}, {"A.TXT", &dir, "C.TXT", HostError::None},
        {"C.TXT", &sub, "D.TXT", HostError::None},       {"LINK", &sub, "LINK", HostError::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dir.rename_to(c.from, *c.to, c.name), c.result) << c.from << " -> " << c.name;
    EXPECT_EQ(get(root / "B.TXT"), "b");
    EXPECT_EQ(get(root / "sub/D.TXT"), "a");
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "A.TXT")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "C.TXT")));
    EXPECT_TRUE(fs::is_symlink(root / "sub/LINK")) << "the link moved, not what it points to";
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "LINK")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / "B.TXT")));
}

// Removing or renaming an entry as the file once looked at: another file
// put in its place since then is left as it is.
TEST(HostFileExpected, AnotherFileInThePlaceOfTheOneLookedAtIsLeftAlone) {
    support::TempDir tmp;
    const fs::path root = tmp.path();
    put(root / "A.TXT", "old");
    const host::Directory dir = host::Directory::at_path(root.string());
    ASSERT_TRUE(dir.is_open());
    host::FileFacts looked, now;
    HostError error = HostError::None;
    ASSERT_TRUE(dir.facts_of("A.TXT", looked, error));
    put(root / "NEW", "new text");
    fs::rename(root / "NEW", root / "A.TXT"); // another file takes the name

    EXPECT_EQ(dir.remove("A.TXT", &looked.id), HostError::Changed);
    EXPECT_EQ(dir.rename_to("A.TXT", dir, "C.TXT", &looked.id), HostError::Changed);
    EXPECT_EQ(get(root / "A.TXT"), "new text");
    EXPECT_FALSE(fs::exists(root / "C.TXT"));

    ASSERT_TRUE(dir.facts_of("A.TXT", now, error));
    EXPECT_EQ(dir.rename_to("A.TXT", dir, "C.TXT", &now.id), HostError::None);
    EXPECT_EQ(get(root / "C.TXT"), "new text");
    EXPECT_EQ(dir.remove("C.TXT", &now.id), HostError::None);
    EXPECT_FALSE(fs::exists(root / "C.TXT"));
    EXPECT_EQ(dir.remove("C.TXT", &now.id), HostError::NotFound);
}

} // namespace
