// A small program on the terminal back end alone: it draws a screen with every
// cell role and some code page 1252 text, and writes each input event it gets
// to the log file named by its argument, one a line, until it reads "q".
#include <cstdio>
#include <string>

#include "screen/backend.h"
#include "screen/cell_grid.h"
#include "screen/key_names.h"
#include "term/terminal_backend.h"

using win16::CellGrid;
using win16::CellRole;
using win16::InputEvent;

namespace {

// The words and their order are what the tests compare with the log line by line: column before
// row for the mouse, width before height for a resize, so a wheel step up at column 2, row 2 reads
// "wheelup 2 2".
std::string Describe(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    char line[80];
    switch (event.kind) {
    case Kind::Key:
        return win16::DescribeKey(event);
    case Kind::MouseDown:
        std::snprintf(line, sizeof line, "down %d %d", event.col, event.row);
        break;
    case Kind::MouseUp:
        std::snprintf(line, sizeof line, "up %d %d", event.col, event.row);
        break;
    case Kind::MouseMove:
        std::snprintf(line, sizeof line, "move %d %d", event.col, event.row);
        break;
    case Kind::WheelUp:
        std::snprintf(line, sizeof line, "wheelup %d %d", event.col, event.row);
        break;
    case Kind::WheelDown:
        std::snprintf(line, sizeof line, "wheeldown %d %d", event.col, event.row);
        break;
    case Kind::Resize:
        std::snprintf(line, sizeof line, "resize %d %d", event.width, event.height);
        break;
    case Kind::Screen:
        return "screen";
    case Kind::End:
        return "end";
    }
    return line;
}

// Later calls draw over earlier ones, so each fill comes before the text on its row. Clearing
// first keeps the tail of a longer event name from staying behind a shorter one.
void Draw(CellGrid& grid, const std::string& last) {
    grid.Clear(CellRole::Window);
    grid.Fill(0, 0, grid.Width(), 1, ' ', CellRole::Caption);
    grid.Text(2, 0, "Eco de teclas", CellRole::Caption);
    grid.Fill(0, 1, grid.Width(), 1, ' ', CellRole::MenuBar);
    grid.Put(1, 1, 'V', CellRole::MenuHot);
    grid.Text(2, 1, "er!", CellRole::MenuBar);
    // The escapes are the code page 1252 bytes for n with tilde, the inverted question and
    // exclamation marks and the euro sign. A hex escape takes in every hex digit after it, so the
    // next character must not be one.
    grid.Text(1, 3, "Tama\xF1o \xBF Que tal ? \xA1 Hola ! \x80", CellRole::Window);
    grid.Text(1, 4, "fila elegida", CellRole::Selection);
    grid.Text(1, 5, "[ Boton ]", CellRole::Button);
    grid.Text(12, 5, "[ Foco ]", CellRole::ButtonFocus);
    grid.Text(1, grid.Height() - 1, "ultimo: " + last, CellRole::Window);
    // The bottom-right cell marks that the whole grid arrived.
    grid.Put(grid.Width() - 1, grid.Height() - 1, '#', CellRole::ScrollThumb);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: term_echo LOGFILE\n");
        return 2;
    }
    std::FILE* log = std::fopen(argv[1], "w");
    if (log == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    std::unique_ptr<win16::Backend> backend = win16::MakeTerminalBackend();
    if (!backend)
        return 2;
    CellGrid grid(backend->Width(), backend->Height());
    std::string last = "nada";
    for (;;) {
        // The screen shows the event read in the round before, so a test can wait for an event's
        // text before it sends the next. The event that ends the loop reaches the log but is never
        // drawn.
        Draw(grid, last);
        backend->Present(grid);
        InputEvent event = backend->NextEvent();
        last = Describe(event);
        std::fprintf(log, "%s\n", last.c_str());
        // Flushed line by line because tests read the log while the program still runs.
        std::fflush(log);
        // Done before the next Draw, which places its last row and corner mark by the grid's size.
        if (event.kind == InputEvent::Kind::Resize)
            grid.Resize(event.width, event.height);
        if (event.kind == InputEvent::Kind::End ||
            (event.kind == InputEvent::Kind::Key && event.ch == 'q' && !event.alt))
            break;
    }
    backend->Shutdown();
    std::fclose(log);
    return 0;
}
