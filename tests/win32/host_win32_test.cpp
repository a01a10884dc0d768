// The Win32 host pieces on their own: printable text, the error table, OEM
// names, held folders and safe opens, the ending events, and the lookup
// without regard to case in a folder holding several spellings of one name
// (as a Linux folder does under Wine, or a case-sensitive NTFS folder; the
// folder given on the command line, or one made in the temporary folder).
// Prints each failed check and ends with 1 when there was one.
#include "host/ending_signals.h"
#include "host/host_error.h"
#include "host/host_file.h"
#include "host/printable.h"
#include "host/start_up.h"
#include "host/win32/case_blind_lookup.h"
#include "host/win32/host_paths.h"
#include "host/win32/oem_names.h"
#include "host_errors.h"

#include <atomic>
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
    out.resize(host::write_printable(text, out.data(), room, host::TextLocale::CodePage));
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
    // The start-up chose what the console shows: its code page's glyphs,
    // or UTF-8 where it is set to that.
    const host::TextLocale chosen = host::terminal_locale();
    check(chosen == (GetConsoleOutputCP() == CP_UTF8 ? host::TextLocale::Utf8
                                                     : host::TextLocale::CodePage),
          "the start-up chose the console's way of showing bytes");
}

// Win32 codes through the host layer's table to its kinds, and through the
// DOS stand-in's numbers for them to what a DOS program is told.
void error_table() {
    struct Case {
        DWORD code;
        host::HostError kind;
        int dos;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, host::HostError::NotFound, 53},
        {ERROR_PATH_NOT_FOUND, host::HostError::NotDirectory, 76},
        {ERROR_ACCESS_DENIED, host::HostError::AccessDenied, 75},
        {ERROR_SHARING_VIOLATION, host::HostError::Busy, 70},
        {ERROR_LOCK_VIOLATION, host::HostError::Busy, 70},
        {ERROR_WRITE_PROTECT, host::HostError::ReadOnlyVolume, 70},
        {ERROR_DISK_FULL, host::HostError::DiskFull, 61},
        {ERROR_TOO_MANY_OPEN_FILES, host::HostError::TooManyOpen, 67},
        {ERROR_FILE_TOO_LARGE, host::HostError::TooLarge, 57},
        {ERROR_BAD_UNIT, host::HostError::NoDevice, 68},
        {ERROR_NOT_READY, host::HostError::NotReady, 71},
        {ERROR_NO_MEDIA_IN_DRIVE, host::HostError::NotReady, 71},
        {ERROR_CRC, host::HostError::BadMedium, 72},
        {ERROR_SEEK, host::HostError::BadMedium, 72},
        {ERROR_NOT_DOS_DISK, host::HostError::BadMedium, 72},
        {ERROR_SECTOR_NOT_FOUND, host::HostError::BadMedium, 72},
        {ERROR_READ_FAULT, host::HostError::BadMedium, 72},
        {ERROR_UNRECOGNIZED_MEDIA, host::HostError::BadMedium, 72},
        {ERROR_WRITE_FAULT, host::HostError::WriteFault, 25},
        {ERROR_GEN_FAILURE, host::HostError::Other, 57},
        {ERROR_INVALID_FUNCTION, host::HostError::Other, 57},
    };
    for (const Case& c : cases) {
        const host::HostError kind = host::host_error_of(static_cast<int>(c.code));
        if (kind != c.kind || dos::failure_for_host_error(kind) != c.dos)
            std::printf("error %lu: kind %d, DOS %d\n", static_cast<unsigned long>(c.code),
                        static_cast<int>(kind), dos::failure_for_host_error(kind));
        check(kind == c.kind, "Win32 error code to its kind");
        check(dos::failure_for_host_error(kind) == c.dos, "the kind to its DOS number");
    }
    check(host::host_error_of(ERROR_SUCCESS) == host::HostError::None, "no error");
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

std::string utf8(const std::wstring& wide) {
    return host::utf8_from_wide(wide);
}

