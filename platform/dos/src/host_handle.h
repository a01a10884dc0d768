#ifndef DOS_HOST_HANDLE_H
#define DOS_HOST_HANDLE_H

#include "host/host_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace dos {

// One open host file and what stands between the program's 512-byte buffers
// and the system.
//
// Reads come from a read-ahead of 64 KiB: a physical read is made only where
// a reader of 512 bytes at a time would make one, at the same offset, so a
// bad place in the file fails the same read. A failed read is not tried
// again in smaller pieces.
//
// Full 512-byte chunks are kept, each with the statement that handed it
// over, and written together when HostFiles says so; a shorter piece is
// written at once with what is kept. A write that fails is reported at the
// statement of the chunk where it stopped, as if that chunk had failed when
// it was handed over. A program whose chunk failed that way still holds it in
// its buffer and writes it once more when it closes the file: the handle
// keeps that chunk and writes it in place of what the program hands over
// then (or, when the program closed the file at once, at the next file
// operation).
class HostHandle {
  public:
    static constexpr std::size_t kChunk = 512;
    static constexpr std::size_t kReadAhead = 64 * 1024;
    static constexpr std::size_t kMostGathered = 64 * 1024;

    // Takes over a file the host layer opened, with what its open learned;
    // with gather false every read and write is one system call. Buffers of
    // an earlier use are kept for this one.
    // opened: null where the open did not look at the file.
    void start(int handle, host::File file, const host::FileFacts* opened, bool gather);
    // Closes the file; the failure number of a failing close, or 0.
    int close_descriptor();

    int handle() const { return handle_; }
    int fd() const { return file_.number(); }
    bool in_use() const { return handle_ != 0; }

    // Whether the next read goes to the system (and so must come after any
    // write handed over earlier). A read at the end the open found makes no
    // system call and cannot fail: what was handed over may wait for it.
    bool reads_physically() const {
        return !gather_ || (ahead_pos_ == ahead_len_ && !at_known_end());
    }
    std::size_t read(char* buffer, std::size_t size);

    void write(const char* data, std::size_t size, unsigned statement);
    // Where the next chunk goes among those gathered: a write from there
    // takes it without a copy. Null when every write is a system call.
    char* chunk_room();
    bool has_gathered() const { return gathered_len_ != 0; }
    // Writes what was gathered. last_is_callers: the last chunk belongs to
    // the call being made (this write, or the write the program closed the
    // file with), which the program does not hold again after a failure.
    void write_gathered(bool last_is_callers);

    // The program has let go of the handle while it still held a chunk that
    // failed: that chunk is written at the next file operation.
    bool owes_chunk() const { return owes_chunk_; }
    void released_owing() { handle_ = 0; }
    // Writes the owed chunk and closes; throws its failure.
    void settle();

    // Identity of the open file, from its open, or looked up when a
    // comparison first needs it.
    bool identity_known = false;
    host::FileId id;
    const host::File& file() const { return file_; }
    // Of a file opened for reading: its length at the open.
    std::size_t length = 0;
    // Opened only for reading: its close writes nothing.
    bool read_only = false;
    // A file read through to the length its open found ends there, without
    // a read that only confirms it; a read short of it before then (a file
    // system may give a short count before a bad place) makes every later
    // read go to the system again.
    // An empty one is read: a host file may hold more than its length says.
    void end_at_length() { unread_ = length > 0 ? static_cast<std::int64_t>(length) : -1; }

  private:
    bool at_known_end() const { return unread_ == 0; }
    void write_all(const char* data, std::size_t size);
    char* room_for(std::size_t size);
    [[noreturn]] void gathered_failed(std::size_t stored, int failure, bool last_is_callers);

    int handle_ = 0;
    host::File file_;
    std::int64_t unread_ = -1; // bytes to the open's length, or -1: not known
    bool gather_ = true;
    std::vector<char> ahead_;
    std::size_t ahead_pos_ = 0;
    std::size_t ahead_len_ = 0;
    // Storage for kMostGathered bytes and one chunk more, kept from one
    // file to the next; it is never moved, so room handed out stays valid.
    std::unique_ptr<char[]> gathered_;
    std::size_t gathered_len_ = 0;
    std::size_t gathered_capacity_ = 0;
    std::vector<unsigned> statements_; // one per chunk gathered
    bool owes_chunk_ = false;
    std::array<char, kChunk> owed_{};
};

} // namespace dos

#endif
