// The compiler on scripts written into a scratch directory: what a good
// script gives, and the message with file and line for a bad one.
#include "compile.h"
#include "compile_error.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Good and Bad both write the text into the scratch directory, as good.rc or bad.rc, and compile
// it from there. Headers and icons that a script names must be stored with Put before that call.
class Compile : public ::testing::Test {
  protected:
    std::string Put(const std::string& name, const std::string& text) {
        support::WriteFile(dir_ / name, text);
        return (dir_ / name).string();
    }

    // A CompileError is not caught here, so a script that should compile but does not fails its
    // test through the exception.
    win16rc::Script Good(const std::string& text) {
        return win16rc::Compile(Put("good.rc", text), {WIN16_INTERFACE_DIR}).script;
    }

    // The message of a script that must fail, with the directory cut off.
    std::string Bad(const std::string& text) {
        try {
            win16rc::Compile(Put("bad.rc", text), {WIN16_INTERFACE_DIR});
        } catch (const win16rc::CompileError& error) {
            std::string message = error.what();
            const std::string prefix = dir_.string() + "/";
            // Only a leading directory is cut, which leaves "bad.rc:3: ..." or, for an error
            // inside a header of the same directory, "ids.h:3: ...".
            if (message.compare(0, prefix.size(), prefix) == 0)
                message.erase(0, prefix.size());
            return message;
        }
        // Equal to none of the expected messages, so a bad script that compiles shows up as an
        // ordinary mismatch.
        return "(compiled)";
    }

    // Must be declared before dir_, which is initialized from it.
    support::TempDir temp_{"win16rc"};
    fs::path dir_ = temp_.path();
};

// Holds zero bytes, the first one included, so it has to be passed on with its size and never as a
// C string.
const char kIcon[] = {0, 0, 1, 0, 1, 0, 32, 32, 16, 0};

} // namespace

TEST_F(Compile, MenuDialogStringsAndIcon) {
    // The struct is plain C that the compiler has to pass over when a script includes a program's
    // header.
    Put("ids.h", "#ifndef IDS\n#define IDS\n#define IDM_VER 1000\n#define IDM_SALIR (IDM_VER | 4)\n"
                 "struct NotForTheScript { int x; };\n#endif\n");
    Put("pic.ico", std::string(kIcon, sizeof kIcon));
    // Mixes the accepted spellings on purpose: braces beside BEGIN and END, PRELOAD after the
    // resource type, a control class both quoted and as the bare word button, an icon name without
    // quotes, and a string entry with no comma after its id.
    const win16rc::Script s = Good(R"(#include <windows.h>
#include "ids.h"
MENU MENU PRELOAD
{
    MENUITEM "&Ver!", IDM_VER
    MENUITEM "&Salir!", IDM_SALIR
}
SALIR DIALOG 48, 70, 176, 86
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
CAPTION "73 DX"
BEGIN
    CONTROL "&OK", 1, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 12, 61, 41, 18
    CONTROL "x", 2, button, WS_TABSTOP, 1, 2, 3, 4
    PUSHBUTTON "&Cancelar", IDCANCEL, 117, 61, 49, 18
    DEFPUSHBUTTON "Def", 3, 0, 0, 10, 10
    LTEXT "L", 4, 0, 0, 1, 1
    CTEXT "C", 105, 16, 8, 144, 40
    RTEXT "R", 6, -1, -2, 1, 1, SS_NOPREFIX
END
STRINGTABLE
BEGIN
    1, "Fichero no encontrado"
    2 "Error en lectura"
END
ICONO ICON pic.ico
)");
    // The size checks are ASSERTs because the lines after them index into the vectors; going on
    // after a wrong size would read past the end.
    ASSERT_EQ(s.menus.size(), 1u);
    EXPECT_EQ(s.menus[0].name, "MENU");
    ASSERT_EQ(s.menus[0].items.size(), 2u);
    EXPECT_EQ(s.menus[0].items[0].id, 1000);
    EXPECT_EQ(s.menus[0].items[0].text, "&Ver!");
    // IDM_SALIR is (1000 | 4); bit 2 is clear in 1000, so the result is 1004.
    EXPECT_EQ(s.menus[0].items[1].id, 1004);

    ASSERT_EQ(s.dialogs.size(), 1u);
    const win16rc::Dialog& d = s.dialogs[0];
    EXPECT_EQ(d.name, "SALIR");
    // WS_POPUP 0x80000000, WS_VISIBLE 0x10000000, WS_CAPTION 0x00C00000, WS_SYSMENU 0x00080000 and
    // DS_MODALFRAME 0x80 together.
    EXPECT_EQ(d.style, 0x90C80080u);
    EXPECT_EQ(d.x, 48);
    EXPECT_EQ(d.y, 70);
    EXPECT_EQ(d.cx, 176);
    EXPECT_EQ(d.cy, 86);
    EXPECT_EQ(d.caption, "73 DX");
    // Expected controls in script order. Each style holds 0x50000000, WS_CHILD | WS_VISIBLE, even
    // for the second control, which names only WS_TABSTOP. Push buttons add WS_TABSTOP 0x00010000
    // and static texts WS_GROUP 0x00020000; the low bits give the kind, so RTEXT with SS_NOPREFIX
    // ends in 0x02 | 0x80 = 0x82. Id 2 appears twice because IDCANCEL is 2 as well, and a dialog
    // may repeat an id.
    struct Expected {
        const char* class_name;
        std::uint16_t id;
        std::uint32_t style;
    } expected[] = {
        {"BUTTON", 1, 0x50010000u}, {"BUTTON", 2, 0x50010000u}, {"BUTTON", 2, 0x50010000u},
        {"BUTTON", 3, 0x50010001u}, {"STATIC", 4, 0x50020000u}, {"STATIC", 105, 0x50020001u},
        {"STATIC", 6, 0x50020082u},
    };
    ASSERT_EQ(d.controls.size(), std::size(expected));
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        EXPECT_EQ(d.controls[i].class_name, expected[i].class_name) << i;
        EXPECT_EQ(d.controls[i].id, expected[i].id) << i;
        EXPECT_EQ(d.controls[i].style, expected[i].style) << i;
    }
    EXPECT_EQ(d.controls[5].x, 16);
    EXPECT_EQ(d.controls[5].cy, 40);
    // Coordinates are signed: a control may start left of or above the dialog's origin.
    EXPECT_EQ(d.controls[6].x, -1);
    EXPECT_EQ(d.controls[6].y, -2);

    ASSERT_EQ(s.strings.size(), 2u);
    EXPECT_EQ(s.strings[1].id, 2);
    EXPECT_EQ(s.strings[1].text, "Error en lectura");
    ASSERT_EQ(s.icons.size(), 1u);
    EXPECT_EQ(s.icons[0].name, "ICONO");
    EXPECT_EQ(s.icons[0].data, std::vector<unsigned char>(kIcon, kIcon + sizeof kIcon));
}

