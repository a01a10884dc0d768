#include "host/win32/case_blind_lookup.h"

#include "host/name_lookup.h"
#include "host/win32/oem_names.h"

#include <algorithm>
#include <windows.h>

namespace host {

namespace {

// The entry a path without wildcards names, with its spelling on the disk
// (on a case-blind volume it may differ from the one asked for) and its
// short 8.3 name where the volume keeps one (the name may have been that).
struct Entry {
    std::wstring name;
    std::wstring short_name;
};

std::optional<Entry> entry_named(const std::wstring& path) {
    WIN32_FIND_DATAW data{};
    HANDLE h = FindFirstFileExW(path.c_str(), FindExInfoStandard, &data, FindExSearchNameMatch,
                                nullptr, 0);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FindClose(h);
    return Entry{data.cFileName, data.cAlternateFileName};
}

bool same_ignoring_case(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring joined(const std::wstring& dir, const std::wstring& name) {
    if (!dir.empty() && dir.back() == L'\\')
        return dir + name;
    return dir + L"\\" + name;
}

} // namespace

void CaseBlindNames::list(const std::wstring& dir) {
    listed_ = true;
    names_.clear();
    WIN32_FIND_DATAW data{};
    HANDLE h = FindFirstFileExW(joined(dir, L"*").c_str(), FindExInfoBasic, &data,
                                FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring_view wide = data.cFileName;
        if (wide != L"." && wide != L"..")
            added(std::wstring(wide));
    } while (FindNextFileW(h, &data));
    FindClose(h);
}

std::optional<std::wstring> CaseBlindNames::find(const std::wstring& dir,
                                                 std::string_view spelled) {
    std::wstring wide = wide_from_oem(spelled);
    // The exact spelling wins whenever it is there. Any other spelling the
    // volume hands back for it may be one of several: the listing decides.
    std::optional<Entry> direct = entry_named(joined(dir, wide));
    if (direct && direct->name == wide)
        return direct->name;
    if (!listed_)
        list(dir);
    auto hit = names_.find(fold_(spelled));
    if (hit != names_.end() && !hit->second.empty())
        return hit->second.front().wide;
    // The short name Windows gave an entry with a long one, as DOS programs
    // know it (PROGRA~1): it leads to that entry.
    if (direct && same_ignoring_case(direct->short_name, wide))
        return direct->name;
    return std::nullopt;
}

std::vector<std::wstring> CaseBlindNames::all_spellings(const std::wstring& dir,
                                                        std::string_view spelled) {
    list(dir);
    std::vector<std::wstring> all;
    if (auto hit = names_.find(fold_(spelled)); hit != names_.end())
        for (const Spelling& s : hit->second)
            all.push_back(s.wide);
    return all;
}

void CaseBlindNames::added(const std::wstring& host_name) {
    if (!listed_)
        return;
    std::optional<std::string> bytes = oem_from_wide(host_name);
    if (!bytes)
        return;
    std::vector<Spelling>& spellings = names_[fold_(*bytes)];
    // In the order of the host layer's one rule for several spellings.
    auto at = std::lower_bound(
        spellings.begin(), spellings.end(), *bytes,
        [](const Spelling& s, const std::string& b) { return spelling_comes_first(s.bytes, b); });
    if (at == spellings.end() || at->bytes != *bytes)
        spellings.insert(at, Spelling{*bytes, host_name});
}

void CaseBlindNames::removed(const std::wstring& host_name) {
    if (!listed_)
        return;
    std::optional<std::string> bytes = oem_from_wide(host_name);
    if (!bytes)
        return;
    auto known = names_.find(fold_(*bytes));
    if (known == names_.end())
        return;
    std::erase_if(known->second, [&](const Spelling& s) { return s.bytes == *bytes; });
}

} // namespace host
