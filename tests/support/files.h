// Whole files in and out as bytes, for fixtures and results.
#ifndef TESTS_SUPPORT_FILES_H
#define TESTS_SUPPORT_FILES_H

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace support {

// The file's bytes; throws when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The file's bytes, or "" when it cannot be read.
std::string ReadFileOrEmpty(const std::filesystem::path& path);

// Writes bytes as the whole file, making the directories above it; throws
// when it cannot be written.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Every regular file below root, links not followed: relative path -> bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& root);

} // namespace support

#endif
