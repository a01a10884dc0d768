// LoadString and the resource registry, over a table registered here.
#include "user/resource_table.h"
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks how LoadString copies, cuts and reports strings, and how resources are looked up by name
// or number. The arrays below point into one another and are registered once, before main runs the
// tests, which only read them. kLong stands first because kStrings keeps its c_str() pointer, and
// its 250 characters exceed the buffers used here.
const std::string kLong(250, 'L');
// Id 3 is present but empty, unlike 9999, which is absent.
const win16::StringResource kStrings[] = {
    {1, "Fichero no encontrado"},
    {3, ""},
    {40, kLong.c_str()},
};
const win16::MenuItemResource kItems[] = {{1000, "&Ver!"}};
const win16::MenuResource kMenus[] = {{"MENU", kItems, 1}, {"#7", kItems, 1}};
const win16::ControlResource kControls[] = {{"BUTTON", "&OK", 1, 12, 61, 41, 18, 0x50010000}};
const win16::DialogResource kDialogs[] = {
    {"SALIR", 0x90C80080, 48, 70, 176, 86, "caption", kControls, 1}};
// Each count goes with the array before it and must change with it; there are no icons.
const win16::ResourceTable kTable = {kMenus, 2, kDialogs, 1, kStrings, 3, nullptr, 0};
const bool kRegistered = win16::RegisterResourceTable(&kTable);

} // namespace

TEST(LoadString, CopiesTheTextWithItsNul) {
    ASSERT_TRUE(kRegistered);
    char buffer[200];
    // The filler makes sure that a NUL found later was written by LoadString.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(LoadString(0, 1, buffer, 200), 21);
    EXPECT_STREQ(buffer, "Fichero no encontrado");
}

TEST(LoadString, CutsToTheBuffer) {
    char buffer[201];
    std::memset(buffer, '#', sizeof buffer);
    // The size includes the NUL: 200 gives 199 characters, and buffer[200] lies just outside as a
    // guard.
    EXPECT_EQ(LoadString(0, 40, buffer, 200), 199);
    EXPECT_EQ(std::string(buffer), std::string(199, 'L'));
    EXPECT_EQ(buffer[200], '#'); // nothing written past the buffer

    EXPECT_EQ(LoadString(0, 1, buffer, 8), 7);
    EXPECT_STREQ(buffer, "Fichero");
    EXPECT_EQ(LoadString(0, 1, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadString(0, 1, buffer, 0), 0);
}

TEST(LoadString, EmptyOrMissingIdsGiveZeroAndAnEmptyText) {
    char buffer[200] = "stale";
    EXPECT_EQ(LoadString(0, 3, buffer, 200), 0);
    EXPECT_STREQ(buffer, "");
    // Filled again, since the call before emptied it.
    std::strcpy(buffer, "stale");
    EXPECT_EQ(LoadString(0, 9999, buffer, 200), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(ResourceRegistry, FindsNamesWithoutRegardToCase) {
    EXPECT_EQ(win16::FindMenuResource("Menu"), &kMenus[0]);
    EXPECT_EQ(win16::FindMenuResource("menu"), &kMenus[0]);
    // A number passed as a pointer matches the name "#7".
    EXPECT_EQ(win16::FindMenuResource(MAKEINTRESOURCE(7)), &kMenus[1]);
    EXPECT_EQ(win16::FindMenuResource("MENUS"), nullptr);
    EXPECT_EQ(win16::FindMenuResource(nullptr), nullptr);
    EXPECT_EQ(win16::FindDialogResource("Salir"), &kDialogs[0]);
    // The whole name must match, not just its beginning.
    EXPECT_EQ(win16::FindDialogResource("SALI"), nullptr);
    EXPECT_EQ(win16::FindIconResource("ICONO"), nullptr);
    EXPECT_EQ(win16::FindStringResource(40), &kStrings[2]);
}
