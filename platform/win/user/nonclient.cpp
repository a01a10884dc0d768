#include "user/nonclient.h"

#include <algorithm>
#include <optional>

#include "screen/backend.h"
#include "user/canvas.h"
#include "user/desktop_icon.h"
#include "user/focus.h"
#include "user/screen_grid.h"
#include "user/scroll_bar.h"

namespace win16 {

namespace {

constexpr int kBoxWidth = 3; // "[-]", "[v]", "[^]"
// A desktop icon: a picture of 8 x 4 cells with the caption text under it.
constexpr int kIconWidth = 8;
constexpr int kIconHeight = 4;

bool IsChild(const Window& w) {
    return (w.style & WS_CHILD) != 0;
}

bool HasCaption(const Window& w) {
    return (w.style & WS_CAPTION) == WS_CAPTION;
}

// The caption bar and the columns of its boxes (-1 for a box it has not):
// the system-menu box at the left, the maximize box at the right and the
// minimize box left of it.
struct CaptionLayout {
    int row = 0;
    int left = 0;  // first cell of the bar
    int right = 0; // one past its last cell
    int sysmenu = -1;
    int minimize = -1;
    int maximize = -1;
    int title_left = 0; // room for the title between the boxes
    int title_right = 0;
};

CaptionLayout LayoutCaption(const Window& w) {
    CaptionLayout c;
    bool framed = IsFramed(w);
    c.row = w.rect.row;
    c.left = w.rect.col + (framed ? 1 : 0);
    c.right = w.rect.col + w.rect.width - (framed ? 1 : 0);
    c.title_left = c.left;
    c.title_right = c.right;
    if (w.style & WS_SYSMENU) {
        c.sysmenu = c.title_left;
        c.title_left += kBoxWidth;
    }
    if (w.style & WS_MAXIMIZEBOX) {
        c.title_right -= kBoxWidth;
        c.maximize = c.title_right;
    }
    if (w.style & WS_MINIMIZEBOX) {
        c.title_right -= kBoxWidth;
        c.minimize = c.title_right;
    }
    return c;
}

bool InBox(int box, int col) {
    return box >= 0 && col >= box && col < box + kBoxWidth;
}

void PaintCaption(Canvas& canvas, const Window& w, bool active) {
    CaptionLayout c = LayoutCaption(w);
    CellRole role = active ? CellRole::Caption : CellRole::CaptionInactive;
    canvas.Fill(CellRect{c.left, c.row, c.right - c.left, 1}, ' ', role);
    if (c.sysmenu >= 0)
        canvas.Text(c.sysmenu, c.row, "[-]", CellRole::CaptionButton);
    if (c.maximize >= 0)
        canvas.Text(c.maximize, c.row, "[^]", CellRole::CaptionButton);
    if (c.minimize >= 0)
        canvas.Text(c.minimize, c.row, "[v]", CellRole::CaptionButton);
    int room = c.title_right - c.title_left;
    if (room <= 0)
        return;
    std::string title = w.text.substr(0, static_cast<std::size_t>(room));
    // Centred over the whole caption bar when it fits between the boxes there.
    int col = w.rect.col + (w.rect.width - static_cast<int>(title.size())) / 2;
    col = std::clamp(col, c.title_left, c.title_right - static_cast<int>(title.size()));
    canvas.Text(col, c.row, title, role);
}

bool IsModal(const Window& w) {
    return (w.style & DS_MODALFRAME) || IsModalWindow(w.handle);
}

// The picture of a minimized window: its class's icon, two pixels a cell,
// where the display shows pixels; else a plate with the first letters of its
// caption.  The caption goes whole under it.
void PaintIcon(Canvas& canvas, const Window& w, bool active) {
    int picture = w.rect.col + (w.rect.width - kIconWidth) / 2;
    CellRect plate{picture, w.rect.row, kIconWidth, kIconHeight};
    Backend* backend = CurrentBackend();
    std::optional<IconPicture> icon;
    if (backend && backend->ShowsPixels() && w.cls)
        icon = PictureOfIcon(w.cls->icon);
    if (icon) {
        static_assert(kPictureSide == kIconWidth && kPictureSide == 2 * kIconHeight);
        auto shown = [](unsigned char pixel) {
            return pixel == kTransparent ? static_cast<unsigned char>(kIconCyan) : pixel;
        };
        for (int row = 0; row < kIconHeight; ++row)
            for (int col = 0; col < kIconWidth; ++col) {
                unsigned char upper = shown(icon->pixels[2 * row][col]);
                unsigned char lower = shown(icon->pixels[2 * row + 1][col]);
                canvas.Put(picture + col, w.rect.row + row,
                           static_cast<unsigned char>(upper << 4 | lower), CellRole::Desktop,
                           CellShape::IconPixels);
            }
    } else {
        canvas.Fill(plate, ' ', CellRole::Window);
        PaintFrame(canvas, plate, false);
        canvas.Text(picture + 1, w.rect.row + 1, w.text.substr(0, kIconWidth - 2),
                    CellRole::Window);
    }
    int label_row = w.rect.row + kIconHeight;
    std::string label = w.text.substr(0, static_cast<std::size_t>(w.rect.width));
    int col = w.rect.col + (w.rect.width - static_cast<int>(label.size())) / 2;
    canvas.Text(col, label_row, label, active ? CellRole::Caption : CellRole::Desktop);
}

} // namespace

// One line for a window, a double line for a modal dialog or message box, so
// that it stands out from what is behind it; the bytes are the ASCII form.
void PaintFrame(Canvas& canvas, const CellRect& r, bool modal) {
    using S = CellShape;
    S horizontal = modal ? S::ModalHorizontal : S::FrameHorizontal;
    S vertical = modal ? S::ModalVertical : S::FrameVertical;
    int right = r.col + r.width - 1;
    int bottom = r.row + r.height - 1;
    for (int col = r.col; col <= right; ++col) {
        canvas.Put(col, r.row, '-', CellRole::Frame, horizontal);
        canvas.Put(col, bottom, '-', CellRole::Frame, horizontal);
    }
    for (int row = r.row; row <= bottom; ++row) {
        canvas.Put(r.col, row, '|', CellRole::Frame, vertical);
        canvas.Put(right, row, '|', CellRole::Frame, vertical);
    }
    canvas.Put(r.col, r.row, '+', CellRole::Frame, modal ? S::ModalTopLeft : S::FrameTopLeft);
    canvas.Put(right, r.row, '+', CellRole::Frame, modal ? S::ModalTopRight : S::FrameTopRight);
    canvas.Put(r.col, bottom, '+', CellRole::Frame,
               modal ? S::ModalBottomLeft : S::FrameBottomLeft);
    canvas.Put(right, bottom, '+', CellRole::Frame,
               modal ? S::ModalBottomRight : S::FrameBottomRight);
}

bool IsIconic(const Window& w) {
    return !IsChild(w) && (w.style & WS_MINIMIZE);
}

CellRect IconCells(const Window& w) {
    int width = std::clamp(static_cast<int>(w.text.size()), kIconWidth,
                           std::max(ScreenWidth() - 2, kIconWidth));
    int height = kIconHeight + 1;
    return CellRect{1, std::max(ScreenHeight() - height - 1, 0), width, height};
}

CellRect SystemMenuBox(const Window& w) {
    if (IsIconic(w))
        return w.rect;
    CaptionLayout c = LayoutCaption(w);
    return c.sysmenu < 0 ? CellRect{} : CellRect{c.sysmenu, c.row, kBoxWidth, 1};
}

bool IsFramed(const Window& w) {
    return !IsChild(w) && (w.style & WS_POPUP);
}

void LayoutNonClient(Window& w) {
    if (IsIconic(w)) {
        w.has_vscroll = false;
        w.vscroll_rect = CellRect{};
        w.client = CellRect{w.rect.col, w.rect.row, 0, 0};
        w.menu_bar_row = w.client.row - 1;
        return;
    }
    CellRect area = w.rect;
    if (IsFramed(w)) {
        area.col += 1;
        area.width -= 2;
        area.row += 1; // the top frame row carries the caption
        area.height -= 2;
    } else if (!IsChild(w) && HasCaption(w)) {
        area.row += 1;
        area.height -= 1;
    }
    if (w.menu && !IsChild(w)) {
        area.row += 1;
        area.height -= 1;
    }
    w.has_vscroll = (w.style & WS_VSCROLL) != 0 && w.vscroll.min != w.vscroll.max;
    if (w.has_vscroll) {
        w.vscroll_rect = CellRect{area.col + area.width - 1, area.row, 1, area.height};
        area.width -= 1;
    }
    area.width = std::max(area.width, 0);
    area.height = std::max(area.height, 0);
    w.client = area;
    w.menu_bar_row = w.client.row - 1; // a window with a menu has it right above its client area
}

void PaintNonClient(Canvas& canvas, const Window& w, bool active) {
    if (IsIconic(w)) {
        PaintIcon(canvas, w, active);
        return;
    }
    if (IsFramed(w))
        PaintFrame(canvas, w.rect, IsModal(w));
    if (HasCaption(w))
        PaintCaption(canvas, w, active);
    if (w.has_vscroll)
        PaintScrollBar(canvas, w);
}

int NonClientHitTest(const Window& w, int col, int row) {
    if (IsIconic(w))
        return w.rect.Contains(col, row) ? HTSYSMENU : HTNOWHERE;
    if (w.has_vscroll && w.vscroll_rect.Contains(col, row))
        return HTVSCROLL;
    if (w.client.Contains(col, row))
        return HTCLIENT;
    if (HasCaption(w) && row == w.rect.row) {
        CaptionLayout c = LayoutCaption(w);
        if (InBox(c.sysmenu, col))
            return HTSYSMENU;
        if (InBox(c.minimize, col))
            return HTMINBUTTON;
        if (InBox(c.maximize, col))
            return HTMAXBUTTON;
        return HTCAPTION;
    }
    if (w.menu && row == w.menu_bar_row)
        return HTMENU;
    return HTNOWHERE;
}

} // namespace win16
