#ifndef ZEBSTRIP_ROUTING_LINE_H
#define ZEBSTRIP_ROUTING_LINE_H

#include <string_view>

namespace zeb {

// A routing line begins with exactly "R:".
inline bool is_routing_line(std::string_view line) {
    return line.size() >= 2 && line[0] == 'R' && line[1] == ':';
}

} // namespace zeb

#endif
