#ifndef DOS_WIN32_HOST_DRIVE_H
#define DOS_WIN32_HOST_DRIVE_H

#include "dos/dos_name.h"
#include "host/host_file.h"
#include "host/win32/case_blind_lookup.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include <windows.h>

namespace dos {

// What dos::HostFiles does on Windows: DOS names on a folder that stands
// for drive C:, through the host layer's held directories and safe opens,
// as on POSIX hosts. Each folder of a path is held for the run; the last
// part of a name is never followed (a link is refused, 75; deleting removes
// the link itself), only regular files are opened (a device is 68), and a
// file with other names is never written through.
class HostDrive {
  public:
    // root and cwd: full paths of the drive's folder and the working folder.
    HostDrive(std::wstring root, std::wstring cwd, bool flush_each);
    ~HostDrive();
    HostDrive(const HostDrive&) = delete;
    HostDrive& operator=(const HostDrive&) = delete;

    int open_read(const std::string& name);
    int open_write(const std::string& name);
    std::size_t read(int handle, char* buffer, std::size_t size);
    void write(int handle, const char* buffer, std::size_t size);
    // Every write here is copied: there is no room to hand out.
    char* chunk_room(int /*handle*/) { return nullptr; }
    void close(int handle);
    void remove(const std::string& name);
    void remove_written(const std::string& name);
    void rename(const std::string& from, const std::string& to);
    void write_out();
    // Of a file opened for reading: its length at the open.
    std::size_t length(int handle);
    std::vector<std::string> move_other_spellings(const std::string& name,
                                                  const std::vector<std::string>& to);
    // Kept as the stream <name> of the file (keep_notes_as), where the
    // volume keeps named streams.
    void note_on_file(int handle, const std::string& note);
    std::string note_of_file(const std::string& name);
    void keep_notes_as(const std::string& name);
    std::string host_path(const std::string& name, NameUse use);

  private:
    struct Dir {
        Dir(std::wstring p, host::Directory d);
        std::wstring path; // full, with the \\?\ prefix
        host::Directory held;
        host::CaseBlindNames names;
        // Folders found below it this run: upper-cased part -> folder.
        std::unordered_map<std::string, Dir*> below;
        // Files this run deleted or renamed away here, upper-cased DOS name ->
        // host spelling, for the file created anew in its place.
        std::unordered_map<std::string, std::wstring> gone;
        int named_streams = -1; // the volume keeps them: -1 not asked yet
    };
    struct Place {
        Dir* dir = nullptr;
        std::string spelled;
        std::string upper;
    };
    struct Open {
        int handle = 0;
        host::File file;
        host::FileId identity;
        Dir* dir = nullptr;
        std::wstring path;
        bool written = false;
        std::size_t length = 0;
    };

    Place resolve(const std::string& name, NameUse use);
    Dir* dir_at(const std::wstring& path);
    std::optional<std::wstring> existing(const Place& place);
    std::wstring path_in(const Dir& dir, const std::wstring& name) const;
    bool facts_of(const Place& place, const std::wstring& name, host::FileFacts& facts);
    void check_may_replace(const host::FileFacts& facts) const;
    host::File create_new(const Place& place, const std::wstring& host_name,
                          host::FileFacts& facts);
    bool named_streams(Dir& dir);
    Open& open_of(int handle);
    int start_handle(host::File file, const host::FileId& identity, Dir* dir, std::wstring path);
    std::size_t dos_cwd_length() const;
    void rename_entry(const Place& source, const std::wstring& source_name, const Place& target);
    void remove_entry(const std::string& name, bool own_only);
    // Files this run wrote, or found empty, by identity: the last few.
    void note_own(const host::FileId& identity);
    void forget_own(const host::FileId& identity);
    bool is_own(const host::FileId& identity) const;

    std::wstring root_;
    std::wstring cwd_;
    bool flush_each_;
    DWORD flush_error_ = 0; // the first failed flush since the last write-out (Win32 code)
    std::unordered_map<std::wstring, std::unique_ptr<Dir>> dirs_;
    std::vector<Open> open_;
    int next_handle_ = 1;
    std::array<std::optional<host::FileId>, 16> own_;
    std::size_t next_own_ = 0;
    std::wstring note_stream_; // ":<name>", or empty: no notes are kept
};

} // namespace dos

#endif
