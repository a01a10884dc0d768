// Paints every window into the cell grid, bottom window first: caption,
// menu bar, scroll bar and client area of top-level windows, frames of
// dialogs and boxes, then the controls inside them.
#include <algorithm>

#include "user/user_state.h"

namespace win16 {

namespace {

// Writes into the grid, cut to a rectangle.
class Canvas {
  public:
    // The grid is held by reference and must outlive the canvas; the clip is a copy.
    Canvas(CellGrid& grid, const CellRect& clip) : grid_(grid), clip_(clip) {}
    void put(int col, int row, unsigned char ch, CellRole role) {
        if (clip_.contains(col, row))
            grid_.put(col, row, ch, role);
    }
    // Cuts both ends of the string. With a clip of columns 10 to 14, eight letters at column 8
    // give skip 2, room 5 and count 5, so letters 2 to 6 land in columns 10 to 14. A string wholly
    // outside leaves count at zero or below, and nothing is drawn.
    void text(int col, int row, const std::string& s, CellRole role) {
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
    void fill(const CellRect& r, unsigned char ch, CellRole role) {
        CellRect cut = Cut(r);
        grid_.fill(cut.col, cut.row, cut.width, cut.height, ch, role);
    }
    // The new clip is the overlap with the present one, so nested canvases can shrink but not
    // grow: a child cannot paint outside its parent's area.
    Canvas inside(const CellRect& r) const { return Canvas(grid_, Cut(r)); }

  private:
    // Intersects a rectangle with the clip. Columns 2 to 11 against a clip of 5 to 8 give column
    // 5, width 4. Rectangles that do not meet would give a negative size, which becomes 0.
    CellRect Cut(const CellRect& r) const {
        CellRect cut;
        cut.col = std::max(r.col, clip_.col);
        cut.row = std::max(r.row, clip_.row);
        int right = std::min(r.col + r.width, clip_.col + clip_.width);
        int bottom = std::min(r.row + r.height, clip_.row + clip_.height);
        cut.width = std::max(right - cut.col, 0);
        cut.height = std::max(bottom - cut.row, 0);
        return cut;
    }
    CellGrid& grid_;
    CellRect clip_;
};

// A label with its mnemonic letter marked.
void Label(Canvas& canvas, int col, int row, const std::string& text, CellRole role,
           CellRole hot_role) {
    int hot;
    std::string plain = StripMnemonic(text, &hot);
    canvas.text(col, row, plain, role);
    // hot is an index into the stripped text, so it is the column offset too. The letter goes over
    // the text already drawn, hence the order; a negative hot marks nothing.
    if (hot >= 0)
        canvas.put(col + hot, row, static_cast<unsigned char>(plain[hot]), hot_role);
}

// Paints the bar from left up to but not including right, and narrows that span as each box takes
// three cells. With all three boxes, a span of 0 to 40 leaves 3 to 34 for the title. The maximize
// box is placed first and so sits outermost.
void Caption(Canvas& canvas, const Window& w, int left, int right, bool active) {
    CellRole role = active ? CellRole::Caption : CellRole::CaptionInactive;
    int row = w.rect.row;
    canvas.fill(CellRect{left, row, right - left, 1}, ' ', role);
    if (w.style & WS_SYSMENU) {
        canvas.text(left, row, "[-]", CellRole::CaptionButton);
        left += 3;
    }
    if (w.style & WS_MAXIMIZEBOX) {
        canvas.text(right - 3, row, "[^]", CellRole::CaptionButton);
        right -= 3;
    }
    if (w.style & WS_MINIMIZEBOX) {
        canvas.text(right - 3, row, "[v]", CellRole::CaptionButton);
        right -= 3;
    }
    int room = right - left;
    if (room <= 0)
        return;
    std::string title = w.text.substr(0, static_cast<std::size_t>(room));
    // Centred over the whole caption bar when it fits between the boxes there.
    int col = w.rect.col + (w.rect.width - static_cast<int>(title.size())) / 2;
    // The title was cut to the room, so the upper bound cannot fall below the lower one, as clamp
    // requires. In a window 20 wide at column 0 with 3 to 14 free, a title of 10 would centre at 5
    // and is moved to 4.
    col = std::clamp(col, left, right - static_cast<int>(title.size()));
    canvas.text(col, row, title, role);
}

// The bar is the row just above the client area. The caller has checked that the window has a
// menu.
void MenuBar(Canvas& canvas, const Window& w) {
    int row = w.client.row - 1;
    canvas.fill(CellRect{w.rect.col, row, w.rect.width, 1}, ' ', CellRole::MenuBar);
    for (int i = 0; i < static_cast<int>(w.menu->count); ++i) {
        int col = MenuItemColumn(w, i);
        if (i == w.menu_selected) {
            // The selected item is drawn in one role throughout, so its mnemonic letter is not
            // marked.
            canvas.text(col, row, MenuItemLabel(w, i), CellRole::MenuSelected);
        } else {
            Label(canvas, col, row, w.menu->items[i].text, CellRole::MenuBar, CellRole::MenuHot);
        }
    }
}

void ScrollBar(Canvas& canvas, const Window& w) {
    const CellRect& bar = w.vscroll_rect;
    if (bar.height <= 0)
        return;
    // A short bar gives up its parts in order: one row shows just the up arrow, two rows both
    // arrows, and the thumb needs at least three.
    canvas.fill(bar, '.', CellRole::ScrollBar);
    canvas.put(bar.col, bar.row, '^', CellRole::ScrollThumb);
    if (bar.height > 1)
        canvas.put(bar.col, bar.row + bar.height - 1, 'v', CellRole::ScrollThumb);
    if (bar.height > 2)
        canvas.put(bar.col, ThumbRow(w), '#', CellRole::ScrollThumb);
}

void Frame(Canvas& canvas, const CellRect& r) {
    int right = r.col + r.width - 1;
    int bottom = r.row + r.height - 1;
    for (int col = r.col; col <= right; ++col) {
        canvas.put(col, r.row, '-', CellRole::Frame);
        canvas.put(col, bottom, '-', CellRole::Frame);
    }
    for (int row = r.row; row <= bottom; ++row) {
        canvas.put(r.col, row, '|', CellRole::Frame);
        canvas.put(right, row, '|', CellRole::Frame);
    }
    // Both loops run through the corners and leave '|' there, so the corners are drawn last.
    canvas.put(r.col, r.row, '+', CellRole::Frame);
    canvas.put(right, r.row, '+', CellRole::Frame);
    canvas.put(r.col, bottom, '+', CellRole::Frame);
    canvas.put(right, bottom, '+', CellRole::Frame);
}

void ListBox(Canvas& canvas, const Window& w) {
    const ListBoxState& list = w.list;
    // With redraw off, the rows, selection and top row come together from the frozen copy. Mixing
    // frozen and live values could highlight or show the wrong row.
    const std::vector<std::string>& rows = list.redraw ? list.rows : list.frozen_rows;
    int selection = list.redraw ? list.selection : list.frozen_selection;
    int top = list.redraw ? list.top : list.frozen_top;
    canvas.fill(w.client, ' ', CellRole::Window);
    for (int r = 0; r < w.client.height; ++r) {
        // With top 5, the third visible row (r = 2) shows item 7. Past the last item the rows keep
        // the blanks of the fill above.
        int index = top + r;
        if (index >= static_cast<int>(rows.size()))
            break;
        CellRole role = index == selection ? CellRole::Selection : CellRole::Window;
        if (role == CellRole::Selection)
            canvas.fill(CellRect{w.client.col, w.client.row + r, w.client.width, 1}, ' ', role);
        canvas.text(w.client.col, w.client.row + r, rows[index], role);
    }
}

void Button(Canvas& canvas, const Window& w) {
    bool focused = User().focus == w.handle;
    CellRole role = focused ? CellRole::ButtonFocus : CellRole::Button;
    // A button is painted one row high, in the middle of its rectangle: the second row of three,
    // the upper row of two.
    int row = w.rect.row + (w.rect.height - 1) / 2;
    int len = static_cast<int>(StripMnemonic(w.text, nullptr).size());
    canvas.fill(CellRect{w.rect.col, row, w.rect.width, 1}, ' ', role);
    // Brackets need two cells beyond the label, so "OK" gets them from width 4 up. In a narrower
    // button the label has the cells to itself.
    if (w.rect.width >= len + 2) {
        bool is_default = (w.style & 0x0F) == BS_DEFPUSHBUTTON;
        canvas.put(w.rect.col, row, is_default ? '<' : '[', role);
        canvas.put(w.rect.col + w.rect.width - 1, row, is_default ? '>' : ']', role);
    }
    // A label wider than the button starts at its left edge instead of before it, and the inner
    // canvas cuts off the right end.
    int col = w.rect.col + std::max((w.rect.width - len) / 2, 0);
    Canvas inner = canvas.inside(CellRect{w.rect.col, row, w.rect.width, 1});
    Label(inner, col, row, w.text, role, CellRole::MenuHot);
}

// Rows below a static that no other control of its parent covers: a cell
// holds fewer letters than the proportional system font, so a static's text
// may run on into the free rows under it.
int StaticRows(const Window& w, const Window& parent) {
    // bottom is the first row not yet claimed, and it moves down until a visible sibling sharing a
    // column covers it or the parent's client area ends. A one-row static at row 2 above a sibling
    // at row 5 gets 3 rows. The static's own height is the least returned.
    int bottom = w.rect.row + w.rect.height;
    int limit = parent.client.row + parent.client.height;
    while (bottom < limit) {
        for (HWND sibling : parent.children) {
            const Window* s = LookupWindow(sibling);
            if (!s || s == &w || !s->visible)
                continue;
            bool across =
                s->rect.col < w.rect.col + w.rect.width && w.rect.col < s->rect.col + s->rect.width;
            if (across && bottom >= s->rect.row && bottom < s->rect.row + s->rect.height)
                return bottom - w.rect.row;
        }
        ++bottom;
    }
    return bottom - w.rect.row;
}

// Splits text into lines of at most width cells, breaking at blanks (and
// inside words longer than a line); each line is a start and a length.
std::vector<std::pair<int, int>> Wrap(const std::string& text, int width) {
    std::vector<std::pair<int, int>> lines;
    int n = static_cast<int>(text.size());
    int start = 0;
    while (start < n) {
        int end = start;
        int last_break = -1;
        // width must be at least 1: with 0, end would stay at start and the outer loop could not
        // advance.
        while (end < n && text[end] != '\n' && end - start < width) {
            if (text[end] == ' ')
                last_break = end;
            ++end;
        }
        // The line stopped inside a word, so it goes back to the last blank. "one two three" at
        // width 8 stops at the 't' of "three" and gives (0,7), then (8,5). Without a blank after
        // start the word itself is split.
        if (end < n && text[end] != '\n' && text[end] != ' ' && last_break > start) {
            lines.emplace_back(start, last_break - start);
            start = last_break + 1;
            continue;
        }
        lines.emplace_back(start, end - start);
        start = end;
        // Blanks at the break are dropped, then at most one newline. A line that just fills the
        // width thus takes its newline along, while "a\n\nb" still yields an empty line between
        // the two.
        while (start < n && text[start] == ' ')
            ++start;
        if (start < n && text[start] == '\n')
            ++start;
    }
    return lines;
}

void Static(Canvas& canvas, const Window& w, const Window& parent, CellRole role) {
    int hot = -1;
    // With SS_NOPREFIX an ampersand is plain text, and hot stays -1 so that no letter is marked.
    std::string plain = (w.style & SS_NOPREFIX) ? w.text : StripMnemonic(w.text, &hot);
    int rows = StaticRows(w, parent);
    Canvas area = canvas.inside(CellRect{w.rect.col, w.rect.row, w.rect.width, rows});
    auto lines = Wrap(plain, std::max(w.rect.width, 1));
    DWORD align = w.style & 0x0F;
    // Lines beyond the free rows are dropped. hot counts from the start of the whole text, so the
    // letter is marked on the line whose range holds it: hot 12 in a line starting at 8 is offset
    // 4.
    for (int i = 0; i < static_cast<int>(lines.size()) && i < rows; ++i) {
        auto [start, len] = lines[i];
        int col = w.rect.col;
        if (align == SS_CENTER)
            col += (w.rect.width - len) / 2;
        else if (align == SS_RIGHT)
            col += w.rect.width - len;
        int row = w.rect.row + i;
        area.text(col, row, plain.substr(start, len), role);
        if (hot >= start && hot < start + len)
            area.put(col + hot - start, row, static_cast<unsigned char>(plain[hot]),
                     CellRole::MenuHot);
    }
}

void MessageBoxText(Canvas& canvas, const Window& w) {
    int icon_w = MessageBoxIconWidth(w.box_type);
    int col = w.client.col + 2;
    int row = w.client.row + 1;
    // The icon is a number in these four bits and not a set of flags: MB_ICONEXCLAMATION (0x30)
    // contains the bits of both MB_ICONHAND (0x10) and MB_ICONQUESTION (0x20), so whole values are
    // compared.
    WORD icon = w.box_type & 0x00F0;
    if (icon == MB_ICONHAND)
        canvas.text(col, row, "(X)", CellRole::StopIcon);
    else if (icon == MB_ICONQUESTION)
        canvas.text(col, row, "(?)", CellRole::InfoIcon);
    else if (icon == MB_ICONEXCLAMATION)
        canvas.text(col, row, "(!)", CellRole::InfoIcon);
    else if (icon)
        canvas.text(col, row, "(i)", CellRole::InfoIcon);
    for (std::size_t i = 0; i < w.box_lines.size(); ++i)
        canvas.text(col + icon_w, row + static_cast<int>(i), w.box_lines[i], CellRole::Dialog);
}

// Declared ahead because PaintChild and PaintChildren call each other down the window tree.
void PaintChildren(Canvas& canvas, const Window& w, CellRole text_role);

void PaintChild(Canvas& canvas, const Window& child, const Window& parent, CellRole text_role) {
    Canvas area = canvas.inside(child.rect);
    switch (child.kind) {
    case WindowKind::ListBox:
        ListBox(area, child);
        break;
    case WindowKind::Button:
        Button(area, child);
        break;
    case WindowKind::Static:
        // A static gets the parent's canvas and not its own area, because its text may run on
        // below its rectangle.
        Static(canvas, child, parent, text_role);
        break;
    default:
        area.fill(child.client, ' ', CellRole::Window);
        break;
    }
    PaintChildren(area, child, text_role);
}

void PaintChildren(Canvas& canvas, const Window& w, CellRole text_role) {
    Canvas client = canvas.inside(w.client);
    // Later children paint over earlier ones. Skipping a hidden or dying child skips its whole
    // subtree, since the descent goes through PaintChild.
    for (HWND handle : w.children) {
        const Window* child = LookupWindow(handle);
        if (child && child->visible && !child->destroying)
            PaintChild(client, *child, w, text_role);
    }
}

void PaintTopLevel(CellGrid& grid, const Window& w, bool active) {
    // The clip is the window's rectangle cut to the grid, so a window partly off screen needs no
    // further checks.
    Canvas canvas = Canvas(grid, CellRect{0, 0, grid.width(), grid.height()}).inside(w.rect);
    bool framed = IsFramed(w);
    CellRole background = framed ? CellRole::Dialog : CellRole::Window;
    canvas.fill(w.rect, ' ', background);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the tests compare the full mask; a
    // mere border would pass a nonzero test. In a framed window the caption replaces the top edge
    // between the corners and so must follow Frame.
    if (framed) {
        Frame(canvas, w.rect);
        if ((w.style & WS_CAPTION) == WS_CAPTION)
            Caption(canvas, w, w.rect.col + 1, w.rect.col + w.rect.width - 1, active);
    } else if ((w.style & WS_CAPTION) == WS_CAPTION) {
        Caption(canvas, w, w.rect.col, w.rect.col + w.rect.width, active);
    }
    if (w.menu)
        MenuBar(canvas, w);
    if (w.has_vscroll)
        ScrollBar(canvas, w);
    if (w.kind == WindowKind::MessageBox)
        MessageBoxText(canvas, w);
    PaintChildren(canvas, w, background);
}

} // namespace

// Repaints the whole grid from the window state. top_level runs from bottom to top, and windows
// cover each other simply by being painted later.
void PaintScreen(CellGrid& grid) {
    grid.clear(CellRole::Desktop);
    HWND active = ActiveWindow();
    for (HWND handle : User().top_level) {
        const Window* w = LookupWindow(handle);
        if (w && w->visible && !w->destroying)
            PaintTopLevel(grid, *w, handle == active);
    }
}

} // namespace win16
