// Runs a fuzz target once on every file of the corpora named on the command
// line (files or directories), without libFuzzer: the regression run of the
// corpora that every compiler's test build makes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> corpus_files(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path where(argv[i]);
        if (std::filesystem::is_directory(where)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(where))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(where);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files = corpus_files(argc, argv);
    if (files.empty()) {
        std::fprintf(stderr, "%s: no corpus files\n", argv[0]);
        return 1;
    }
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // A copy of exactly the input's size, so that a read past its end is caught.
        std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        static const std::uint8_t no_byte = 0;
        std::fprintf(stderr, "running %s (%zu bytes)\n", file.c_str(), data.size());
        LLVMFuzzerTestOneInput(data.empty() ? &no_byte : data.data(), data.size());
    }
    std::fprintf(stderr, "%zu corpus files passed\n", files.size());
    return 0;
}
