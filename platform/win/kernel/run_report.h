// What a run did to the user's files, for the one line the stand-in says on
// standard error when the program has ended: the files it wrote, or that it
// wrote nothing, and the first error box with the file it concerns.
#ifndef WIN16_KERNEL_RUN_REPORT_H
#define WIN16_KERNEL_RUN_REPORT_H

#include <string>

namespace win16::kernel {

// OpenFile is about to use this name; for a name opened to write, the file is
// looked at now so that the end can tell whether it changed.
void NoteFileUse(const char* dos_name, bool for_writing);

// An error box (MB_ICONHAND) was shown with this text.
void NoteErrorBox(const char* text);

// "DIRMES.OK written, 58006 bytes", "nothing written", and before it the first
// error box's text with the file last used: "Fichero no encontrado
// (DIRMES.SYS in /path); nothing written".  Empty for a run that used no
// file and showed no error box.
std::string RunReport();

// Forgets every note (tests).
void ResetRunReport();

} // namespace win16::kernel

#endif
