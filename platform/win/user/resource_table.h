// The compiled form of a program's resource script.  The resource compiler
// (tools/rc) writes one ResourceTable per script as constant data and
// registers it at start-up; the stand-in looks resources up in it by name,
// without regard to case.
#ifndef WIN16_RESOURCE_TABLE_H
#define WIN16_RESOURCE_TABLE_H

#include <cstddef>
#include <cstdint>

namespace win16 {

struct MenuItemResource {
    std::uint16_t id;
    const char* text; // with its '&' mnemonic marks
};

struct MenuResource {
    const char* name;
    const MenuItemResource* items; // plain items on the menu bar, in script order
    std::size_t count;
};

struct ControlResource {
    const char* class_name; // "BUTTON", "STATIC", ...
    const char* text;
    std::uint16_t id;
    std::int16_t x, y, cx, cy; // dialog units
    std::uint32_t style;       // full style, WS_CHILD and WS_VISIBLE included
};

struct DialogResource {
    const char* name;
    std::uint32_t style;
    std::int16_t x, y, cx, cy; // dialog units
    const char* caption;
    const ControlResource* controls; // in template order, which is the tab order
    std::size_t count;
};

struct StringResource {
    std::uint16_t id;
    const char* text;
};

struct IconResource {
    const char* name;
    const unsigned char* data; // the .ico file's bytes
    std::size_t size;
};

struct ResourceTable {
    const MenuResource* menus;
    std::size_t menu_count;
    const DialogResource* dialogs;
    std::size_t dialog_count;
    const StringResource* strings;
    std::size_t string_count;
    const IconResource* icons;
    std::size_t icon_count;
};

// Names of resources and window classes match without regard to the case of
// their letters; a null name matches nothing.
bool SameName(const char* a, const char* b);

// Called by the generated code during static initialisation.
bool RegisterResourceTable(const ResourceTable* table);

// Lookups over every registered table; nullptr when absent.
const MenuResource* FindMenuResource(const char* name);
const DialogResource* FindDialogResource(const char* name);
const StringResource* FindStringResource(std::uint16_t id);
const IconResource* FindIconResource(const char* name);
// The first icon of the first table that has one (the program's own icon).
const IconResource* FirstIconResource();

} // namespace win16

#endif
