// The floor for diredit's start-up: the least a terminal program showing
// DIRMES.SYS must do.  It starts curses, reads the file in 194-byte calls as
// the editor does, shows one full screen with the count, and waits for a key.
#include <clocale>
#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);

    long records = 0;
    int fd = open("DIRMES.SYS", O_RDONLY);
    if (fd >= 0) {
        char record[194];
        while (read(fd, record, sizeof record) > 0)
            ++records;
        close(fd);
    }
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    for (int row = 0; row < rows; ++row)
        mvhline(row, 0, '.', cols);
    mvprintw(rows / 2, 10, "%ld mensajes en su DIRMES.SYS !", records);
    refresh();
    getch();
    endwin();
    return 0;
}
