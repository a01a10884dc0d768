#ifndef ZEBSTRIP_RUN_H
#define ZEBSTRIP_RUN_H

#include "dos/console.h"
#include "dos/file_services.h"
#include "dos/keyboard.h"
#include "stripper/outcome.h"

#include <string>

namespace zeb {

// One run of zebstrip with the given command tail; returns the exit status
// (always 0) and leaves in outcome what the host tells the user afterwards.
int run_zebstrip(const std::string& raw_command_tail, dos::Console& console,
                 dos::Keyboard& keyboard, dos::FileServices& files, RunOutcome& outcome);

} // namespace zeb

#endif
