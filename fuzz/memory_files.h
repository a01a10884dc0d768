// DOS file services on files held in memory, for fuzz targets: names are
// compared as DOS compares them (without case), and reads may be cut into
// pieces smaller than asked for, as a device may deliver them.
#ifndef FUZZ_MEMORY_FILES_H
#define FUZZ_MEMORY_FILES_H

#include "dos/file_services.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace zebfuzz {

class MemoryFiles : public dos::FileServices {
  public:
    // Reads deliver at most piece bytes at a time (0: as many as asked for).
    explicit MemoryFiles(std::size_t piece = 0) : piece_(piece) {}

    void put(const std::string& name, const std::string& bytes);
    bool exists(const std::string& name) const;
    const std::string& get(const std::string& name) const;
    // Every name written, created, emptied or deleted, as the program spelled it.
    const std::vector<std::string>& changed_names() const { return changed_; }

    int open_read(const std::string& name) override;
    int open_write(const std::string& name) override;
    std::size_t read(int handle, char* buffer, std::size_t size) override;
    void write(int handle, const char* buffer, std::size_t size) override;
    void close(int handle) override;
    void remove(const std::string& name) override;
    void rename(const std::string& from, const std::string& to) override;
    void write_out() override {}

  private:
    struct Open {
        std::string key;
        std::size_t pos = 0;
        bool output = false;
    };
    static std::string key_of(const std::string& name);

    std::size_t piece_;
    std::map<std::string, std::string> files_;
    std::map<int, Open> open_;
    int next_handle_ = 1;
    std::vector<std::string> changed_;
};

} // namespace zebfuzz

#endif
