/*
 * Keeps each file's bytes in a map under a normalised name, while an open handle holds only that
 * key and a read position, so reads see whatever the map holds now. The checks that throw a
 * Failure come before any change, so a refused call leaves files and the list of changed names as
 * they were.
 */
#include "memory_files.h"

#include "dos/dos_name.h"
#include "dos/failure.h"

#include <algorithm>
#include <cstring>

namespace zebfuzz {

// "/zeb/a" and "\ZEB\A" give one key.
std::string MemoryFiles::key_of(const std::string& name) {
    std::string key = dos::dos_upper(name);
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
}

void MemoryFiles::put(const std::string& name, const std::string& bytes) {
    files_[key_of(name)] = bytes;
}

bool MemoryFiles::exists(const std::string& name) const {
    return files_.count(key_of(name)) != 0;
}

const std::string& MemoryFiles::get(const std::string& name) const {
    return files_.at(key_of(name));
}

int MemoryFiles::open_read(const std::string& name) {
    if (name.empty())
        throw dos::Failure(52);
    std::string key = key_of(name);
    if (files_.count(key) == 0)
        throw dos::Failure(53);
    open_[next_handle_] = Open{key, 0, false};
    return next_handle_++;
}

int MemoryFiles::open_write(const std::string& name) {
    if (name.empty())
        throw dos::Failure(52);
    std::string key = key_of(name);
    // A file open under any handle, even for reading, is refused before its bytes are cleared.
    for (const auto& [handle, file] : open_)
        if (file.key == key)
            throw dos::Failure(70);
    changed_.push_back(name);
    files_[key].clear();
    open_[next_handle_] = Open{key, 0, true};
    return next_handle_++;
}

std::size_t MemoryFiles::read(int handle, char* buffer, std::size_t size) {
    Open& file = open_.at(handle);
    const std::string& bytes = files_.at(file.key);
    // The inner min stops the unsigned subtraction wrapping if put shortened an open file. With 10
    // bytes and pos 8, asking for 512 gives 2.
    std::size_t n = std::min(size, bytes.size() - std::min(file.pos, bytes.size()));
    if (piece_ != 0)
        n = std::min(n, piece_);
    if (n > 0)
        std::memcpy(buffer, bytes.data() + file.pos, n);
    file.pos += n;
    return n;
}

void MemoryFiles::write(int handle, const char* buffer, std::size_t size) {
    Open& file = open_.at(handle);
    // Appending is enough, since open_write emptied the file.
    files_.at(file.key).append(buffer, size);
}

void MemoryFiles::close(int handle) {
    open_.erase(handle);
}

void MemoryFiles::remove(const std::string& name) {
    std::string key = key_of(name);
    if (files_.count(key) == 0)
        throw dos::Failure(53);
    changed_.push_back(name);
    files_.erase(key);
}

void MemoryFiles::rename(const std::string& from, const std::string& to) {
    std::string source = key_of(from);
    std::string target = key_of(to);
    if (files_.count(source) == 0)
        throw dos::Failure(53);
    // Also refuses a new spelling of the same name, which the erase below would otherwise lose.
    if (files_.count(target) != 0)
        throw dos::Failure(58);
    changed_.push_back(from);
    changed_.push_back(to);
    files_[target] = files_[source];
    files_.erase(source);
}

} // namespace zebfuzz
