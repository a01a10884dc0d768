// Words put into a fixed room with nothing but copies, as a signal
// handler may: what does not fit is left off, and the room always ends in
// a NUL.
#ifndef HOST_WORD_ROOM_H
#define HOST_WORD_ROOM_H

#include <cstddef>

namespace host {

template <std::size_t N>
void copy_into(char (&room)[N], std::size_t& at, const char* text) noexcept {
    for (; *text != '\0' && at + 1 < N; ++text)
        room[at++] = *text;
    room[at] = '\0';
}

template <std::size_t N> void number_into(char (&room)[N], std::size_t& at, unsigned n) noexcept {
    char digits[12];
    std::size_t k = 0;
    do {
        digits[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (k > 0 && at + 1 < N)
        room[at++] = digits[--k];
    room[at] = '\0';
}

} // namespace host

#endif
