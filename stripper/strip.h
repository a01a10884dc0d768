#ifndef ZEBSTRIP_STRIP_H
#define ZEBSTRIP_STRIP_H

#include "stripper/program.h"

#include <string>

namespace zeb {

// Rewrites one message file through the work file: the first line stays, the
// first run of routing lines after it shrinks to its last line, later routing
// lines are dropped, every other line stays.
void strip_routing_header(Program& p, const std::string& message_path);

} // namespace zeb

#endif
