#ifndef ZEBSTRIP_HOST_RUN_REPORT_H
#define ZEBSTRIP_HOST_RUN_REPORT_H

#include "stripper/outcome.h"

#include <string>
#include <vector>

namespace zeb::host {

// The lines zebstrip writes on standard error once its console is gone, in
// plain English, each starting "zebstrip: ": every failure the user must
// know of (with its number and statement as the console showed them, what
// the number means and the file concerned), a message text kept under
// another name, a work file kept from an earlier run, a message rewritten
// whose lines end in LF only (read as one line). A failure or a break
// that ended the scan of the list file is followed by one line on how far
// the run came and what became of the rest of the list file. With summary,
// a processing run that scanned its whole list file also ends with one line
// on what it did.
std::vector<std::string> report_lines(const RunOutcome& outcome, bool summary);

// A break that ends the program at once (outside the write-back of a
// message, where breaks wait) says so in the same manner, with the step it
// broke off in: "zebstrip: ended by a break in 10950 (SIGINT); no message
// was being rewritten".
void tell_breaks_on_standard_error();

// A work file of an earlier run that this run keeps is told when it is kept:
// on standard error at once where that is not the terminal the run's screen
// is on, else by a break that ends the run, else in the report at the end.
// So a run killed or broken off after keeping it has still said which
// message may be cut, and where its text is.
void tell_earlier_work_file_when_kept(RunOutcome& outcome, bool stderr_shares_the_screen);

} // namespace zeb::host

#endif
