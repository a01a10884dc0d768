#include "host_handle.h"

#include "dos/failure.h"
#include "dos/statement.h"
#include "host_errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace dos {

namespace {

std::size_t read_physically(int fd, char* buffer, std::size_t size) {
    while (true) {
        ssize_t n = ::read(fd, buffer, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throw Failure(failure_for_errno(errno));
    }
}

} // namespace

void HostHandle::start(int handle, host::File file, const host::FileFacts* opened, bool gather) {
    handle_ = handle;
    file_ = std::move(file);
    unread_ = -1;
    identity_known = opened != nullptr;
    id = opened != nullptr ? opened->id : host::FileId{};
    gather_ = gather;
    ahead_pos_ = 0;
    ahead_len_ = 0;
    gathered_len_ = 0;
    statements_.clear();
    owes_chunk_ = false;
    length = 0;
    read_only = false;
}

int HostHandle::close_descriptor() {
    handle_ = 0;
    unread_ = -1;
    const host::HostError closing = file_.close();
    return closing == host::HostError::None ? 0 : failure_for_host_error(closing);
}

std::size_t HostHandle::read(char* buffer, std::size_t size) {
    if (!gather_)
        return read_physically(fd(), buffer, size);
    if (ahead_pos_ == ahead_len_) {
        if (at_known_end())
            return 0;
        if (ahead_.size() < kReadAhead)
            ahead_.resize(kReadAhead);
        ahead_len_ = read_physically(fd(), ahead_.data(), kReadAhead);
        ahead_pos_ = 0;
        if (unread_ > 0) {
            const auto got = static_cast<std::int64_t>(ahead_len_);
            // A full read-ahead leaves the rest to come; a shorter one ends
            // the file only where the open said it ends.
            if (ahead_len_ == kReadAhead && got < unread_)
                unread_ -= got;
            else
                unread_ = got == unread_ ? 0 : -1;
        }
    }
    std::size_t n = std::min(size, ahead_len_ - ahead_pos_);
    std::memcpy(buffer, ahead_.data() + ahead_pos_, n);
    ahead_pos_ += n;
    return n;
}

void HostHandle::write_all(const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd(), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Failure(failure_for_errno(errno));
        if (n == 0)
            throw Failure(61);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void HostHandle::write(const char* data, std::size_t size, unsigned statement) {
    if (owes_chunk_) {
        // The program writes out its buffer once more, which holds the chunk that failed.
        owes_chunk_ = false;
        write_all(owed_.data(), kChunk);
        return;
    }
    if (!gather_) {
        write_all(data, size);
        return;
    }
    char* tail = chunk_room();
    if (size > kChunk)
        tail = room_for(size);
    // Handed over from the room: already in place.
    if (data != tail)
        std::memmove(tail, data, size);
    gathered_len_ += size;
    statements_.push_back(statement);
    if (size != kChunk || gathered_len_ >= kMostGathered)
        write_gathered(true);
}

// What is gathered stays below kMostGathered between writes, so a chunk
// always fits behind it.
char* HostHandle::chunk_room() {
    if (!gather_)
        return nullptr;
    if (!gathered_) {
        gathered_capacity_ = kMostGathered + kChunk;
        gathered_ = std::make_unique_for_overwrite<char[]>(gathered_capacity_);
    }
    return gathered_.get() + gathered_len_;
}

// A piece longer than a chunk (never one from a room) may need more storage.
char* HostHandle::room_for(std::size_t size) {
    if (gathered_len_ + size > gathered_capacity_) {
        std::size_t capacity = gathered_len_ + size;
        auto more = std::make_unique_for_overwrite<char[]>(capacity);
        std::memcpy(more.get(), gathered_.get(), gathered_len_);
        gathered_ = std::move(more);
        gathered_capacity_ = capacity;
    }
    return gathered_.get() + gathered_len_;
}

void HostHandle::write_gathered(bool last_is_callers) {
    std::size_t stored = 0;
    while (stored < gathered_len_) {
        ssize_t n = ::write(fd(), gathered_.get() + stored, gathered_len_ - stored);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            gathered_failed(stored, n < 0 ? failure_for_errno(errno) : 61, last_is_callers);
        stored += static_cast<std::size_t>(n);
    }
    gathered_len_ = 0;
    statements_.clear();
}

// The chunk where the write stopped failed at the statement that handed it
// over. The program still holds it unless it was the last one of the call
// being made (the write that fails now, or the one it closed the file with).
void HostHandle::gathered_failed(std::size_t stored, int failure, bool last_is_callers) {
    std::size_t chunk = stored / kChunk;
    current_statement = statements_[chunk];
    bool last = chunk + 1 == statements_.size();
    bool full = (chunk + 1) * kChunk <= gathered_len_;
    if (full && !(last && last_is_callers)) {
        owes_chunk_ = true;
        std::memcpy(owed_.data(), gathered_.get() + chunk * kChunk, kChunk);
    }
    gathered_len_ = 0;
    statements_.clear();
    throw Failure(failure);
}

void HostHandle::settle() {
    owes_chunk_ = false;
    int failure = 0;
    try {
        write_all(owed_.data(), kChunk);
    } catch (const Failure& f) {
        failure = f.number();
    }
    int closing = close_descriptor();
    if (failure == 0)
        failure = closing;
    if (failure != 0)
        throw Failure(failure);
}

} // namespace dos
