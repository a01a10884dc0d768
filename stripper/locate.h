#ifndef ZEBSTRIP_LOCATE_H
#define ZEBSTRIP_LOCATE_H

#include "stripper/state.h"

#include <string>

namespace zeb {

// The message file path for the message number in a routing line:
// \zeb\mail\mail<last character>\M_<number with leading zeros to six>.MES
std::string locate_message_file(const std::string& routing_line, StatementMarker& at);

} // namespace zeb

#endif
