// The menu bar of a top-level window, drawn and worked by the default window
// procedure on the row the non-client layout gives it (Window::menu_bar_row).
// The state of its keyboard mode is kept in menu_bar.cpp.
#ifndef WIN16_MENU_BAR_H
#define WIN16_MENU_BAR_H

#include "user/window.h"

namespace win16 {

class Canvas;

// Paints the bar's row, the item of the keyboard mode highlighted.
void PaintMenuBar(Canvas& canvas, const Window& w);
// The item the keyboard mode highlights on the window's bar, or -1.
int MenuBarSelection(HWND hwnd);
// The item under a column of the menu-bar row, or -1.
int MenuItemAt(const Window& w, int col);
// The cells of an item's label on the menu-bar row.
CellRect MenuItemCells(const Window& w, int index);
// Posts the item's WM_COMMAND to the window.
void ChooseMenuItem(HWND hwnd, const Window& w, int index);
// The keyboard mode F10 starts: arrows move, Enter chooses, Esc leaves.
void RunMenuBarFromKeyboard(HWND hwnd);
// Chooses the item whose mnemonic is the letter; false when there is none.
bool MenuBarMnemonic(HWND hwnd, char letter);
// No keyboard mode under way, for a fresh start.
void ResetMenuBar();

} // namespace win16

#endif
