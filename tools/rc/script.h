// What a resource script holds once it has been read.
#ifndef WIN16RC_SCRIPT_H
#define WIN16RC_SCRIPT_H

#include <cstdint>
#include <string>
#include <vector>

namespace win16rc {

struct MenuItem {
    std::uint16_t id;
    std::string text;
};

struct Menu {
    std::string name; // as written, or "#n" for a numbered resource
    std::vector<MenuItem> items;
};

struct Control {
    std::string class_name;
    std::string text;
    std::uint16_t id;
    std::int16_t x, y, cx, cy;
    std::uint32_t style;
};

struct Dialog {
    std::string name;
    std::uint32_t style;
    std::int16_t x, y, cx, cy;
    std::string caption;
    std::vector<Control> controls;
};

struct StringEntry {
    std::uint16_t id;
    std::string text;
};

struct Icon {
    std::string name;
    std::string file; // the path it was read from
    std::vector<unsigned char> data;
};

struct Script {
    std::vector<Menu> menus;
    std::vector<Dialog> dialogs;
    std::vector<StringEntry> strings;
    std::vector<Icon> icons;
};

} // namespace win16rc

#endif