TEST_F(Compile, StringEscapesQuotesAndCodePage1252) {
    const win16rc::Script s = Good("STRINGTABLE\nBEGIN\n"
                                   "  1, \"Tama\xC3\xB1o \xC2\xBFQue? \xC2\xA1Si! \xE2\x82\xAC\"\n"
                                   "  2, \"say \"\"hi\"\"\"\n"
                                   "  3, \"a\\nb\\tc\\\\d\\\"e\\x41\\101\\xf1\"\n"
                                   "  4, \"\"\n"
                                   "END\n");
    ASSERT_EQ(s.strings.size(), 4u);
    // UTF-8 sequences become single code page 1252 bytes: C3 B1 turns into F1, and the three bytes
    // of the euro sign into 80.
    EXPECT_EQ(s.strings[0].text, "Tama\xF1o \xBFQue? \xA1Si! \x80");
    EXPECT_EQ(s.strings[1].text, "say \"hi\"");
    // Hexadecimal 41 and octal 101 are both 65, the letter A. The escape \xf1 gives the byte F1
    // directly, although a raw F1 in the script would be refused as bad UTF-8.
    EXPECT_EQ(s.strings[2].text, "a\nb\tc\\d\"eAA\xF1");
    EXPECT_EQ(s.strings[3].text, "");
}

