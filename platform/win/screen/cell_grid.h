// The one grid of character cells that every window paints into.  A cell holds
// one code page 1252 byte, the role it plays on screen and what it is a part
// of (a frame's corner or edge, a button's edge, a scroll bar's thumb or
// track, a desktop icon's picture); back ends decide how a role looks (colour,
// reverse video, underline) and how a part is drawn (line-drawing characters,
// or the byte itself, which is always a plain ASCII form of the part).
#ifndef WIN16_CELL_GRID_H
#define WIN16_CELL_GRID_H

#include <cstdint>
#include <string>
#include <vector>

namespace win16 {

enum class CellRole : std::uint8_t {
    Desktop,         // behind every window
    Window,          // client area text
    Selection,       // highlighted list row
    Caption,         // active caption bar
    CaptionInactive, // caption of a window below a modal box
    CaptionButton,   // system-menu box and minimize box
    MenuBar,         // menu bar text
    MenuHot,         // the underlined mnemonic letter of a menu item or button
    MenuSelected,    // the menu item chosen with F10 and arrows
    MenuGrayed,      // a menu item that does not apply now
    Frame,           // window and dialog frames
    Dialog,          // dialog and message box background and text
    Button,          // a push button
    ButtonFocus,     // the focused push button
    ScrollBar,       // scroll bar track
    ScrollThumb,     // scroll bar thumb and arrows
    StopIcon,        // the stop mark of MB_ICONHAND
    InfoIcon,        // the mark of MB_ICONINFORMATION
};

enum class CellShape : std::uint8_t {
    Text, // the byte as it is
    // A window's or a modeless box's frame: one line.
    FrameTopLeft,
    FrameTopRight,
    FrameBottomLeft,
    FrameBottomRight,
    FrameHorizontal,
    FrameVertical,
    // Where a line inside a one-line frame meets its left or right edge (a
    // drop-down menu's separator).
    FrameTeeLeft,
    FrameTeeRight,
    // A modal dialog's or message box's thick frame: a double line.
    ModalTopLeft,
    ModalTopRight,
    ModalBottomLeft,
    ModalBottomRight,
    ModalHorizontal,
    ModalVertical,
    // The edges of a push button's face: '[' and ']', '<' and '>' for the default one.
    ButtonLeft,
    ButtonRight,
    // A scroll bar.
    ScrollTrack,
    ScrollThumb,
    ScrollUp,
    ScrollDown,
    // Two pixels of a desktop icon, one above the other: the byte holds their
    // colours (0-15, the upper in the high four bits).  Only for a back end
    // that shows pixels.
    IconPixels,
};

struct Cell {
    unsigned char ch = ' '; // code page 1252
    CellRole role = CellRole::Desktop;
    CellShape shape = CellShape::Text;
    bool operator==(const Cell&) const = default;
};

// The 16 colours of an icon's pixels, in the order of the EGA palette.
enum IconColour : unsigned char {
    kIconBlack,
    kIconBlue,
    kIconGreen,
    kIconCyan,
    kIconRed,
    kIconMagenta,
    kIconBrown,
    kIconLightGrey,
    kIconDarkGrey,
    kIconLightBlue,
    kIconLightGreen,
    kIconLightCyan,
    kIconLightRed,
    kIconLightMagenta,
    kIconYellow,
    kIconWhite,
};

class CellGrid {
  public:
    CellGrid(int width = 80, int height = 25);

    int Width() const { return width_; }
    int Height() const { return height_; }
    void Resize(int width, int height);
    void Clear(CellRole role = CellRole::Desktop);

    // Writes outside the grid are cut off.
    void Put(int col, int row, unsigned char ch, CellRole role, CellShape shape = CellShape::Text);
    void Text(int col, int row, const std::string& cp1252, CellRole role, int max_width = -1);
    void Fill(int col, int row, int width, int height, unsigned char ch, CellRole role);
    const Cell& At(int col, int row) const;

    // The grid as text, one line per row with trailing blanks kept, cp1252 bytes;
    // a control byte shows as a blank, so that every line is exactly width() bytes.
    std::string Dump() const;

  private:
    int width_;
    int height_;
    std::vector<Cell> cells_;
};

} // namespace win16

#endif
