// The conformance log: names of messages and codes, the names given to
// windows, and one line per message or call, flushed at once so that a run
// cut short still leaves what it did.
#include "conform_log.h"

#include <cstdio>
#include <cstring>

#include "message_packing.h"

namespace {

// Turns messages, call results and notes into lines of text in one log file. LogMessage finds the
// window's name, looks the message number up in a table, adds the parameters chosen for that
// message through the Append helpers and hands the line to Put; the other loggers format a line
// and do the same. The file, the list of window names and one pending name are shared state, which
// LogOpen resets. Lines logged before LogOpen or after LogClose are dropped.
struct Named {
    unsigned value;
    const char* name;
};

// Messages by number, also those only Win32 sends, so that the Wine log names
// them too (the expected differences list them by name).
const Named kMessages[] = {
    {0x0000, "WM_NULL"},
    {0x0001, "WM_CREATE"},
    {0x0002, "WM_DESTROY"},
    {0x0003, "WM_MOVE"},
    {0x0005, "WM_SIZE"},
    {0x0006, "WM_ACTIVATE"},
    {0x0007, "WM_SETFOCUS"},
    {0x0008, "WM_KILLFOCUS"},
    {0x000A, "WM_ENABLE"},
    {0x000B, "WM_SETREDRAW"},
    {0x000C, "WM_SETTEXT"},
    {0x000D, "WM_GETTEXT"},
    {0x000E, "WM_GETTEXTLENGTH"},
    {0x000F, "WM_PAINT"},
    {0x0010, "WM_CLOSE"},
    {0x0012, "WM_QUIT"},
    {0x0013, "WM_QUERYOPEN"},
    {0x0014, "WM_ERASEBKGND"},
    {0x0018, "WM_SHOWWINDOW"},
    {0x001C, "WM_ACTIVATEAPP"},
    {0x001F, "WM_CANCELMODE"},
    {0x0020, "WM_SETCURSOR"},
    {0x0021, "WM_MOUSEACTIVATE"},
    {0x0024, "WM_GETMINMAXINFO"},
    {0x0028, "WM_NEXTDLGCTL"},
    {0x0030, "WM_SETFONT"},
    {0x0031, "WM_GETFONT"},
    {0x0046, "WM_WINDOWPOSCHANGING"},
    {0x0047, "WM_WINDOWPOSCHANGED"},
    {0x007F, "WM_GETICON"},
    {0x0081, "WM_NCCREATE"},
    {0x0082, "WM_NCDESTROY"},
    {0x0083, "WM_NCCALCSIZE"},
    {0x0084, "WM_NCHITTEST"},
    {0x0085, "WM_NCPAINT"},
    {0x0086, "WM_NCACTIVATE"},
    {0x0087, "WM_GETDLGCODE"},
    {0x0088, "WM_SYNCPAINT"},
    {0x00A0, "WM_NCMOUSEMOVE"},
    {0x00A1, "WM_NCLBUTTONDOWN"},
    {0x00A2, "WM_NCLBUTTONUP"},
    {0x00A3, "WM_NCLBUTTONDBLCLK"},
    {0x0100, "WM_KEYDOWN"},
    {0x0101, "WM_KEYUP"},
    {0x0102, "WM_CHAR"},
    {0x0104, "WM_SYSKEYDOWN"},
    {0x0105, "WM_SYSKEYUP"},
    {0x0106, "WM_SYSCHAR"},
    {0x010D, "WM_IME_STARTCOMPOSITION"},
    {0x010E, "WM_IME_ENDCOMPOSITION"},
    {0x010F, "WM_IME_COMPOSITION"},
    {0x0110, "WM_INITDIALOG"},
    {0x0111, "WM_COMMAND"},
    {0x0112, "WM_SYSCOMMAND"},
    {0x0114, "WM_HSCROLL"},
    {0x0115, "WM_VSCROLL"},
    {0x0116, "WM_INITMENU"},
    {0x0117, "WM_INITMENUPOPUP"},
    {0x011F, "WM_MENUSELECT"},
    {0x0120, "WM_MENUCHAR"},
    {0x0121, "WM_ENTERIDLE"},
    {0x0125, "WM_UNINITMENUPOPUP"},
    {0x0127, "WM_CHANGEUISTATE"},
    {0x0128, "WM_UPDATEUISTATE"},
    {0x0129, "WM_QUERYUISTATE"},
    {0x0132, "WM_CTLCOLORMSGBOX"},
    {0x0133, "WM_CTLCOLOREDIT"},
    {0x0134, "WM_CTLCOLORLISTBOX"},
    {0x0135, "WM_CTLCOLORBTN"},
    {0x0136, "WM_CTLCOLORDLG"},
    {0x0137, "WM_CTLCOLORSCROLLBAR"},
    {0x0138, "WM_CTLCOLORSTATIC"},
    {0x0200, "WM_MOUSEMOVE"},
    {0x0201, "WM_LBUTTONDOWN"},
    {0x0202, "WM_LBUTTONUP"},
    {0x0203, "WM_LBUTTONDBLCLK"},
    {0x0210, "WM_PARENTNOTIFY"},
    {0x0211, "WM_ENTERMENULOOP"},
    {0x0212, "WM_EXITMENULOOP"},
    {0x0215, "WM_CAPTURECHANGED"},
    {0x0281, "WM_IME_SETCONTEXT"},
    {0x0282, "WM_IME_NOTIFY"},
    {0x0285, "WM_IME_SELECT"},
    {0x02A3, "WM_MOUSELEAVE"},
    {0x030F, "WM_QUERYNEWPALETTE"},
    {0x031F, "WM_DWMNCRENDERINGCHANGED"},
};

const Named kSizes[] = {{0, "SIZE_RESTORED"}, {1, "SIZE_MINIMIZED"}, {2, "SIZE_MAXIMIZED"}};

const Named kScrollCodes[] = {
    {0, "SB_LINEUP"},   {1, "SB_LINEDOWN"},      {2, "SB_PAGEUP"},
    {3, "SB_PAGEDOWN"}, {4, "SB_THUMBPOSITION"}, {5, "SB_THUMBTRACK"},
    {6, "SB_TOP"},      {7, "SB_BOTTOM"},        {8, "SB_ENDSCROLL"},
};

const Named kSystemCommands[] = {
    {0xF000, "SC_SIZE"},      {0xF010, "SC_MOVE"},    {0xF020, "SC_MINIMIZE"},
    {0xF030, "SC_MAXIMIZE"},  {0xF060, "SC_CLOSE"},   {0xF070, "SC_VSCROLL"},
    {0xF090, "SC_MOUSEMENU"}, {0xF100, "SC_KEYMENU"}, {0xF120, "SC_RESTORE"},
    {0xF130, "SC_TASKLIST"},
};

// The codes have gaps; a hit code not listed here, such as 4, is logged in hex as 0x0004.
const Named kHitCodes[] = {{0, "HTNOWHERE"},   {1, "HTCLIENT"},   {2, "HTCAPTION"},
                           {3, "HTSYSMENU"},   {5, "HTMENU"},     {7, "HTVSCROLL"},
                           {8, "HTMINBUTTON"}, {9, "HTMAXBUTTON"}};

const Named kKeys[] = {
    {0x08, "VK_BACK"},    {0x09, "VK_TAB"},    {0x0D, "VK_RETURN"},   {0x10, "VK_SHIFT"},
    {0x11, "VK_CONTROL"}, {0x12, "VK_MENU"},   {0x1B, "VK_ESCAPE"},   {0x20, "VK_SPACE"},
    {0x21, "VK_PRIOR"},   {0x22, "VK_NEXT"},   {0x23, "VK_END"},      {0x24, "VK_HOME"},
    {0x25, "VK_LEFT"},    {0x26, "VK_UP"},     {0x27, "VK_RIGHT"},    {0x28, "VK_DOWN"},
    {0x2D, "VK_INSERT"},  {0x2E, "VK_DELETE"}, {0x73, "VK_F4"},       {0x79, "VK_F10"},
    {0xA0, "VK_LSHIFT"},  {0xA1, "VK_RSHIFT"}, {0xA2, "VK_LCONTROL"}, {0xA3, "VK_RCONTROL"},
    {0xA4, "VK_LMENU"},   {0xA5, "VK_RMENU"},
};

// Scans the table from the front and returns the first match, or nullptr, which the callers take
// as the sign to print the number instead.
template <std::size_t N> const char* NameIn(const Named (&table)[N], unsigned value) {
    for (const Named& entry : table)
        if (entry.value == value)
            return entry.name;
    return nullptr;
}

// Messages of Windows that the stand-in does not send, and so does not
// declare, whose parameters the log still reads.
constexpr UINT kActivate = 0x0006;
constexpr UINT kKeyUp = 0x0101;
constexpr UINT kSysKeyUp = 0x0105;

FILE* g_log = nullptr;

struct WindowName {
    HWND hwnd;
    char name[24];
};
// Entries are only appended, up to g_named; a full table takes no more names until LogOpen empties
// it.
WindowName g_names[64];
int g_named = 0;
// The name waiting for the next unnamed window; an empty string means that none is waiting.
char g_next_name[24];

const char* WindowNameOf(HWND hWnd) {
    if (!hWnd)
        return "0";
    // Searches from the newest entry back, so that a window given a second name, or a new window
    // that got an old handle value, is logged by the latest name.
    for (int i = g_named - 1; i >= 0; --i)
        if (g_names[i].hwnd == hWnd)
            return g_names[i].name;
    // LogMessage compares with this same "?" to tell that a window has no name yet.
    return "?";
}

void Put(const char* line) {
    if (!g_log)
        return;
    std::fputs(line, g_log);
    std::fputc('\n', g_log);
    std::fflush(g_log);
}

// A table's name for the value, or the value in hex.
template <std::size_t N> void AppendCode(char* out, const Named (&table)[N], unsigned value) {
    const char* name = NameIn(table, value);
    // Appends at the terminating null, so out must already hold a string, with room left for the
    // addition; no length is passed in.
    char* end = out + std::strlen(out);
    if (name)
        std::sprintf(end, " %s", name);
    else
        std::sprintf(end, " 0x%04X", value);
}

void AppendKey(char* out, unsigned vk) {
    char* end = out + std::strlen(out);
    // The virtual key codes of digits and letters equal their ASCII capitals: 0x41 is logged as
    // 'A', while 0x0D goes to the table and becomes VK_RETURN.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        std::sprintf(end, " '%c'", static_cast<char>(vk));
    else
        AppendCode(out, kKeys, vk);
}

void AppendChar(char* out, unsigned ch) {
    char* end = out + std::strlen(out);
    // A space and control characters would be hard to read between quotes, so they go out in hex:
    // 'a' stays 'a', a space becomes 0x20 and Enter 0x0D.
    if (ch > ' ' && ch < 0x7F)
        std::sprintf(end, " '%c'", static_cast<char>(ch));
    else
        std::sprintf(end, " 0x%02X", ch);
}

void AppendWindow(char* out, const char* label, HWND hWnd) {
    char* end = out + std::strlen(out);
    std::sprintf(end, " %s=%s", label, WindowNameOf(hWnd));
}

} // namespace

