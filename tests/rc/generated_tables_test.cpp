// The tables that the build compiled from data/sample.rc into this program,
// as the stand-in finds them.
#include "user/resource_table.h"
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

TEST(GeneratedTables, MenuByNameWithoutRegardToCase) {
    const win16::MenuResource* menu = win16::FindMenuResource("menu");
    ASSERT_NE(menu, nullptr);
    // The same address, not just equal contents: both spellings must lead to one table entry.
    EXPECT_EQ(menu, win16::FindMenuResource("MENU"));
    ASSERT_EQ(menu->count, 2u);
    EXPECT_EQ(menu->items[0].id, 1000);
    EXPECT_STREQ(menu->items[0].text, "&Ver!");
    EXPECT_EQ(menu->items[1].id, 1001);
    EXPECT_STREQ(menu->items[1].text, "&Borra!");
}

TEST(GeneratedTables, DialogTemplate) {
    const win16::DialogResource* dialog = win16::FindDialogResource("SALIR");
    ASSERT_NE(dialog, nullptr);
    // A popup that is visible, with caption, system menu and modal frame.
    EXPECT_EQ(dialog->style, 0x90C80080u);
    EXPECT_EQ(dialog->cx, 176);
    EXPECT_EQ(dialog->cy, 86);
    EXPECT_STREQ(dialog->caption, "Say \"73\"");
    // Stops the test before the indexed reads below if the template has fewer controls.
    ASSERT_EQ(dialog->count, 3u);
    EXPECT_STREQ(dialog->controls[0].class_name, "BUTTON");
    EXPECT_EQ(dialog->controls[0].id, IDOK);
    EXPECT_EQ(dialog->controls[0].style, 0x50010000u);
    EXPECT_STREQ(dialog->controls[1].class_name, "STATIC");
    EXPECT_EQ(dialog->controls[1].style, 0x50020001u);
    // A1 is the inverted exclamation mark as one code page 1252 byte; the tables hold text in that
    // code page, not in UTF-8.
    EXPECT_STREQ(dialog->controls[2].text, "\xA1 NO &GRABAR !");
    EXPECT_EQ(dialog->controls[2].x, 58);
}

TEST(GeneratedTables, StringsThroughLoadString) {
    char buffer[200];
    // The count leaves out the closing NUL: "Tama", one byte for F1, "o: " and "%ld" make 4 + 1 +
    // 3 + 3 = 11.
    EXPECT_EQ(LoadString(0, 4, buffer, sizeof buffer), 11);
    EXPECT_STREQ(buffer, "Tama\xF1o: %ld");
    EXPECT_EQ(LoadString(0, 1, buffer, sizeof buffer), 21);
    // An id without a string gives length 0.
    EXPECT_EQ(LoadString(0, 2, buffer, sizeof buffer), 0);
}

TEST(GeneratedTables, IconHoldsTheFileBytes) {
    const win16::IconResource* icon = win16::FindIconResource("icono");
    ASSERT_NE(icon, nullptr);
    // Measured from the source file at run time, so a different icon needs no new number here.
    const auto size = std::filesystem::file_size(RC_TEST_DATA "/small.ico");
    ASSERT_EQ(icon->size, size);
    EXPECT_EQ(icon->data[2], 1); // the icon type
}
