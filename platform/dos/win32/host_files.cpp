// The file services' interface on Windows: every call goes to the drive on
// the host folder.
#include "dos/host_files.h"

#include "host/win32/host_paths.h"
#include "host_drive.h"

#include <windows.h>

namespace dos {

namespace {

std::wstring environment(const wchar_t* name) {
    DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0)
        return {};
    std::wstring value(n, L'\0');
    n = GetEnvironmentVariableW(name, value.data(), n);
    value.resize(n);
    return value;
}

std::wstring full_path(const std::wstring& path) {
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return {};
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    full.resize(n);
    // C:\BBS\ -> C:\BBS; the root C:\ keeps its backslash.
    while (full.size() > 3 && full.back() == L'\\')
        full.pop_back();
    return full;
}

// The host paths of the constructor are UTF-8, as the host layer's are, so
// that any folder name serves.
std::wstring wide_path(const std::string& utf8) {
    return utf8.empty() ? std::wstring() : full_path(host::wide_from_utf8(utf8));
}

} // namespace

// On Windows every read and write the program makes is one system call,
// whichever transfer is asked for. Whether each written file is flushed at
// its close is the host's own choice: ZEBSTRIP_FLUSH=1, which
// docs/windows.md weighs against leaving it to the system.
HostFiles::HostFiles(std::string drive_root, std::string cwd, Transfer)
    : drive_(std::make_unique<HostDrive>(wide_path(drive_root), wide_path(cwd),
                                         environment(L"ZEBSTRIP_FLUSH") == L"1")) {}

HostFiles::~HostFiles() = default;

// The drive's folder as given (the bytes of the ANSI code page, as the C
// library hands over the environment; a relative one is taken from the
// working folder); relative names from the working folder.
HostFiles HostFiles::on_drive(std::string drive_root) {
    std::wstring cwd = full_path(L".");
    std::wstring drive;
    if (!drive_root.empty()) {
        int n = MultiByteToWideChar(CP_ACP, 0, drive_root.data(),
                                    static_cast<int>(drive_root.size()), nullptr, 0);
        drive.resize(static_cast<std::size_t>(n));
        MultiByteToWideChar(CP_ACP, 0, drive_root.data(), static_cast<int>(drive_root.size()),
                            drive.data(), n);
    }
    std::wstring root = drive.empty() ? std::wstring() : full_path(drive);
    return HostFiles(host::utf8_from_wide(root), host::utf8_from_wide(cwd));
}

} // namespace dos
