// The floor for diredit's first screen: the least a program showing the
// count of DIRMES.SYS on a headless screen must do.  It reads the whole file
// in one call, counts its 194-byte records and prints one 80 x 25 screen in
// the headless display's format with the count box in it, once the first
// event line ("screen") has arrived on standard input.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

int main() {
    long records = 0;
    const int fd = open("DIRMES.SYS", O_RDONLY);
    if (fd >= 0) {
        struct stat info {};
        fstat(fd, &info);
        std::vector<char> bytes(static_cast<std::size_t>(info.st_size) + 1);
        const ssize_t n = read(fd, bytes.data(), bytes.size());
        if (n > 0)
            records = (n + 193) / 194;
        close(fd);
    }
    char event[64];
    if (std::fgets(event, sizeof event, stdin) == nullptr)
        return 3;

    std::vector<std::string> rows(25, std::string(80, ' '));
    char count[64];
    std::snprintf(count, sizeof count, "  %ld mensajes en su DIRMES.SYS !", records);
    rows[11].replace(18, std::strlen(count), count);
    std::string screen = "--- screen 80x25 ---\n";
    for (const std::string& row : rows)
        screen += row + "\n";
    screen += "--- end of screen ---\n";
    if (write(1, screen.data(), screen.size()) < 0)
        return 1;
    return 0;
}
