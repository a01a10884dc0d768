#ifndef ZEBSTRIP_KEEP_TEXT_H
#define ZEBSTRIP_KEEP_TEXT_H

#include "stripper/program.h"

namespace zeb {

// After a failure between the deletion of a message file and the end of its
// copy-back, the work file holds the only full text. This puts it back at
// the message path; when that fails it gives the work file a name that no
// run deletes or empties (M_nnnnnn.SAV beside the message, else in \zeb);
// as a last resort it leaves the work file in place and undeleted.
// Never fails.
void keep_message_text(Program& p);

// Before the first use of the work file in a run: a work file that holds
// text, left by a run that died or by a rescue, is given a name that no run
// deletes or empties (ZEBSTRIP.SAV, else .S01 ... .S09, in \zeb), and this is
// said on the screen and in the run's outcome. When the work file cannot be read, or no name can
// be given, this fails with that failure and the work file is left as it is
// for the rest of the run.
void keep_earlier_work_file(Program& p);

// Tells on the screen where a kept text is, when one was kept.
void show_kept_text(Program& p);

} // namespace zeb

#endif
