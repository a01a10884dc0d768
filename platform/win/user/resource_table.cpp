// The registry of compiled resource scripts.  Generated code registers its
// tables during static initialisation, in any order relative to other files,
// so the registry lives in a function-local static built on first use.
#include "user/resource_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win16 {

namespace {

std::vector<const ResourceTable*>& Tables() {
    static std::vector<const ResourceTable*> tables;
    return tables;
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A name given as MAKEINTRESOURCE(n) is the resource numbered n, which the
// compiler names "#n".
std::string NameOf(const char* name) {
    const auto value = reinterpret_cast<std::uintptr_t>(name);
    if (value <= 0xFFFF) {
        std::string numbered(1, '#');
        numbered += std::to_string(value);
        return numbered;
    }
    return name;
}

template <typename Resource>
const Resource* FindByName(const char* name, const Resource* ResourceTable::*list,
                           std::size_t ResourceTable::*count) {
    if (name == nullptr)
        return nullptr;
    const std::string wanted = NameOf(name);
    for (const ResourceTable* table : Tables())
        for (std::size_t i = 0; i < table->*count; ++i)
            if (SameName((table->*list)[i].name, wanted.c_str()))
                return &(table->*list)[i];
    return nullptr;
}

} // namespace

bool SameName(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return false;
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (Upper(*a) != Upper(*b))
            return false;
    return *a == *b;
}

bool RegisterResourceTable(const ResourceTable* table) {
    if (table == nullptr)
        return false;
    Tables().push_back(table);
    return true;
}

const MenuResource* FindMenuResource(const char* name) {
    return FindByName(name, &ResourceTable::menus, &ResourceTable::menu_count);
}

const DialogResource* FindDialogResource(const char* name) {
    return FindByName(name, &ResourceTable::dialogs, &ResourceTable::dialog_count);
}

const IconResource* FindIconResource(const char* name) {
    return FindByName(name, &ResourceTable::icons, &ResourceTable::icon_count);
}

const IconResource* FirstIconResource() {
    for (const ResourceTable* table : Tables())
        if (table->icon_count > 0)
            return &table->icons[0];
    return nullptr;
}

const StringResource* FindStringResource(std::uint16_t id) {
    for (const ResourceTable* table : Tables())
        for (std::size_t i = 0; i < table->string_count; ++i)
            if (table->strings[i].id == id)
                return &table->strings[i];
    return nullptr;
}

} // namespace win16
