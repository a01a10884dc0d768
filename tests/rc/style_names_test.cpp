// The compiler's built-in names must carry the values of the interface header.
#include "style_names.h"
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

// Checks the table in both directions: the loop finds names that are absent from the map or have
// another value, and the count at the end finds names that the table lacks. A name added to the
// compiler's table has to be added here too.
TEST(StyleNames, MatchTheInterfaceHeader) {
// Makes the text and the value from one token, so the two cannot drift apart. The # operator takes
// the name as written, before the macro behind it is expanded.
#define NAME(n)                                                                                    \
    { #n, static_cast < std::uint32_t>(n) }
    const std::map<std::string, std::uint32_t> header = {
        NAME(WS_OVERLAPPED),
        NAME(WS_POPUP),
        NAME(WS_CHILD),
        NAME(WS_MINIMIZE),
        NAME(WS_VISIBLE),
        NAME(WS_DISABLED),
        NAME(WS_CLIPSIBLINGS),
        NAME(WS_CLIPCHILDREN),
        NAME(WS_MAXIMIZE),
        NAME(WS_CAPTION),
        NAME(WS_BORDER),
        NAME(WS_DLGFRAME),
        NAME(WS_VSCROLL),
        NAME(WS_HSCROLL),
        NAME(WS_SYSMENU),
        NAME(WS_THICKFRAME),
        NAME(WS_GROUP),
        NAME(WS_TABSTOP),
        NAME(WS_MINIMIZEBOX),
        NAME(WS_MAXIMIZEBOX),
        NAME(WS_OVERLAPPEDWINDOW),
        NAME(DS_ABSALIGN),
        NAME(DS_SYSMODAL),
        NAME(DS_LOCALEDIT),
        NAME(DS_SETFONT),
        NAME(DS_MODALFRAME),
        NAME(DS_NOIDLEMSG),
        NAME(BS_PUSHBUTTON),
        NAME(BS_DEFPUSHBUTTON),
        NAME(BS_CHECKBOX),
        NAME(BS_AUTOCHECKBOX),
        NAME(BS_RADIOBUTTON),
        NAME(BS_GROUPBOX),
        NAME(SS_LEFT),
        NAME(SS_CENTER),
        NAME(SS_RIGHT),
        NAME(SS_ICON),
        NAME(SS_NOPREFIX),
        NAME(LBS_NOTIFY),
        NAME(LBS_SORT),
        NAME(IDOK),
        NAME(IDCANCEL),
        NAME(IDABORT),
        NAME(IDRETRY),
        NAME(IDIGNORE),
        NAME(IDYES),
        NAME(IDNO),
    };
#undef NAME
    std::size_t count = 0;
    // The table carries no length; an entry with a null name ends it.
    for (const win16rc::StyleName* n = win16rc::StyleNames(); n->name != nullptr; ++n, ++count) {
        const auto found = header.find(n->name);
        // Has to be an ASSERT, because the next line dereferences the iterator, which is not
        // allowed for end().
        ASSERT_NE(found, header.end()) << n->name << " is not checked against the header";
        EXPECT_EQ(n->value, found->second) << n->name;
    }
    EXPECT_EQ(count, header.size());
}
