// The classes USER registers itself, each defined in the file of its control.
#ifndef WIN16_BUILTIN_CLASSES_H
#define WIN16_BUILTIN_CLASSES_H

#include "user/window.h"

namespace win16 {

WindowClassEntry ListBoxClass();
WindowClassEntry ButtonClass();
WindowClassEntry StaticClass();
WindowClassEntry DialogClass(); // "#32770", as the platform names it

// Registered in this order at the start of every run.
inline constexpr WindowClassEntry (*kBuiltInClasses[])() = {ListBoxClass, ButtonClass, StaticClass,
                                                            DialogClass};

} // namespace win16

#endif
