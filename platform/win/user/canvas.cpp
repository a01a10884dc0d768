#include "user/canvas.h"

#include <algorithm>

#include "user/user_state.h"

namespace win16 {

void Canvas::put(int col, int row, unsigned char ch, CellRole role, CellShape shape) {
    if (clip_.contains(col, row))
        grid_.put(col, row, ch, role, shape);
}

void Canvas::text(int col, int row, const std::string& s, CellRole role) {
    if (row < clip_.row || row >= clip_.row + clip_.height)
        return;
    int skip = std::max(clip_.col - col, 0);
    int room = clip_.col + clip_.width - (col + skip);
    int count = std::min(static_cast<int>(s.size()) - skip, room);
    if (count > 0 && skip == 0)
        grid_.text(col, row, s, role, count);
    else if (count > 0)
        grid_.text(col + skip, row, s.substr(static_cast<std::size_t>(skip)), role, count);
}

void Canvas::fill(const CellRect& r, unsigned char ch, CellRole role) {
    CellRect cut = Cut(r);
    grid_.fill(cut.col, cut.row, cut.width, cut.height, ch, role);
}

CellRect Canvas::Cut(const CellRect& r) const {
    CellRect cut;
    cut.col = std::max(r.col, clip_.col);
    cut.row = std::max(r.row, clip_.row);
    int right = std::min(r.col + r.width, clip_.col + clip_.width);
    int bottom = std::min(r.row + r.height, clip_.row + clip_.height);
    cut.width = std::max(right - cut.col, 0);
    cut.height = std::max(bottom - cut.row, 0);
    return cut;
}

void Label(Canvas& canvas, int col, int row, const std::string& text, CellRole role,
           CellRole hot_role) {
    int hot;
    std::string plain = StripMnemonic(text, &hot);
    canvas.text(col, row, plain, role);
    if (hot >= 0)
        canvas.put(col + hot, row, static_cast<unsigned char>(plain[hot]), hot_role);
}

} // namespace win16
