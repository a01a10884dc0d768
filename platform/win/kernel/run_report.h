// What a run did to the user's files, for the one line the stand-in says on
// standard error when the program has ended: the files it wrote, or that it
// wrote nothing, and the first error box with the file it concerns.
#ifndef WIN16_KERNEL_RUN_REPORT_H
#define WIN16_KERNEL_RUN_REPORT_H

#include <string>

namespace win16::kernel {

// OpenFile is about to use this name: an error box that follows concerns it.
void NoteFileUse(const char* dos_name);

// OpenFile gave a handle to write through under this name; `emptied` when it
// created the file or cut it to length 0 (OF_CREATE), which counts as
// writing it even before the first byte.
void NoteFileOpened(const char* dos_name, int handle, bool emptied);

// An _lwrite through the handle stored `count` bytes.  The report counts
// only these: a file that another program changes meanwhile is not said to
// be written by this one.
void NoteBytesStored(int handle, long count);

// An error box (MB_ICONHAND) was shown with this text.
void NoteErrorBox(const char* text);

// "DIRMES.OK written, 58006 bytes" (the bytes the program's own writes stored
// since the file was last emptied), "nothing written", and before it the first
// error box's text with the file last used: "Fichero no encontrado
// (DIRMES.SYS in /path); nothing written".  Empty for a run that used no
// file and showed no error box.
std::string RunReport();

// Forgets every note (tests).
void ResetRunReport();

} // namespace win16::kernel

#endif
