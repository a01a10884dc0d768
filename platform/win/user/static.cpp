// The "static" class: text of dialog templates, left, centred or right, with
// or without a mnemonic mark, and the icons of message boxes (SS_ICON, the
// system icon named by the text).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "user/builtin_classes.h"
#include "user/canvas.h"
#include "user/mnemonic.h"
#include "user/paint.h"
#include "user/window_tree.h"

namespace win16 {

namespace {

// Rows below a static that no other control of its parent covers: a cell
// holds fewer letters than the proportional system font, so a static's text
// may run on into the free rows under it.
int StaticRows(const Window& w, const Window& parent) {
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
        while (end < n && text[end] != '\n' && end - start < width) {
            if (text[end] == ' ')
                last_break = end;
            ++end;
        }
        if (end < n && text[end] != '\n' && text[end] != ' ' && last_break > start) {
            lines.emplace_back(start, last_break - start);
            start = last_break + 1;
            continue;
        }
        lines.emplace_back(start, end - start);
        start = end;
        while (start < n && text[start] == ' ')
            ++start;
        if (start < n && text[start] == '\n')
            ++start;
    }
    return lines;
}

// The mark a system icon shows as, named "#32513" and so on as the icon
// resources of the system are.
void PaintIcon(Canvas& canvas, const Window& w) {
    int id = w.text.size() > 1 && w.text[0] == '#' ? std::atoi(w.text.c_str() + 1) : 0;
    auto is = [id](LPCSTR icon) {
        return id == static_cast<int>(reinterpret_cast<std::uintptr_t>(icon));
    };
    if (is(IDI_HAND))
        canvas.Text(w.rect.col, w.rect.row, "(X)", CellRole::StopIcon);
    else if (is(IDI_QUESTION))
        canvas.Text(w.rect.col, w.rect.row, "(?)", CellRole::InfoIcon);
    else if (is(IDI_EXCLAMATION))
        canvas.Text(w.rect.col, w.rect.row, "(!)", CellRole::InfoIcon);
    else
        canvas.Text(w.rect.col, w.rect.row, "(i)", CellRole::InfoIcon);
}

void PaintStatic(Canvas& parent_client, const Window& w, const Window& parent, CellRole role) {
    if ((w.style & 0x0F) == SS_ICON) {
        Canvas canvas = parent_client.Inside(w.rect);
        PaintIcon(canvas, w);
        return;
    }
    int hot = -1;
    std::string plain = (w.style & SS_NOPREFIX) ? w.text : StripMnemonic(w.text, &hot);
    int rows = StaticRows(w, parent);
    Canvas area = parent_client.Inside(CellRect{w.rect.col, w.rect.row, w.rect.width, rows});
    auto lines = Wrap(plain, std::max(w.rect.width, 1));
    DWORD align = w.style & 0x0F;
    for (int i = 0; i < static_cast<int>(lines.size()) && i < rows; ++i) {
        auto [start, len] = lines[i];
        int col = w.rect.col;
        if (align == SS_CENTER)
            col += (w.rect.width - len) / 2;
        else if (align == SS_RIGHT)
            col += w.rect.width - len;
        int row = w.rect.row + i;
        area.Text(col, row, plain.substr(start, len), role);
        if (hot >= start && hot < start + len)
            area.Put(col + hot - start, row, static_cast<unsigned char>(plain[hot]),
                     CellRole::MenuHot);
    }
}

LONG FAR PASCAL StaticProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    if (wMsg == WM_GETDLGCODE)
        return DLGC_STATIC;
    if (wMsg == WM_PAINT) {
        PaintControl(hWnd, PaintStatic);
        return 0;
    }
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

} // namespace

WindowClassEntry StaticClass() {
    return BuiltInClass("static", StaticProc, nullptr);
}

} // namespace win16
