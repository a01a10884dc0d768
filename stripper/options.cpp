/*
 * Cuts the raw command tail to the text the program works on, then takes the callsign and the
 * list-file name out of it by position.
 */
#include "stripper/options.h"

#include "basic/strings.h"
#include "dos/dos_name.h"
#include "dos/failure.h"

namespace zeb {

using basic::instr;
using basic::mid;

std::string program_command_tail(std::string_view raw_tail) {
    // The length 2 keeps the NUL in the search set; a plain literal would end before it.
    std::size_t end = raw_tail.find_first_of(std::string_view("\r\0", 2));
    if (end != std::string_view::npos)
        raw_tail = raw_tail.substr(0, end);
    std::size_t start = raw_tail.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    return dos::dos_upper(raw_tail.substr(start));
}

void take_options(ZebState& s, StatementMarker& at) {
    at(10220);
    s.a = 0;
    at(10230);
    s.a = instr(1, s.command_tail, "/C:");
    at(10240);
    s.b = instr(s.a + 3, s.command_tail, " ");
    at(10250);
    // With "/C:XYZ /F:A.LST", a is 1 and b is 7, so the callsign has 7 - 1 - 3 = 3 characters.
    // Without a blank b is 0 and the difference is negative.
    if (s.b - s.a - 3 < 0)
        throw dos::Failure(5);
    s.callsign = mid(s.command_tail, s.a + 3, s.b - s.a - 3);
    at(10260);
    s.a = instr(1, s.command_tail, "/F:");
    at(10270);
    s.list_file = mid(s.command_tail, s.a + 3);
}

} // namespace zeb
