#ifndef ZEBSTRIP_PROGRAM_H
#define ZEBSTRIP_PROGRAM_H

#include "basic/text_channels.h"
#include "dos/console.h"
#include "dos/file_services.h"
#include "dos/keyboard.h"
#include "stripper/outcome.h"
#include "stripper/state.h"

namespace zeb {

// The text channels of a run: the list file, the work file and the message.
constexpr int kListChannel = 1;
constexpr int kWorkChannel = 2;
constexpr int kMessageChannel = 3;

// Everything one run of zebstrip works with.
struct Program {
    Program(dos::Console& console, dos::Keyboard& keyboard, dos::FileServices& file_services,
            RunOutcome& outcome)
        : con(console), kbd(keyboard), files(file_services), ch(file_services), out(outcome) {}

    dos::Console& con;
    dos::Keyboard& kbd;
    dos::FileServices& files;
    basic::TextChannels ch;
    ZebState st;
    StatementMarker at;
    RunOutcome& out;
};

// A break signal came while a message was being written back; the run ends
// through the clean-up once the message is complete.
struct BreakRequest {};

} // namespace zeb

#endif
