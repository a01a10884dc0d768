#ifndef ZEBSTRIP_OUTCOME_H
#define ZEBSTRIP_OUTCOME_H

#include "dos/failure.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zeb {

// Which file a numbered step works on, so that a failure can be told with
// the file's name.
enum class FileRole {
    None,        // no file: the command line (10250)
    ListFile,    // the list file and the routing lines taken from it
    WorkFile,    // \zeb\zebstrip.$$$
    MessageFile, // the message being rewritten
    OpenFiles,   // every file still open, closed and written out at 11250
};

FileRole file_role_at(unsigned statement);

// A failure the failure handler received.
struct FailureRecord {
    int number = 0;
    unsigned statement = 0;
    bool shown = false; // the failure line was written on the console
    FileRole role = FileRole::None;
    std::string file; // the DOS name of that file, as the program holds it
    dos::Refusal refusal = dos::Refusal::Unknown; // of a 75: what the host met
};

// A failure or a break that ended the scan of the list file before its end,
// with how much of the list file had been looked at.
struct ScanCutShort {
    bool happened = false;
    int failure = 0; // its number; 0 for a break
    unsigned statement = 0;
    std::size_t looked_at = 0; // bytes of the list file taken into lines
    bool length_known = false;
    std::size_t length = 0; // the list file's length when it was opened
};

// What a run leaves for the host to tell the user once the console is gone.
struct RunOutcome {
    bool processing = false; // past the options: a list file was named
    std::string list_file;
    bool list_file_deleted = false;
    int messages_rewritten = 0;
    // Messages rewritten whose lines end in LF only: read as one line each.
    std::vector<std::string> lf_only_messages;
    std::string message_file; // the message being worked on, from its located path
    std::vector<FailureRecord> failures;
    bool broken_off = false; // a break ended the run through the clean-up
    ScanCutShort scan_cut_short;
    // A message whose new text could not be put back, and where it was kept.
    std::string kept_text_of;
    std::string kept_text_in;
    // Where text found in the work file at the start (left by a run that
    // died) was kept, when that happened.
    std::string earlier_work_file_kept_in;
    // The message that text is the new text of, when the work file says so:
    // that message may be cut or missing.
    std::string earlier_work_file_of;
    // Called once that text is kept, so that the host can say so before the
    // run goes on: a run killed or broken off later has said it all the same.
    std::function<void(RunOutcome&)> on_earlier_work_file_kept;
    // Said already; the report at the end leaves it out.
    bool earlier_work_file_told = false;

    bool failed_at(unsigned statement) const;
};

} // namespace zeb

#endif
