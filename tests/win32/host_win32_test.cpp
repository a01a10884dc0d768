// The Win32 host pieces on their own: printable text, the error table, OEM
// names and the lookup without regard to case in a folder holding several
// spellings of one name (as a Linux folder does under Wine, or a
// case-sensitive NTFS folder; the folder given on the command line, or one
// made in the temporary folder). Prints each failed check and ends with 1
// when there was one.
#include "host/host_error.h"
#include "host/win32/case_blind_lookup.h"
#include "host/win32/oem_names.h"
#include "host/win32/printable.h"

#include <cstdio>
#include <optional>
#include <string>
#include <windows.h>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

std::string printable(std::string_view text, std::size_t room = 256) {
    std::string out(room, '\0');
    out.resize(host::printable(text, out.data(), room));
    return out;
}

std::string fold_ascii(std::string_view name) {
    std::string up(name);
    for (char& c : up)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return up;
}

void printable_text() {
    struct Case {
        std::string_view in;
        std::string_view out;
        const char* what;
    } cases[] = {
        {"\\zeb\\M_1.MES", "\\zeb\\M_1.MES", "plain text stays"},
        {"#:1\x1b]2;owned\x07", "#:1\\x1b]2;owned\\x07", "ESC and BEL shown"},
        {"a\nb\rc", "a\\x0ab\\x0dc", "line ends shown: one line"},
        {"\x7f", "\\x7f", "DEL shown"},
        {"\x81\x9b\xe1", "\x81\x9b\xe1", "code page glyphs from 0x80 stay"},
        {std::string_view("a\0b", 3), "a\\x00b", "NUL shown"},
    };
    for (const Case& c : cases)
        check(printable(c.in) == c.out, c.what);
    check(printable("ab\x1b", 5) == "ab", "an escape that does not fit is left off whole");
}

void error_table() {
    struct Case {
        DWORD code;
        host::HostError kind;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, host::HostError::NotFound},
        {ERROR_PATH_NOT_FOUND, host::HostError::NotDirectory},
        {ERROR_ACCESS_DENIED, host::HostError::AccessDenied},
        {ERROR_SHARING_VIOLATION, host::HostError::Busy},
        {ERROR_WRITE_PROTECT, host::HostError::ReadOnlyVolume},
        {ERROR_DISK_FULL, host::HostError::DiskFull},
        {ERROR_TOO_MANY_OPEN_FILES, host::HostError::TooManyOpen},
        {ERROR_FILE_TOO_LARGE, host::HostError::TooLarge},
        {ERROR_NOT_READY, host::HostError::IoError},
        {ERROR_CRC, host::HostError::IoError},
        {ERROR_WRITE_FAULT, host::HostError::IoError},
        {ERROR_INVALID_FUNCTION, host::HostError::Other},
        {ERROR_SUCCESS, host::HostError::None},
    };
    for (const Case& c : cases)
        check(host::host_error_of(static_cast<int>(c.code)) == c.kind,
              "Win32 error code to its kind");
}

void oem_names() {
    // Code page 437, Wine's OEM code page in an English setup.
    if (GetOEMCP() != 437) {
        std::printf("oem names: OEM code page %u, not 437; skipped\n", GetOEMCP());
        return;
    }
    check(host::wide_from_oem("M_\x81.MES") == L"M_\u00fc.MES", "OEM byte to UTF-16");
    check(host::oem_from_wide(L"M_\u00fc.MES") == std::string("M_\x81.MES"), "UTF-16 to OEM byte");
    check(!host::oem_from_wide(L"M_\u0416.MES"), "a character the code page lacks is no DOS name");
    check(!host::oem_from_wide(L"caf\u0113"), "no best-fit letter stands in for a missing one");
}

void make_file(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    check(h != INVALID_HANDLE_VALUE, "test file made");
    CloseHandle(h);
}