TEST_F(Compile, DialogDefaultsAndNamedResources) {
    // Starts with a UTF-8 byte order mark, which must not disturb the first directive. Each #error
    // stands in a branch that has to be skipped, so one wrong choice among the conditionals makes
    // the compilation fail. SHOWN is first defined empty and then as 1, so a second definition
    // must be accepted too.
    const win16rc::Script s =
        Good("\xEF\xBB\xBF#define IDD_ABOUT 100\n"
             "#if !defined(IDD_ABOUT)\n#error no\n#elif 0\n#error no\n"
             "#elif defined IDD_ABOUT\n#define SHOWN\n#else\n#error no\n#endif\n"
             "#ifndef SHOWN\n#error no\n#endif\n"
             "#ifdef RC_INVOKED\n#define SHOWN 1\n#else\n#error no\n#endif\n"
             "#if 0\nthis is skipped\n#endif\n"
             "IDD_ABOUT DIALOG 0, 0, 10, 10\nBEGIN\nEND\n"
             "\"Quoted Name\" DIALOG 0, 0, 10, 10 CAPTION \"c\" BEGIN END\n");
    ASSERT_EQ(s.dialogs.size(), 2u);
    // A name that comes out as a number is stored as "#" and its decimal digits, here after
    // IDD_ABOUT was replaced by 100.
    EXPECT_EQ(s.dialogs[0].name, "#100");
    EXPECT_EQ(s.dialogs[0].style, 0x80880000u); // WS_POPUP | WS_BORDER | WS_SYSMENU
    EXPECT_EQ(s.dialogs[0].caption, "");
    EXPECT_EQ(s.dialogs[1].name, "Quoted Name");
    // WS_CAPTION is WS_BORDER | WS_DLGFRAME, so the caption adds just 0x00400000 to the default
    // 0x80880000.
    EXPECT_EQ(s.dialogs[1].style, 0x80C80000u); // a caption brings WS_CAPTION
}

// The names of styles and ids are the interface header's own, read from it:
// what the script computes is what a program compiled with it computes.
TEST_F(Compile, NamesComeFromTheInterfaceHeader) {
    const win16rc::Script s = Good("#include <windows.h>\n"
                                   "D DIALOG 0, 0, 10, 10\n"
                                   "STYLE WS_OVERLAPPEDWINDOW | DS_MODALFRAME | WS_VSCROLL\n"
                                   "BEGIN\n"
                                   "  PUSHBUTTON \"a\", IDCANCEL, 0, 0, 1, 1\n"
                                   "  PUSHBUTTON \"b\", IDNO, 0, 0, 1, 1\n"
                                   "END\n");
    ASSERT_EQ(s.dialogs.size(), 1u);
    // Compared with the header's macros and not with a written-out number, so a changed value in
    // the header moves both sides together.
    EXPECT_EQ(s.dialogs[0].style,
              static_cast<std::uint32_t>(WS_OVERLAPPEDWINDOW | DS_MODALFRAME | WS_VSCROLL));
    ASSERT_EQ(s.dialogs[0].controls.size(), 2u);
    EXPECT_EQ(s.dialogs[0].controls[0].id, IDCANCEL);
    EXPECT_EQ(s.dialogs[0].controls[1].id, IDNO);
}

