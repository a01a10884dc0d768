// The class table: the built-in classes USER registers itself, then those a
// program registers with RegisterClass.  Its entries are reached only through
// these functions.
#ifndef WIN16_CLASS_TABLE_H
#define WIN16_CLASS_TABLE_H

#include "user/window.h"

namespace win16 {

// The class of that name, case-blind, or null.  An entry stays where it is
// while classes are added, so a window may keep a pointer to its class.
const WindowClassEntry* FindClass(const char* name);

// Back to the built-in classes only, for a fresh start.
void ResetClassTable();

} // namespace win16

#endif
