// The scroll handling in-process, where the scroll position and the list's
// selection can be read back: a table of record counts, start pages and
// scroll codes.
#include <gtest/gtest.h>

#include <cstdint>

#include "datos.h"
#include "user/reset_user.h"
#include "window/pagina.h"

namespace {

// Drives DesplazaPagina on a window with a list box and reads back the page in Datos, the scroll
// bar position and the list's selection. The fixture makes the window pair anew for each test, and
// Start sets a known state before each step. The row selected there is a marker: filling the list
// drops the selection, so a lost marker shows a refill and a kept one shows that nothing was done.
struct ScrollCase {
    short count;
    short start;
    WPARAM code;
    short page; // the page after the step
};

class PageScroll : public ::testing::Test {
  protected:
    void SetUp() override {
        // Datos is global to the process, so it is cleared along with the window state; otherwise
        // one test's page and count would reach the next.
        win16::ResetUser();
        Datos = DATOS{};
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "PageScrollTest";
        RegisterClass(&wc);
        hWnd_ = CreateWindow("PageScrollTest", "", WS_OVERLAPPED | WS_VSCROLL, 0, 0, 80, 25, 0, 0,
                             0, NULL);
        Datos.hList =
            CreateWindow("listbox", NULL, WS_CHILD | WS_VISIBLE, 0, 0, 79, 22, hWnd_, 1, 0, NULL);
        ASSERT_NE(Datos.hList, 0);
    }
    // Page `start` shown, its row 3 selected, the scroll bar at its first slot.
    void Start(short count, short start) {
        Datos.nfichas = count;
        Datos.page = start;
        SetScrollRange(hWnd_, SB_VERT, 0, count, FALSE);
        SetScrollPos(hWnd_, SB_VERT, 22 * start, TRUE);
        // The fill has to come before the selection, which it would drop. Page 5 passes 110 and
        // 132.
        LlenaPagina(22 * start, 22 * start + 22);
        SendMessage(Datos.hList, LB_SETCURSEL, 3, 0L);
    }
    int Selection() { return (std::int32_t)SendMessage(Datos.hList, LB_GETCURSEL, 0, 0L); }
    HWND hWnd_ = 0;
};

TEST_F(PageScroll, StepsMoveByPagesAndClampToCountOver22) {
    // The last page is count / 22 in whole division: 43 gives 1, 44 already gives 2, and 300 gives
    // 13, where page 5 plus a page step stops.
    const ScrollCase cases[] = {
        {0, 0, SB_LINEUP, 0},      {0, 0, SB_LINEDOWN, 0},     {0, 0, SB_PAGEUP, 0},
        {0, 0, SB_PAGEDOWN, 0},    {43, 0, SB_PAGEDOWN, 1},    {43, 1, SB_LINEDOWN, 1},
        {44, 0, SB_PAGEDOWN, 2},   {44, 1, SB_LINEDOWN, 2},    {44, 2, SB_LINEDOWN, 2},
        {300, 5, SB_PAGEDOWN, 13}, {300, 3, SB_PAGEUP, 0},     {300, 4, SB_LINEUP, 3},
        {300, 0, SB_LINEUP, 0},    {300, 13, SB_LINEDOWN, 13}, {5000, 220, SB_PAGEDOWN, 227},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "count " << c.count << " page " << c.start << " code " << c.code);
        Start(c.count, c.start);
        DesplazaPagina(hWnd_, c.code);
        EXPECT_EQ(Datos.page, c.page);
        EXPECT_EQ(GetScrollPos(hWnd_, SB_VERT), 22 * c.page);
        // This holds for a count of 0 and a part-filled last page too, so rows without a record
        // still take a place.
        EXPECT_EQ((std::int32_t)SendMessage(Datos.hList, LB_GETCOUNT, 0, 0L), 22);
        EXPECT_EQ(Selection(), LB_ERR); // the list was filled again
    }
}

TEST_F(PageScroll, OtherCodesChangeNothing) {
    for (WPARAM code : {SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM, SB_ENDSCROLL}) {
        SCOPED_TRACE(code);
        Start(300, 5);
        DesplazaPagina(hWnd_, code);
        EXPECT_EQ(Datos.page, 5);
        EXPECT_EQ(GetScrollPos(hWnd_, SB_VERT), 110);
        EXPECT_EQ(Selection(), 3);
    }
}

} // namespace