TEST_F(Compile, BadScriptsGiveTheFileAndLine) {
    // Exists but has the wrong content, so its case gets past the search for the file and fails on
    // what the file holds.
    Put("bad.ico", "GIF89a not an icon");
    // This header and good.ico below exist so that a name cut short at its NUL byte would find a
    // real file; the error must come from the name itself.
    Put("good.h", "#define A 1\n");
    Put("good.ico", std::string(kIcon, sizeof kIcon));
    struct Case {
        std::string script;
        std::string message;
    } cases[] = {
        {"MENU MENU\nBEGIN\n  MENUITEM \"&Ver!\" 1000\nEND\n",
         "bad.rc:3: expected ',' after the item's text, found '1000'"},
        {"MENU MENU\nBEGIN\n  MENUITEM \"&Ver!\", IDM_NONE\nEND\n",
         "bad.rc:3: unknown name 'IDM_NONE' in menu item id"},
        {"MENU MENU\nBEGIN\n  MENUITEM \"&Ver!, 1000\nEND\n",
         "bad.rc:3: string not closed at the end of the line"},
        {"MENU MENU\nBEGIN\n  MENUITEM \"&Ver!\", 1000\n",
         "bad.rc:3: menu 'MENU' has no END at the end of the script"},
        {"M MENU\nBEGIN\n  POPUP \"&File\"\nEND\n",
         "bad.rc:3: POPUP menus are not supported; items stand on the menu bar"},
        {"M MENU\nBEGIN\n  MENUITEM \"a\", 1, GRAYED\nEND\n",
         "bad.rc:3: menu item options are not supported"},
        {"M MENU\nBEGIN\n  MENUITEM \"a\", 70000\nEND\n",
         "bad.rc:3: menu item id 70000 is out of range"},
        {"M MENU BEGIN END\nm MENU BEGIN END\n", "bad.rc:2: menu 'm' is defined twice"},
        {"D DIALOG 1, 2, 3\nBEGIN\nEND\n",
         "bad.rc:2: expected ',' after the dialog's width, found 'BEGIN'"},
        {"#include <windows.h>\nD DIALOG 1, 2, 3, 4\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n",
         "bad.rc:3: unknown name 'WS_NOSUCH' in dialog style"},
        {"D DIALOG 1, 2, 3, 4\nSTYLE WS_POPUP\nBEGIN\nEND\n",
         "bad.rc:2: unknown name 'WS_POPUP' in dialog style"},
        {"D DIALOG 1, 2, 3, 4\nFONT 8, \"Helv\"\nBEGIN\nEND\n",
         "bad.rc:2: dialog option FONT is not supported"},
        {"D DIALOG 1, 2, 3, 4\nBEGIN\n  EDITTEXT 1, 2, 3, 4, 5\nEND\n",
         "bad.rc:3: control EDITTEXT is not supported"},
        {"D DIALOG 1, 2, 3, 4\nBEGIN\n  PUSHBUTON \"a\", 1, 2, 3, 4, 5\nEND\n",
         "bad.rc:3: unknown control statement 'PUSHBUTON'"},
        {"D DIALOG 1, 2, 3, 4\nBEGIN\n  LTEXT \"a\", 1, 2, 3, 4, 99999\nEND\n",
         "bad.rc:3: control height 99999 is out of range"},
        {"STRINGTABLE\nBEGIN\n  1, \"a\"\n  1, \"b\"\nEND\n",
         "bad.rc:4: string id 1 is defined twice"},
        {"STRINGTABLE\nBEGIN\n  1, \"bad \\q escape\"\nEND\n",
         "bad.rc:3: unknown escape '\\q' in a string"},
        {"STRINGTABLE\nBEGIN\n  1, \"latin-1 \xF1 byte\"\nEND\n",
         "bad.rc:3: text is not UTF-8 or has a character outside code page 1252"},
        {"STRINGTABLE\nBEGIN\n  1, \"\xE2\x82\xBD\"\nEND\n",
         "bad.rc:3: text is not UTF-8 or has a character outside code page 1252"},
        {"X ICON missing.ico\n", "bad.rc:1: cannot find icon file 'missing.ico'"},
        {"\n\nX ICON \"bad.ico\"\n", "bad.rc:3: 'bad.ico' is no icon file"},
        {"X BITMAP pic.bmp\n", "bad.rc:1: resource type BITMAP is not supported"},
        {"X WIDGET 1\n", "bad.rc:1: unknown resource type 'WIDGET'"},
        {"X\n", "bad.rc:1: expected a resource type after 'X', found the end of the script"},
        {"#include \"nowhere.h\"\n", "bad.rc:1: cannot find include file 'nowhere.h'"},
        // Names longer than the system takes are not found either.
        {"\n#include <N" + std::string(300, 'U') + ">\n",
         "bad.rc:2: cannot find include file 'N" + std::string(300, 'U') + "'"},
        {"X ICON \"" + std::string(300, 'i') + "\"\n",
         "bad.rc:1: cannot find icon file '" + std::string(300, 'i') + "'"},
        // A NUL byte in a name would name another file.
        {std::string("#include \"good.h") + '\0' + "x\"\n",
         "bad.rc:1: include file name holds a NUL byte"},
        {std::string("\nX ICON \"good.ico") + '\0' + "x\"\n",
         "bad.rc:2: icon file name holds a NUL byte"},
        {"#ifdef X\n\n", "bad.rc:1: #if without #endif"},
        {"\n#endif\n", "bad.rc:2: #endif without #if"},
        {"#define F(x) x\nM MENU BEGIN MENUITEM \"a\", F(1) END\n",
         "bad.rc:2: macro 'F' takes arguments, which scripts cannot use"},
        {"#frobnicate\n", "bad.rc:1: unknown directive #frobnicate"},
        {"/* never closed\n\n", "bad.rc:1: comment not closed"},
        {"M MENU BEGIN MENUITEM \"a\", 12abc END\n", "bad.rc:1: bad number '12a'"},
    };
    // EXPECT lets the remaining cases run after a mismatch, and each round writes bad.rc anew. The
    // script is printed because the message alone does not tell which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(Bad(c.script), c.message) << c.script;
}

TEST_F(Compile, HeaderErrorsNameTheHeader) {
    Put("ids.h", "#define A 1\n\n#ifdef A\n");
    EXPECT_EQ(Bad("#include \"ids.h\"\n"), "ids.h:3: #if without #endif");
}

TEST_F(Compile, UnreadableScript) {
    try {
        // Called directly because Bad would create the file first. The message therefore keeps the
        // full path, and it has no line number, since no line was read.
        win16rc::Compile((dir_ / "absent.rc").string(), {});
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        FAIL() << "compiled a missing script";
    } catch (const win16rc::CompileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  (dir_ / "absent.rc").string() +
                      ": cannot read the file (No such file or directory)");
    }
}
