// The classes USER registers itself, each defined in the file of its control.
#ifndef WIN16_BUILTIN_CLASSES_H
#define WIN16_BUILTIN_CLASSES_H

#include "user/window.h"

namespace win16 {

// The class entry of a built-in class: no instance, no menu, no icon.  A
// control paints every cell of its own and erases no background.
inline WindowClassEntry BuiltInClass(const char* name, WINDOWPROC proc,
                                     std::unique_ptr<WindowExtra> (*make_extra)(),
                                     bool erases_background = false) {
    WindowClassEntry cls;
    cls.name = name;
    cls.proc = proc;
    cls.erases_background = erases_background;
    cls.make_extra = make_extra;
    cls.built_in = true;
    return cls;
}

WindowClassEntry ListBoxClass();
WindowClassEntry ButtonClass();
WindowClassEntry StaticClass();
WindowClassEntry DialogClass(); // "#32770", as the platform names it

// Registered in this order at the start of every run.
inline constexpr WindowClassEntry (*kBuiltInClasses[])() = {ListBoxClass, ButtonClass, StaticClass,
                                                            DialogClass};

} // namespace win16

#endif
