// where: asks Win32 where a part of diredit's windows is on the screen, for
// the Wine check's mouse sessions, and prints its centre as "X Y" in screen
// pixels.  A Win32 console program of the check, not a program of the suite.
//
//   where [-c CLASS] [-m ITEM,ITEM...] WHAT
//   row N          row N of the main window's list as it shows now
//   scroll PART    the main window's scroll bar: up, down (the arrows),
//                  above, below (the track above or below the thumb)
//   menu N         item N of the main window's menu bar
//   client PX PY   PX and PY per cent across and down the client area
//   button TEXT    the control of that text in the dialog up now
// The main window is diredit's, or the first of the class CLASS; the menu
// bar's items are diredit's, or those given by -m.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kMainTitle[] = "Editor DIRMES.SYS v1.0 (920812)";

bool Print(POINT pt) {
    std::printf("%ld %ld\n", static_cast<long>(pt.x), static_cast<long>(pt.y));
    return true;
}

bool Row(HWND main, int row) {
    HWND list = GetWindow(main, GW_CHILD);
    if (!list)
        return false;
    int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    POINT pt{10, (row - top) * height + height / 2};
    ClientToScreen(list, &pt);
    return Print(pt);
}

// The bar stands right of the client area; its arrows are SM_CYVSCROLL high
// and its thumb SM_CYVTHUMB, placed along the rest by the position.
bool Scroll(HWND main, const char* part) {
    RECT client;
    GetClientRect(main, &client);
    POINT top_left{client.right, client.top}, bottom{client.right, client.bottom};
    ClientToScreen(main, &top_left);
    ClientToScreen(main, &bottom);
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    int thumb = GetSystemMetrics(SM_CYVTHUMB);
    int x = top_left.x + GetSystemMetrics(SM_CXVSCROLL) / 2;
    int track_top = top_left.y + arrow;
    int track_bottom = bottom.y - arrow;
    int min = 0, max = 0;
    GetScrollRange(main, SB_VERT, &min, &max);
    int pos = GetScrollPos(main, SB_VERT);
    int thumb_top = track_top;
    if (max > min)
        thumb_top += static_cast<int>(static_cast<long long>(pos - min) *
                                      (track_bottom - track_top - thumb) / (max - min));
    int y;
    if (std::strcmp(part, "up") == 0)
        y = top_left.y + arrow / 2;
    else if (std::strcmp(part, "down") == 0)
        y = bottom.y - arrow / 2;
    else if (std::strcmp(part, "above") == 0)
        y = (track_top + thumb_top) / 2;
    else if (std::strcmp(part, "below") == 0)
        y = (thumb_top + thumb + track_bottom) / 2;
    else
        return false;
    return Print(POINT{x, y});
}

// Menus belong to their process and cannot be asked from another one: the
// bar is laid out as the system lays it out, from the menu font.  It lies
// just above the client area, SM_CYMENU high; each item is its text (without
// the '&') in the menu font with a margin of the font's average character
// width on either side.
std::vector<std::string> g_menu_items = {"Ver!", "Borra!", "Salir!", "Acerca de.."};

bool MenuItem(HWND main, int item) {
    if (item < 0 || item >= static_cast<int>(g_menu_items.size()))
        return false;
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontIndirectA(&metrics.lfMenuFont);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    RECT client;
    GetClientRect(main, &client);
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    int x = origin.x;
    int centre = 0;
    for (int i = 0; i <= item; ++i) {
        SIZE size;
        GetTextExtentPoint32A(dc, g_menu_items[i].c_str(), static_cast<int>(g_menu_items[i].size()),
                              &size);
        int width = size.cx + 2 * tm.tmAveCharWidth;
        centre = x + width / 2;
        x += width;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return Print(POINT{centre, origin.y - GetSystemMetrics(SM_CYMENU) / 2});
}

bool Client(HWND main, int across, int down) {
    RECT client;
    GetClientRect(main, &client);
    POINT pt{client.right * across / 100, client.bottom * down / 100};
    ClientToScreen(main, &pt);
    return Print(pt);
}

struct ControlSearch {
    const char* text;
    HWND found;
};

BOOL CALLBACK MatchText(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<ControlSearch*>(lParam);
    char text[256];
    GetWindowTextA(hwnd, text, sizeof text);
    if (std::strcmp(text, search->text) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

bool Button(const char* text) {
    HWND dialog = FindWindowA("#32770", nullptr);
    if (!dialog)
        return false;
    ControlSearch search{text, nullptr};
    EnumChildWindows(dialog, MatchText, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return false;
    RECT rect;
    GetWindowRect(search.found, &rect);
    return Print(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

} // namespace

int main(int argc, char** argv) {
    const char* cls = nullptr;
    int at = 1;
    for (; at + 1 < argc && argv[at][0] == '-'; at += 2) {
        if (std::strcmp(argv[at], "-c") == 0) {
            cls = argv[at + 1];
        } else if (std::strcmp(argv[at], "-m") == 0) {
            g_menu_items.clear();
            std::string items = argv[at + 1];
            for (std::size_t from = 0, comma; from <= items.size(); from = comma + 1) {
                comma = items.find(',', from);
                if (comma == std::string::npos)
                    comma = items.size();
                g_menu_items.push_back(items.substr(from, comma - from));
            }
        }
    }
    int left = argc - at;
    if (left < 2) {
        std::fprintf(stderr, "usage: where [-c CLASS] [-m ITEMS] row N | scroll PART | menu N | "
                             "client PX PY | button TEXT\n");
        return 2;
    }
    const char* what = argv[at];
    const char* arg = argv[at + 1];
    HWND main = cls ? FindWindowA(cls, nullptr) : FindWindowA(nullptr, kMainTitle);
    bool ok = false;
    if (std::strcmp(what, "button") == 0)
        ok = Button(arg);
    else if (!main)
        ok = false;
    else if (std::strcmp(what, "row") == 0)
        ok = Row(main, std::atoi(arg));
    else if (std::strcmp(what, "scroll") == 0)
        ok = Scroll(main, arg);
    else if (std::strcmp(what, "menu") == 0)
        ok = MenuItem(main, std::atoi(arg));
    else if (std::strcmp(what, "client") == 0 && left == 3)
        ok = Client(main, std::atoi(arg), std::atoi(argv[at + 2]));
    if (!ok) {
        std::fprintf(stderr, "where: %s %s: not found\n", what, arg);
        return 1;
    }
    return 0;
}
