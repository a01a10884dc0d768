#include "role_style.h"

#include <curses.h>

namespace win16::term {

RoleStyle ColourStyle(CellRole role, int colours) {
    // Windows 3.0: bright white windows, light grey buttons and scroll bars, a
    // dark blue active caption and highlight.  With eight colours there is no
    // bright white background, so grey parts take cyan to stay apart.
    // With 16 colours the grey is colour 7, which many palettes (xterm's among
    // them) make nearly white: with 256 a grey of the colour cube stands apart.
    const bool bright = colours >= 16;
    const short white = bright ? 15 : COLOR_WHITE; // bright white where there is one
    const short grey = colours >= 256 ? 250 : bright ? COLOR_WHITE : COLOR_CYAN;
    const short dark_grey = colours >= 256 ? 244 : bright ? 8 : COLOR_BLACK;
    switch (role) {
    case CellRole::Desktop:
        return {COLOR_BLACK, COLOR_CYAN, false, false, false};
    case CellRole::Window:
    case CellRole::Dialog:
    case CellRole::Frame:
    case CellRole::MenuBar:
    case CellRole::MenuHot:
    case CellRole::CaptionInactive:
        return {COLOR_BLACK, white, false, false, false};
    case CellRole::Selection:
    case CellRole::MenuSelected:
    case CellRole::Caption:
    case CellRole::InfoIcon:
        return {white, COLOR_BLUE, true, false, false};
    case CellRole::CaptionButton:
    case CellRole::Button:
    case CellRole::ScrollThumb:
        // The thumb and the arrows in black on grey (the thumb a full block
        // where the terminal has one), the track in dark grey dots on white.
        return {COLOR_BLACK, grey, false, false, false};
    case CellRole::ButtonFocus:
        return {white, COLOR_BLACK, true, false, false};
    case CellRole::ScrollBar:
        return {dark_grey, white, false, false, false};
    case CellRole::MenuGrayed: // with eight colours dark grey would be black
        return {bright ? dark_grey : short(COLOR_CYAN), white, false, false, false};
    case CellRole::StopIcon:
        return {white, COLOR_RED, true, false, false};
    }
    return {COLOR_BLACK, white, false, false, false};
}

RoleStyle MonochromeStyle(CellRole role) {
    switch (role) {
    case CellRole::Selection:
    case CellRole::MenuSelected:
    case CellRole::Caption:
    case CellRole::ScrollThumb:
        return {0, 0, false, true, false};
    case CellRole::ButtonFocus:
    case CellRole::StopIcon:
    case CellRole::InfoIcon:
        return {0, 0, true, true, false};
    case CellRole::MenuHot:
        return {0, 0, false, false, true};
    case CellRole::CaptionButton:
        return {0, 0, true, false, false};
    default:
        return {0, 0, false, false, false};
    }
}

CellRole HotBackground(const CellGrid& grid, int col, int row) {
    for (int c = col - 1; c >= 0; --c)
        if (grid.At(c, row).role != CellRole::MenuHot)
            return grid.At(c, row).role;
    for (int c = col + 1; c < grid.Width(); ++c)
        if (grid.At(c, row).role != CellRole::MenuHot)
            return grid.At(c, row).role;
    return CellRole::MenuBar;
}

} // namespace win16::term
