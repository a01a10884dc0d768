#ifndef ZEBSTRIP_STATE_H
#define ZEBSTRIP_STATE_H

#include "dos/statement.h"

#include <string>

namespace zeb {

// The step being run: every numbered step sets it, and a failure reports it.
// It is the runtime's own, so that the file services know it too.
struct StatementMarker {
    unsigned& current = dos::current_statement;
    void operator()(unsigned statement) { current = statement; }
};

// Program state; every text starts empty and every number at 0.
struct ZebState {
    std::string title;
    std::string command_tail;
    std::string callsign;
    std::string list_file;
    std::string work_file;
    int a = 0; // position A
    int b = 0; // position B
    std::string key;
    std::string current_line;
    int first_line_mark = 0;
    int failure_number = 0;
    unsigned failed_statement = 0;

    // A message file that was deleted and not yet written back in full.
    bool message_at_risk = false;
    std::string message_path;
    // Where the text of such a message was kept when it could not be put back.
    std::string kept_text_name;
    // The work file is looked at once before its first use. It holds text
    // that no step of this run may empty or delete when an earlier run's
    // text in it could not be kept, or when a rescue left a message's text there.
    bool work_file_looked_at = false;
    bool work_file_holds_text = false;
    // From the opening of the list file until its last line is done.
    bool scanning = false;
};

} // namespace zeb

#endif
