#ifndef DOS_HOST_DRIVE_H
#define DOS_HOST_DRIVE_H

#include "dos/dos_name.h"
#include "dos/host_files.h"
#include "host/host_file.h"
#include "host_handle.h"
#include "written_file_systems.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dos {

// What dos::HostFiles does, with the host's types and state it keeps out
// of the stand-in's interface.
class HostDrive {
  public:
    // drive_root: host directory of the drive's root; cwd: host directory
    // that relative names are resolved against. An empty one cannot be found:
    // names that start there fail as a missing directory (76).
    HostDrive(std::string drive_root, std::string cwd, HostFiles::Transfer transfer);
    // Writes what is still gathered and closes what is still open.
    ~HostDrive();
    HostDrive(const HostDrive&) = delete;
    HostDrive& operator=(const HostDrive&) = delete;

    int open_read(const std::string& name);
    int open_write(const std::string& name);
    std::size_t read(int handle, char* buffer, std::size_t size);
    void write(int handle, const char* buffer, std::size_t size);
    char* chunk_room(int handle);
    void close(int handle);
    void remove(const std::string& name);
    void remove_written(const std::string& name);
    void rename(const std::string& from, const std::string& to);
    std::vector<std::string> move_other_spellings(const std::string& name,
                                                  const std::vector<std::string>& to);
    // One syncfs on each file system this run wrote to since the last write-out.
    void write_out();
    std::size_t length(int handle);
    // Kept as the extended attribute user.<name> of the file (keep_notes_as).
    void note_on_file(int handle, const std::string& note);
    std::string note_of_file(const std::string& name);
    void keep_notes_as(const std::string& name);

    // The host path a DOS name resolves to (for tests and messages).
    std::string host_path(const std::string& name, NameUse use = NameUse::Open);

  private:
    // A file this run deleted or renamed away and no file of the name created
    // since, for the file created anew in its place.
    struct Gone {
        std::string host_name;
        bool removed = false; // deleted, and facts are what it was then
        bool own = false;     // it was a file the run wrote or found empty
        host::FileFacts facts;
    };
    // A file this run opened, by name, with what its open found.
    struct Opened {
        bool valid = false;
        std::string upper;
        std::string host_name;
        host::FileFacts facts;
    };
    // A host directory this run found, with what it learned there.
    struct Dir {
        std::string path;
        host::Directory held; // for the run, or not open: the path is used
        // Directory parts found below it: upper-cased part -> directory.
        std::unordered_map<std::string, Dir*> below;
        // Its names, once scanned: upper-cased name -> host name.
        bool scanned = false;
        std::unordered_map<std::string, std::string> names;
        // Upper-cased names that the scan found under several spellings.
        std::unordered_set<std::string> several;
        // Files this run deleted here: upper-cased name -> what they were.
        std::unordered_map<std::string, Gone> deleted;
        unsigned noted_in = 0; // write-out period its file system was last noted in
        // Upper-cased name of the file this run created here last, while it is
        // there: emptied again (a message written back by the clean-up), it
        // keeps the owner and bits the run gave it.
        std::string made_last;
        bool new_files_group_known = false;
        std::uint64_t new_files_group = 0; // the group a file created here gets
        // The files opened here last (two: a message and the file written
        // for it; the list file stays known in a directory of its own).
        std::array<Opened, 2> opened{};
        std::size_t next_opened = 0;
    };
    struct Place {
        Dir* dir = nullptr;
        std::string spelled; // file name as the program spelled it
        std::string upper;   // the same in upper case
    };
    // A name resolved earlier in this run, for the next operation on it.
    struct Resolved {
        bool valid = false;
        std::string name;
        Place place;
    };

    const Place& resolve(const std::string& name, NameUse use);
    Place resolve_anew(const std::string& name, NameUse use);
    Dir* directory_of(const std::string& name, const DosName& dn);
    Dir* lookup_dir(Dir* parent, const std::string& part);
    Dir* dir_record(const std::string& path);
    void scan(Dir& dir);
    template <typename Attempt>
    bool with_existing(const Place& place, Attempt&& attempt, std::string* found);
    bool lstat_existing(const Place& place, host::FileFacts* facts, std::string* found);
    void check_may_replace(const host::FileFacts& facts);
    bool known_absent(const Place& place) const;
    void forget(Dir& dir, const std::string& host_name, const host::FileFacts* removed);
    void learn(Dir& dir, const std::string& host_name);
    const Gone* gone(const Place& place) const;
    std::string new_spelling(const Place& place) const;
    void note_written(Dir& dir);
    std::uint64_t new_files_group(Dir& dir, const host::FileFacts& created);
    std::size_t dos_cwd_length() const;
    const char* path_of(const std::string& dir, const std::string& name, std::string& buffer);
    // A name in a place, for the *at system calls: relative to the place's
    // directory descriptor, or a whole host path (built in buffer) where
    // there is none.
    struct At {
        int dir_fd;
        const char* name;
    };
    At at(const Place& place, const std::string& host_name, std::string& buffer);
    At at(const Place& place, const std::string& host_name) { return at(place, host_name, path_); }
    const host::Directory& host_dir(const Place& place);
    bool open_entry(const Place& place, const std::string& host_name, host::Access access,
                    host::File& file, host::FileFacts& facts);
    void note_opened(const Place& place, const std::string& host_name,
                     const host::FileFacts& facts);
    Opened* opened_as(const Place& place);
    void forget_opened(Dir& dir, const std::string& host_name);

    void remove_entry(const std::string& name, bool own_only);
    std::string note_of_entry(const Place& place, const std::string& host_name);
    // Files this run wrote, or found empty, by identity: the last few.
    struct Own {
        bool known = false;
        host::FileId id;
    };
    void note_own(const host::FileId& id);
    void forget_own(const host::FileId& id);
    bool is_own(const host::FileId& id) const;

    HostHandle& slot_of(int handle);
    int start_handle(host::File file, const host::FileFacts* facts);
    void before_operation(const HostHandle* self = nullptr);
    void settle_owed();
    void write_gathered_except(const HostHandle* self);

    std::string root_;
    std::string cwd_;
    bool gather_ = true;
    std::vector<HostHandle> slots_;
    bool owing_ = false; // a let-go handle still owes its chunk
    int next_handle_ = 1;
    // Nodes of entries taken out, for the next entry put in.
    std::unordered_map<std::string, Gone>::node_type spare_gone_;
    std::unordered_map<std::string, std::string>::node_type spare_name_;
    std::array<Resolved, 4> resolved_;
    std::size_t next_resolved_ = 0;
    // Every directory found, by host path; records never move.
    std::unordered_map<std::string, std::unique_ptr<Dir>> dirs_;
    std::size_t dirs_held_ = 0;
    // Directories of names resolved anew, by the DOS spelling of their path;
    // looked up by a view of the name, without a copy.
    struct SpellingHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, Dir*, SpellingHash, std::equal_to<>> dirs_by_spelling_;
    WrittenFileSystems written_;
    std::string path_;
    std::string note_attribute_; // empty: no notes are kept
    std::array<Own, 4> own_{};
    std::size_t next_own_ = 0;
    host::Directory passing_; // held for one call, past the directories held for the run
};

} // namespace dos

#endif
