#ifndef DOS_FILE_SERVICES_H
#define DOS_FILE_SERVICES_H

#include <cstddef>
#include <string>
#include <vector>

namespace dos {

// The DOS file services a program uses, by DOS path. Every operation either
// succeeds or throws dos::Failure with the failure number. Tests substitute
// their own implementation to make any step fail.
class FileServices {
  public:
    virtual ~FileServices() = default;

    // Opens an existing file for reading; returns its handle.
    virtual int open_read(const std::string& name) = 0;
    // Creates the file, or empties it when it exists; returns its handle.
    virtual int open_write(const std::string& name) = 0;
    // Reads up to size bytes; 0 at the physical end of the file.
    virtual std::size_t read(int handle, char* buffer, std::size_t size) = 0;
    // Writes all size bytes (a short write is a full disk, 61).
    virtual void write(int handle, const char* buffer, std::size_t size) = 0;
    // Room for the next 512 bytes of a file opened for writing, where the
    // services keep what is written, so that a write() of them from there
    // takes no copy; null where they have no such place. It stays usable
    // until the file is written to or closed (a write from it after other
    // operations is still taken, copied where needed).
    virtual char* chunk_room(int /*handle*/) { return nullptr; }
    // Closes the handle; it is released even when the close reports a failure.
    virtual void close(int handle) = 0;
    // Deletes the one file named; never expands wildcards.
    virtual void remove(const std::string& name) = 0;
    // Gives a file a new name; fails with 58 when the new name exists.
    virtual void rename(const std::string& from, const std::string& to) = 0;
    // Has the system write out its disk buffers for what this run wrote.
    virtual void write_out() = 0;

    static constexpr std::size_t kLengthUnknown = static_cast<std::size_t>(-1);
    // The length in bytes of a file opened for reading, as it was when it was
    // opened; kLengthUnknown where the services do not keep it.
    virtual std::size_t length(int /*handle*/) { return kLengthUnknown; }

    // Keeps a short note with an open file, beside its contents, that stays
    // with the file under any name it is given later. Never fails: where
    // the host cannot keep it, nothing is kept.
    virtual void note_on_file(int /*handle*/, const std::string& /*note*/) {}
    // The note kept with the named file; empty when there is none.
    virtual std::string note_of_file(const std::string& /*name*/) { return {}; }

    // Deletes the named file only when it is one this run wrote, or found
    // empty when it opened it; another file under the name (one that took
    // it meanwhile, another spelling of it on the host) is left, with 75.
    virtual void remove_written(const std::string& name) { remove(name); }
    // Where one name leads to several host files (spellings that differ by
    // case), moves each of them that holds bytes to the first free name of
    // `to`, in order, as rename() moves a file; returns the names given. A
    // program calls it once it has dealt with the file the name opens. On
    // DOS a name leads to that one file: nothing more to move.
    virtual std::vector<std::string> move_other_spellings(const std::string& /*name*/,
                                                          const std::vector<std::string>& /*to*/) {
        return {};
    }
};

} // namespace dos

#endif
