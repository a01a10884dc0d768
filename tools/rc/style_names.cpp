// Built-in names of resource scripts.
#include "style_names.h"

namespace win16rc {

namespace {

// Maps fixed names to numbers by a linear search through one constant table. StyleValue looks up a
// single name, and StyleNames hands out the table itself for callers that walk it. Both rely on
// the closing null entry, so new names go before it. Values repeat, as with WS_GROUP and
// WS_MINIMIZEBOX, so a number does not lead back to one name.
constexpr StyleName kNames[] = {
    {"WS_OVERLAPPED", 0x00000000},
    {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000},
    {"WS_MINIMIZE", 0x20000000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000},
    {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000},
    {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
    {"DS_ABSALIGN", 0x01},
    {"DS_SYSMODAL", 0x02},
    {"DS_LOCALEDIT", 0x20},
    {"DS_SETFONT", 0x40},
    {"DS_MODALFRAME", 0x80},
    {"DS_NOIDLEMSG", 0x100},
    {"BS_PUSHBUTTON", 0x00},
    {"BS_DEFPUSHBUTTON", 0x01},
    {"BS_CHECKBOX", 0x02},
    {"BS_AUTOCHECKBOX", 0x03},
    {"BS_RADIOBUTTON", 0x04},
    {"BS_GROUPBOX", 0x07},
    {"SS_LEFT", 0x00},
    {"SS_CENTER", 0x01},
    {"SS_RIGHT", 0x02},
    {"SS_ICON", 0x03},
    {"SS_NOPREFIX", 0x80},
    {"LBS_NOTIFY", 0x0001},
    {"LBS_SORT", 0x0002},
    {"IDOK", 1},
    {"IDCANCEL", 2},
    {"IDABORT", 3},
    {"IDRETRY", 4},
    {"IDIGNORE", 5},
    {"IDYES", 6},
    {"IDNO", 7},
    {nullptr, 0},
};

} // namespace

const StyleName* StyleNames() {
    return kNames;
}

// The match is exact, including case. An unknown name gives nullopt rather than 0, because 0 is a
// real value here, for instance that of BS_PUSHBUTTON.
std::optional<std::uint32_t> StyleValue(const std::string& name) {
    for (const StyleName* n = kNames; n->name != nullptr; ++n)
        if (name == n->name)
            return n->value;
    return std::nullopt;
}

} // namespace win16rc
