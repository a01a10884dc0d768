/*
 * Turns the message number after "#:" in a routing line into the path of that message's file. Each
 * numbered step is marked through at before its work, so a failure carries the step it arose in.
 */
#include "stripper/locate.h"

#include "basic/strings.h"
#include "dos/failure.h"

namespace zeb {

using basic::instr;
using basic::kLongestText;
using basic::mid;

namespace {
constexpr char kDc4 = '\x14';
} // namespace

std::string locate_message_file(const std::string& routing_line, StatementMarker& at) {
    int p = instr(1, routing_line, "#:");

    // Control characters of code 20 before the number are skipped.
    at(10570);
    // Moving p itself keeps p + 2 as the start of the number for the search below.
    while (mid(routing_line, p + 2, 1) == std::string(1, kDc4)) {
        p = p + 1;
        at(10570);
    }

    int start = p + 2;
    int blank = instr(start, routing_line, " ");
    std::string number;
    if (blank > 0) {
        at(10630);
        number = mid(routing_line, start, blank - start);
    } else {
        at(10650);
        number = mid(routing_line, start);
    }

    at(10670);
    std::string directory = "\\zeb\\mail\\mail";
    // The last character picks the directory: 12345 gives \zeb\mail\mail5\M_012345.MES. An empty
    // number adds nothing here.
    if (!number.empty())
        directory += number.back();
    directory += "\\";

    std::string zeros;
    switch (number.size()) {
    case 1:
        at(10690);
        zeros = "00000";
        break;
    case 2:
        at(10720);
        zeros = "0000";
        break;
    case 3:
        at(10750);
        zeros = "000";
        break;
    case 4:
        at(10780);
        zeros = "00";
        break;
    case 5:
        at(10810);
        zeros = "0";
        break;
    // Six or more characters, or none, get no zeros.
    default:
        break;
    }

    at(10860);
    std::string path = directory + "M_" + zeros + number + ".MES";
    if (path.size() > kLongestText)
        throw dos::Failure(14);
    return path;
}

} // namespace zeb