std::string read_all(host::File& file) {
    std::string bytes;
    char buffer[64];
    for (long n; (n = file.read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

// Held folders and safe opens: identity by volume and file index, regular
// files only, creation that never takes an existing name, renames that
// never replace, hard links seen, the read-only attribute as the owner's
// write bit, and an open in a folder whose path now leads to another.
void held_files(const std::wstring& dir) {
    using host::Access;
    using host::HostError;
    host::Directory d = host::Directory::at_path(utf8(dir));
    check(d.is_open(), "a folder held");
    HostError error = HostError::None;
    host::FileFacts facts;
    host::File made = host::File::create_new(d, "NEW.TXT", Access::Write, 0600, error, &facts);
    check(made.is_open() && facts.regular && facts.size == 0 && facts.links == 1,
          "a new file, looked at by its handle");
    check(made.write("abcdef", 6) == 6, "written");
    const host::FileId id = facts.id;
    host::File twice = host::File::create_new(d, "NEW.TXT", Access::Write, 0600, error);
    check(!twice.is_open() && error == HostError::Exists, "a name taken is not created again");
    check(made.cut_at(3) && made.position() == 6, "cut to 3 bytes, the position kept");
    check(made.close() == HostError::None, "closed");

    host::FileFacts seen;
    check(d.facts_of("NEW.TXT", seen, error) && seen.id == id && seen.size == 3 && seen.regular,
          "the entry's facts: the same identity, the length cut");
    host::File read = host::File::open_existing(d, "NEW.TXT", Access::Read, error, false, &seen);
    check(read.is_open() && seen.id == id && read_all(read) == "abc", "opened and read to its end");
    read.close();

    check(!host::File::open_existing(d, "MISSING.TXT", Access::Read, error).is_open() &&
              error == HostError::NotFound,
          "a missing file is not found");
    CreateDirectoryW(host::path_in(dir, L"SUB").c_str(), nullptr);
    host::File folder = host::File::open_existing(d, "SUB", Access::Read, error, false, &seen);
    check(!folder.is_open() && error == HostError::AccessDenied && seen.directory,
          "a folder is refused as a file");
    check(!d.below("NEW.TXT").is_open(), "a file is no folder to go below");

    if (CreateHardLinkW(host::path_in(dir, L"LINK.TXT").c_str(),
                        host::path_in(dir, L"NEW.TXT").c_str(), nullptr)) {
        check(d.facts_of("LINK.TXT", seen, error) && seen.id == id && seen.links == 2,
              "a hard link: the same identity, two names");
        check(d.remove("LINK.TXT") == HostError::None && d.facts_of("NEW.TXT", seen, error) &&
                  seen.links == 1,
              "a name removed, the other kept");
    } else {
        std::printf("held files: the volume makes no hard links; skipped\n");
    }

    host::File other = host::File::create_new(d, "OTHER.TXT", Access::Write, 0600, error);
    check(other.is_open() && other.write("x", 1) == 1, "another file");
    other.close();
    check(d.rename_to("NEW.TXT", d, "OTHER.TXT") == HostError::Exists &&
              d.facts_of("OTHER.TXT", seen, error) && seen.size == 1,
          "a rename never replaces another file");
    // Another file put in the place of OTHER.TXT after it was looked at
    // (while it still exists, so that the volume cannot give the new one
    // its number): what goes or moves by the first look is only the file
    // then seen.
    host::FileFacts looked;
    check(d.facts_of("OTHER.TXT", looked, error), "the file looked at");
    host::File next = host::File::create_new(d, "NEXT.TXT", Access::Write, 0600, error);
    check(next.is_open() && next.write("yz", 2) == 2, "another file");
    next.close();
    check(MoveFileExW(host::path_in(dir, L"NEXT.TXT").c_str(),
                      host::path_in(dir, L"OTHER.TXT").c_str(), MOVEFILE_REPLACE_EXISTING),
          "the other file in its place");
    check(d.remove("OTHER.TXT", &looked.id) == HostError::Changed &&
              d.rename_to("OTHER.TXT", d, "THIRD.TXT", &looked.id) == HostError::Changed &&
              d.facts_of("OTHER.TXT", seen, error) && seen.size == 2,
          "the file in the place of the one looked at is neither removed nor renamed");
    check(d.remove("OTHER.TXT", &seen.id) == HostError::None, "removed as the file it is");

    host::Directory sub = d.below("SUB");
    check(sub.is_open(), "a folder below held");
    check(d.rename_to("NEW.TXT", sub, "MOVED.TXT") == HostError::None &&
              sub.facts_of("MOVED.TXT", seen, error) && seen.id == id,
          "renamed into another folder, the same file");

    host::File writer = host::File::open_existing(sub, "MOVED.TXT", Access::Write, error);
    check(writer.is_open() && writer.set_permissions(0444), "made read-only");
    writer.close();
    check(sub.facts_of("MOVED.TXT", seen, error) && (seen.permissions & 0200) == 0,
          "the read-only attribute is the owner's write bit");
    host::File refused =
        host::File::open_existing(sub, "MOVED.TXT", Access::Write, error, false, &seen);
    // Windows refuses the open; Wine run by root lets it be made (the Unix
    // permission it keeps the attribute in binds no root), and then the
    // open's facts say read-only, which the stand-in refuses by.
    check((refused.is_open() || error == HostError::AccessDenied) && seen.regular &&
              (seen.permissions & 0200) == 0,
          "a read-only file is known as one, whether or not the open refuses writing");
    refused.close();

    SetFileAttributesW(host::path_in(host::path_in(dir, L"SUB"), L"MOVED.TXT").c_str(),
                       FILE_ATTRIBUTE_NORMAL);

    // The folder's path taken by another folder with a file of the same
    // name: an open by that path must not reach it. Where the volume pins
    // the folder held, the move itself is refused.
    const std::wstring sub_path = host::path_in(dir, L"SUB");
    if (MoveFileW(sub_path.c_str(), host::path_in(dir, L"SUB.OLD").c_str())) {
        CreateDirectoryW(sub_path.c_str(), nullptr);
        HANDLE h = CreateFileW(host::path_in(sub_path, L"MOVED.TXT").c_str(), GENERIC_WRITE, 0,
                               nullptr, CREATE_NEW, 0, nullptr);
        CloseHandle(h);
        host::File other = host::File::open_existing(sub, "MOVED.TXT", Access::Read, error);
        check(!other.is_open() && error == HostError::NotDirectory,
              "an open where the folder's path leads elsewhere is refused");
        DeleteFileW(host::path_in(sub_path, L"MOVED.TXT").c_str());
        RemoveDirectoryW(sub_path.c_str());
        MoveFileW(host::path_in(dir, L"SUB.OLD").c_str(), sub_path.c_str());
    } else {
        check(GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_ACCESS_DENIED,
              "the folder held is pinned, or moves");
        std::printf("held files: the folder held cannot be moved; pinned\n");
    }
    check(sub.remove("MOVED.TXT") == HostError::None && !sub.facts_of("MOVED.TXT", seen, error) &&
              error == HostError::NotFound,
          "removed");
    sub = host::Directory();
    RemoveDirectoryW(sub_path.c_str());
}

std::atomic<int> ended_by{0};

void note_end(int sig) noexcept {
    ended_by.store(sig);
}

bool wait_for_end(DWORD milliseconds) {
    for (DWORD waited = 0; ended_by.load() == 0 && waited < milliseconds; waited += 20)
        Sleep(20);
    return ended_by.load() != 0;
}

// The ending events: their names, and Ctrl-Break ending at once, held, and
// coming when an input wait begins.
void ending_events() {
    struct Case {
        int sig;
        const char* name;
        const char* text;
    } cases[] = {{2, "SIGINT", "Interrupt"},
                 {21, "SIGBREAK", "Ctrl-Break"},
                 {1, "SIGHUP", "Hangup"},
                 {15, "SIGTERM", "Terminated"}};
    for (const Case& c : cases) {
        host::SignalWords words;
        host::describe_signal(c.sig, words);
        check(std::string(words.name) == c.name && std::string(words.text) == c.text,
              "an event's name and text");
    }
    host::catch_ending_signals(note_end);
    if (!GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0) || !wait_for_end(10000)) {
        std::printf("ending events: no console event reaches the program; skipped\n");
        return;
    }
    check(ended_by.load() == 21, "Ctrl-Break outside a hold ends at once");
    ended_by.store(0);
    host::hold_ending_signals();
    host::hold_ending_signals();
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0);
    check(!wait_for_end(2000), "held, it waits");
    check(host::release_ending_signals() == 0 && host::ending_signals_held(),
          "an inner release gives nothing yet");
    host::begin_input_wait();
    check(ended_by.load() == 21, "a held one comes when the program waits for input");
    host::end_input_wait();
    check(host::release_ending_signals() == 0, "and is not given again");
    ended_by.store(0);
    host::hold_ending_signals();
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0);
    Sleep(1000);
    check(host::release_all_ending_signals() == 21 && !host::ending_signals_held() &&
              ended_by.load() == 0,
          "the release says which came");
}

// Everything in it, folders too, read-only marks or not.
void remove_folder(const std::wstring& dir) {
    WIN32_FIND_DATAW data{};
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = dir + L"\\" + name;
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                remove_folder(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(h, &data));
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

// Made afresh: Wine hands out the same process numbers again, so what a run
// that failed left there goes first.
std::wstring temporary_folder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    std::wstring dir =
        std::wstring(base) + L"host_win32_test." + std::to_wstring(GetCurrentProcessId());
    remove_folder(dir);
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    host::tidy_start_up();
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
    held_files(dir);
    remove_folder(dir);
    ending_events();
    std::printf("host_win32_test: %s\n", failures == 0 ? "passed" : "FAILED");
    return failures == 0 ? 0 : 1;
}