// dir holds zebstrip.$$$, ZEBSTRIP.$$$, Zebstrip.$$$ and list.txt: made here
// where the volume keeps several spellings, else by the caller (under Wine,
// from the Linux side).
void case_blind_lookup(const std::wstring& dir, bool make) {
    if (make) {
        make_file(dir + L"\\zebstrip.$$$");
        HANDLE other = CreateFileW((dir + L"\\ZEBSTRIP.$$$").c_str(), GENERIC_WRITE, 0, nullptr,
                                   CREATE_NEW, 0, nullptr);
        if (other == INVALID_HANDLE_VALUE) {
            std::printf("case-blind lookup: the volume keeps one spelling of a name; skipped\n");
            return;
        }
        CloseHandle(other);
        make_file(dir + L"\\Zebstrip.$$$");
        make_file(dir + L"\\list.txt");
    }

    host::CaseBlindNames names(fold_ascii);
    auto found = [&](std::string_view spelled) {
        return names.find(dir, spelled).value_or(L"(none)");
    };
    check(found("zebstrip.$$$") == L"zebstrip.$$$", "the exact spelling wins");
    check(found("ZEBSTRIP.$$$") == L"ZEBSTRIP.$$$", "the exact spelling wins, upper case");
    check(found("zEBSTRIP.$$$") == L"ZEBSTRIP.$$$", "else the first in byte order");
    check(found("LIST.TXT") == L"list.txt", "the one spelling there");
    check(found("MISSING.TXT") == L"(none)", "a name not there is not found");

    DeleteFileW((dir + L"\\ZEBSTRIP.$$$").c_str());
    names.removed(L"ZEBSTRIP.$$$");
    check(found("zEBSTRIP.$$$") == L"Zebstrip.$$$", "a spelling removed gives way to the next");
    make_file(dir + L"\\NEW.TXT");
    names.added(L"NEW.TXT");
    check(found("new.TXT") == L"NEW.TXT", "a file made by the run is found");
}

// A long folder name is also found by the short 8.3 name the volume gave it,
// as a DOS program knows it; where the volume keeps none, skipped.
void short_names(const std::wstring& dir) {
    const std::wstring long_name = L"a long folder name";
    const std::wstring path = dir + L"\\" + long_name;
    check(CreateDirectoryW(path.c_str(), nullptr) != 0, "long-named folder made");
    wchar_t short_path[MAX_PATH] = {};
    DWORD n = GetShortPathNameW(path.c_str(), short_path, MAX_PATH);
    // The last part: the folders above may have short names of their own.
    std::wstring short_name(short_path, n);
    short_name = short_name.substr(short_name.find_last_of(L'\\') + 1);
    if (n == 0 || short_name == long_name) {
        std::printf("short names: the volume keeps none; skipped\n");
    } else {
        std::optional<std::string> spelled = host::oem_from_wide(short_name);
        check(spelled.has_value(), "a short name is a DOS name");
        host::CaseBlindNames names(fold_ascii);
        auto found = [&](const std::string& name) {
            return names.find(dir, name).value_or(L"(none)");
        };
        check(found(spelled.value_or("")) == long_name, "the short name finds the folder");
        check(found(fold_ascii(spelled.value_or(""))) == long_name,
              "the short name in upper case finds the folder");
    }
    RemoveDirectoryW(path.c_str());
}

std::wstring temporary_folder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    std::wstring dir =
        std::wstring(base) + L"host_win32_test." + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

void remove_folder(const std::wstring& dir) {
    WIN32_FIND_DATAW data{};
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name != L"." && name != L"..")
                DeleteFileW((dir + L"\\" + name).c_str());
        } while (FindNextFileW(h, &data));
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    printable_text();
    error_table();
    oem_names();
    if (argc > 1) {
        case_blind_lookup(argv[1], false);
    } else {
        std::wstring dir = temporary_folder();
        case_blind_lookup(dir, true);
        remove_folder(dir);
    }
    std::wstring dir = temporary_folder();
    short_names(dir);
    remove_folder(dir);
    std::printf("host_win32_test: %s\n", failures == 0 ? "passed" : "FAILED");
    return failures == 0 ? 0 : 1;
}
