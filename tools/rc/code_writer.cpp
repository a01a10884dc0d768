// The generated file includes user/resource_table.h and holds, in an unnamed
// namespace, one array per kind of resource and one ResourceTable, which a
// static initialiser registers.  Texts are code page 1252 bytes; every byte
// outside printable ASCII is written as a three-digit octal escape, which
// cannot run into a following digit the way a hexadecimal escape would.
#include "code_writer.h"

#include <cstdio>
#include <sstream>

namespace win16rc {

namespace {

std::string Hex32(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08Xu", value);
    return text;
}

std::string Array(const std::string& name, std::size_t count) {
    return count == 0 ? "nullptr, 0" : name + ", " + std::to_string(count);
}

} // namespace

std::string CppLiteral(const std::string& bytes) {
    std::string out = "\"";
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", b);
            out += escape;
        }
    }
    return out + "\"";
}

std::string WriteCpp(const Script& script, const std::string& script_name) {
    std::ostringstream o;
    o << "// Resources compiled by win16rc from " << script_name << "; do not edit.\n"
      << "#include \"user/resource_table.h\"\n\nnamespace {\n\n";

    for (std::size_t m = 0; m < script.menus.size(); ++m) {
        const Menu& menu = script.menus[m];
        if (menu.items.empty())
            continue;
        o << "const win16::MenuItemResource kMenu" << m << "Items[] = {\n";
        for (const MenuItem& item : menu.items)
            o << "    {" << item.id << ", " << CppLiteral(item.text) << "},\n";
        o << "};\n";
    }
    if (!script.menus.empty()) {
        o << "const win16::MenuResource kMenus[] = {\n";
        for (std::size_t m = 0; m < script.menus.size(); ++m) {
            const Menu& menu = script.menus[m];
            o << "    {" << CppLiteral(menu.name) << ", "
              << Array("kMenu" + std::to_string(m) + "Items", menu.items.size()) << "},\n";
        }
        o << "};\n";
    }

    for (std::size_t d = 0; d < script.dialogs.size(); ++d) {
        const Dialog& dialog = script.dialogs[d];
        if (dialog.controls.empty())
            continue;
        o << "const win16::ControlResource kDialog" << d << "Controls[] = {\n";
        for (const Control& c : dialog.controls)
            o << "    {" << CppLiteral(c.class_name) << ", " << CppLiteral(c.text) << ", " << c.id
              << ", " << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy << ", "
              << Hex32(c.style) << "},\n";
        o << "};\n";
    }
    if (!script.dialogs.empty()) {
        o << "const win16::DialogResource kDialogs[] = {\n";
        for (std::size_t d = 0; d < script.dialogs.size(); ++d) {
            const Dialog& g = script.dialogs[d];
            o << "    {" << CppLiteral(g.name) << ", " << Hex32(g.style) << ", " << g.x << ", "
              << g.y << ", " << g.cx << ", " << g.cy << ", " << CppLiteral(g.caption) << ", "
              << Array("kDialog" + std::to_string(d) + "Controls", g.controls.size()) << "},\n";
        }
        o << "};\n";
    }

    if (!script.strings.empty()) {
        o << "const win16::StringResource kStrings[] = {\n";
        for (const StringEntry& s : script.strings)
            o << "    {" << s.id << ", " << CppLiteral(s.text) << "},\n";
        o << "};\n";
    }

    for (std::size_t i = 0; i < script.icons.size(); ++i) {
        const Icon& icon = script.icons[i];
        o << "const unsigned char kIcon" << i << "Data[] = {";
        for (std::size_t k = 0; k < icon.data.size(); ++k) {
            if (k % 16 == 0)
                o << "\n   ";
            char byte[8];
            std::snprintf(byte, sizeof byte, " 0x%02X,", icon.data[k]);
            o << byte;
        }
        o << "\n};\n";
    }
    if (!script.icons.empty()) {
        o << "const win16::IconResource kIcons[] = {\n";
        for (std::size_t i = 0; i < script.icons.size(); ++i)
            o << "    {" << CppLiteral(script.icons[i].name) << ", kIcon" << i << "Data, "
              << script.icons[i].data.size() << "},\n";
        o << "};\n";
    }

    o << "\nconst win16::ResourceTable kTable = {\n"
      << "    " << Array("kMenus", script.menus.size()) << ",\n"
      << "    " << Array("kDialogs", script.dialogs.size()) << ",\n"
      << "    " << Array("kStrings", script.strings.size()) << ",\n"
      << "    " << Array("kIcons", script.icons.size()) << ",\n"
      << "};\n"
      << "[[maybe_unused]] const bool kRegistered = win16::RegisterResourceTable(&kTable);\n"
      << "\n} // namespace\n";
    return o.str();
}

} // namespace win16rc