void LogOpen(void) {
    // If the file cannot be opened, g_log stays null and Put drops every line without an error.
    g_log = std::fopen("CONFORM.LOG", "w");
    g_named = 0;
    g_next_name[0] = '\0';
}

void LogClose(void) {
    if (g_log)
        std::fclose(g_log);
    // Put and a second LogClose both test for null, so neither touches the closed file.
    g_log = nullptr;
}

void LogName(HWND hWnd, LPCSTR lpszName) {
    if (g_named == sizeof g_names / sizeof g_names[0])
        return;
    g_names[g_named].hwnd = hWnd;
    // The name is copied, cut to 23 characters and the null, so the caller's string need not
    // outlive the call.
    std::snprintf(g_names[g_named].name, sizeof g_names[g_named].name, "%s", lpszName);
    ++g_named;
}

void LogNameNext(LPCSTR lpszName) {
    // Holds one name only: a second call before a window has taken the first replaces it.
    std::snprintf(g_next_name, sizeof g_next_name, "%s", lpszName);
}

void LogMessage(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    // The first message of a window without a name claims the pending one, which is then cleared
    // so that no other window gets it. A null handle is named "0", not "?", and so never claims
    // it.
    if (std::strcmp(WindowNameOf(hWnd), "?") == 0 && g_next_name[0]) {
        LogName(hWnd, g_next_name);
        g_next_name[0] = '\0';
    }
    // Looked up after the claim above, so that even a window's first line carries its new name.
    const char* lpszWho = WindowNameOf(hWnd);
    char line[256];
    const char* name = NameIn(kMessages, wMsg);
    if (name)
        std::snprintf(line, sizeof line, "%s: %s", lpszWho, name);
    else
        std::snprintf(line, sizeof line, "%s: 0x%04X", lpszWho, static_cast<unsigned>(wMsg));
    // On Win32 wParam is wider than 16 bits and may carry more in its high half; the low word is
    // the part logged the same way on both systems.
    unsigned w = static_cast<unsigned>(wParam & 0xFFFF);
    switch (wMsg) {
    case WM_SIZE:
        AppendCode(line, kSizes, w);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        AppendWindow(line, "other", (HWND)wParam);
        break;
    case WM_INITDIALOG:
        AppendWindow(line, "focus", (HWND)wParam);
        break;
    case WM_COMMAND: {
        char* end = line + std::strlen(line);
        HWND control = CommandControl(wParam, lParam);
        // A command without a control is logged by its id alone; one from a control also gets its
        // notification code and the control's name.
        if (!control)
            std::sprintf(end, " id=%u", w);
        else
            std::sprintf(end, " id=%u code=%u", w, CommandNotification(wParam, lParam));
        if (control)
            AppendWindow(line, "from", control);
        break;
    }
    case WM_VSCROLL:
        AppendCode(line, kScrollCodes, w);
        // Only the two thumb codes carry a position; for the others that part of the message has
        // no meaning.
        if (w == SB_THUMBTRACK || w == SB_THUMBPOSITION)
            std::sprintf(line + std::strlen(line), " pos=%d", ScrollPosition(wParam, lParam));
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command internally, so they are masked off
        // before the lookup: 0xF012 becomes 0xF010 and is logged as SC_MOVE.
        AppendCode(line, kSystemCommands, w & 0xFFF0);
        // For SC_KEYMENU the low word of lParam is the character typed with Alt.
        if ((w & 0xFFF0) == SC_KEYMENU)
            AppendChar(line, static_cast<unsigned>(LOWORD(lParam)));
        break;
    case WM_KEYDOWN:
    case kKeyUp:
    case WM_SYSKEYDOWN:
    case kSysKeyUp:
        AppendKey(line, w);
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        AppendChar(line, w);
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        AppendCode(line, kHitCodes, w);
        break;
    case kActivate:
    case WM_SHOWWINDOW:
    case WM_SETREDRAW:
        // For these the low word is a small state or flag, so it is logged as a plain decimal
        // number.
        std::sprintf(line + std::strlen(line), " %u", w);
        break;
    default:
        break;
    }
    Put(line);
}

void LogCall(LPCSTR lpszCall, long lResult) {
    char line[256];
    // Gives, for example, "call IsZoomed = 1"; a line too long for the buffer is cut short.
    std::snprintf(line, sizeof line, "call %s = %ld", lpszCall, lResult);
    Put(line);
}

void LogWindow(LPCSTR lpszCall, HWND hWnd) {
    char line[256];
    // A null handle reads "0" and an unnamed window "?"; unlike LogMessage, this does not use up
    // the pending name.
    std::snprintf(line, sizeof line, "call %s = %s", lpszCall, WindowNameOf(hWnd));
    Put(line);
}

void LogNote(LPCSTR lpszText) {
    char line[256];
    // The leading dashes set a note apart from the message and call lines.
    std::snprintf(line, sizeof line, "-- %s", lpszText);
    Put(line);
}
