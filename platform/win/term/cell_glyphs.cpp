// Chooses how a cell's shape is drawn: one function gives a Unicode character, another a character
// of the curses line-drawing set, and both return 0 where the cell's own byte is to be used.
// IsModalFrame recovers the difference between modal and plain frames that the second mapping
// loses. The macro stands before the includes because curses.h reads it to decide whether to
// declare its wide-character interface.
#define NCURSES_WIDECHAR 1
#include "term/cell_glyphs.h"

#include <curses.h>

namespace win16::term {

char32_t UnicodeGlyph(CellShape shape) {
    switch (shape) {
    case CellShape::FrameTopLeft:
        return U'\u250C';
    case CellShape::FrameTopRight:
        return U'\u2510';
    case CellShape::FrameBottomLeft:
        return U'\u2514';
    case CellShape::FrameBottomRight:
        return U'\u2518';
    case CellShape::FrameHorizontal:
        return U'\u2500';
    case CellShape::FrameVertical:
        return U'\u2502';
    case CellShape::FrameTeeLeft:
        return U'\u251C';
    case CellShape::FrameTeeRight:
        return U'\u2524';
    case CellShape::ModalTopLeft:
        return U'\u2554';
    case CellShape::ModalTopRight:
        return U'\u2557';
    case CellShape::ModalBottomLeft:
        return U'\u255A';
    case CellShape::ModalBottomRight:
        return U'\u255D';
    case CellShape::ModalHorizontal:
        return U'\u2550';
    case CellShape::ModalVertical:
        return U'\u2551';
    case CellShape::ScrollTrack:
        return U'\u2591'; // light shade
    case CellShape::ScrollThumb:
        return U'\u2588'; // full block
    case CellShape::ScrollUp:
        return U'\u25B2';
    case CellShape::ScrollDown:
        return U'\u25BC';
    case CellShape::IconPixels:
        return U'\u2580'; // upper half block: the upper pixel in front, the lower behind
    // Listed instead of left to a default, so that a compiler that checks enum switches can report
    // a newly added shape.
    case CellShape::Text:
    case CellShape::ButtonLeft:
    case CellShape::ButtonRight:
        break;
    }
    return 0;
}

// The ACS_ names are lookups in a table that curses fills when it starts, not constants, so
// results must not be computed beforehand. Modal and plain frame parts share their single-line
// characters here.
unsigned long AlternateGlyph(CellShape shape) {
    switch (shape) {
    case CellShape::FrameTopLeft:
    case CellShape::ModalTopLeft:
        return ACS_ULCORNER;
    case CellShape::FrameTopRight:
    case CellShape::ModalTopRight:
        return ACS_URCORNER;
    case CellShape::FrameBottomLeft:
    case CellShape::ModalBottomLeft:
        return ACS_LLCORNER;
    case CellShape::FrameBottomRight:
    case CellShape::ModalBottomRight:
        return ACS_LRCORNER;
    case CellShape::FrameHorizontal:
    case CellShape::ModalHorizontal:
        return ACS_HLINE;
    case CellShape::FrameVertical:
    case CellShape::ModalVertical:
        return ACS_VLINE;
    case CellShape::FrameTeeLeft:
        return ACS_LTEE;
    case CellShape::FrameTeeRight:
        return ACS_RTEE;
    case CellShape::ScrollTrack:
        return ACS_CKBOARD;
    case CellShape::ScrollThumb:
        return ACS_BLOCK;
    case CellShape::ScrollUp:
        return ACS_UARROW;
    case CellShape::ScrollDown:
        return ACS_DARROW;
    case CellShape::Text:
    case CellShape::ButtonLeft:
    case CellShape::ButtonRight:
    // Unlike in UnicodeGlyph, icon pixels give 0: the line-drawing set has no half block.
    case CellShape::IconPixels:
        break;
    }
    return 0;
}

// A range test on the enum's order: the six Modal shapes must stay adjacent, with ModalTopLeft
// first and ModalVertical last.
bool IsModalFrame(CellShape shape) {
    return shape >= CellShape::ModalTopLeft && shape <= CellShape::ModalVertical;
}

} // namespace win16::term
