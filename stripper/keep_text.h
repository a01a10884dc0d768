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

// Tells on the screen where a kept text is, when one was kept.
void show_kept_text(Program& p);

} // namespace zeb

#endif
