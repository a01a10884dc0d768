/*
 * Each drawing call is cut to the clip rectangle and kept off the covered rectangles before it
 * reaches the cell grid. Text and Fill hand the grid a whole run when no covered rectangle meets
 * it, and otherwise go cell by cell through Put, which tests each cell. Label draws through Text
 * and Put, so the same limits hold for it.
 */
#include "user/canvas.h"

#include <algorithm>

#include "user/mnemonic.h"
#include "user/saved_bits.h"

namespace win16 {

// More than a test: a hit also reports the covering rectangle, and where several overlap only the
// first in the list.
bool Canvas::Covered(int col, int row) const {
    for (const CellRect& r : covered_)
        if (r.Contains(col, row)) {
            // The window above no longer hides what it kept, if it did.
            NoteDrawnUnder(r);
            return true;
        }
    return false;
}

bool Canvas::MeetsCovered(const CellRect& cut) const {
    for (const CellRect& r : covered_)
        if (r.col < cut.col + cut.width && cut.col < r.col + r.width &&
            r.row < cut.row + cut.height && cut.row < r.row + r.height)
            return true;
    return false;
}

void Canvas::Put(int col, int row, unsigned char ch, CellRole role, CellShape shape) {
    // The clip is tested first, so a cell outside it never reports a covering rectangle as drawn
    // under.
    if (clip_.Contains(col, row) && !Covered(col, row))
        grid_.Put(col, row, ch, role, shape);
}

void Canvas::Text(int col, int row, const std::string& s, CellRole role) {
    if (row < clip_.row || row >= clip_.row + clip_.height)
        return;
    // With a clip of columns 10 to 14, twelve characters at column 7 give skip 3, room 5 and count
    // 5: characters 3 to 7 land on columns 10 to 14. Text wholly to one side gives a count of 0 or
    // less and draws nothing.
    int skip = std::max(clip_.col - col, 0);
    int room = clip_.col + clip_.width - (col + skip);
    int count = std::min(static_cast<int>(s.size()) - skip, room);
    if (count > 0 && MeetsCovered(CellRect{col + skip, row, count, 1})) {
        for (int i = skip; i < skip + count; ++i)
            Put(col + i, row, static_cast<unsigned char>(s[static_cast<std::size_t>(i)]), role);
        return;
    }
    if (count > 0 && skip == 0)
        grid_.Text(col, row, s, role, count);
    else if (count > 0)
        grid_.Text(col + skip, row, s.substr(static_cast<std::size_t>(skip)), role, count);
}

void Canvas::Fill(const CellRect& r, unsigned char ch, CellRole role) {
    CellRect cut = Cut(r);
    if (!MeetsCovered(cut)) {
        grid_.Fill(cut.col, cut.row, cut.width, cut.height, ch, role);
        return;
    }
    for (int row = cut.row; row < cut.row + cut.height; ++row)
        for (int col = cut.col; col < cut.col + cut.width; ++col)
            Put(col, row, ch, role);
}

CellRect Canvas::Cut(const CellRect& r) const {
    CellRect cut;
    cut.col = std::max(r.col, clip_.col);
    cut.row = std::max(r.row, clip_.row);
    int right = std::min(r.col + r.width, clip_.col + clip_.width);
    int bottom = std::min(r.row + r.height, clip_.row + clip_.height);
    // Rectangles that do not overlap give a size of 0, not a negative one.
    cut.width = std::max(right - cut.col, 0);
    cut.height = std::max(bottom - cut.row, 0);
    return cut;
}

void Label(Canvas& canvas, int col, int row, const std::string& text, CellRole role,
           CellRole hot_role) {
    int hot;
    std::string plain = StripMnemonic(text, &hot);
    canvas.Text(col, row, plain, role);
    // The offset counts in the stripped text, so it serves as both index and column; the letter is
    // written again over the plain one.
    if (hot >= 0)
        canvas.Put(col + hot, row, static_cast<unsigned char>(plain[hot]), hot_role);
}

} // namespace win16
