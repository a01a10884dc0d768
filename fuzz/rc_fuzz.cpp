// The resource compiler on any script (or C header): it either compiles or
// fails with a CompileError that says "file:line: message" with a line that
// exists in that file; nothing else escapes, and nothing crashes. Included
// headers and icons are found beside the editor's and the tests' scripts, and
// windows.h in the stand-in's interface folder.
#include "compile.h"
#include "compile_error.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef ZEB_SOURCE_DIR
#error "ZEB_SOURCE_DIR names the source tree"
#endif

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path dir;
    Scratch() {
        char pattern[] = "/tmp/zebfuzz-rc-XXXXXX";
        const char* made = mkdtemp(pattern);
        FUZZ_CHECK(made != nullptr);
        dir = made;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

std::size_t lines_in(const std::string& text) {
    std::size_t lines = 1;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// "file:line: message", the line a number from 1 (to the file's last line
// when the file is the script itself).
void check_message(const std::string& what, const std::string& path, const std::string& script) {
    const std::size_t colon = what.find(':');
    FUZZ_CHECK(colon != std::string::npos && colon > 0);
    std::size_t at = colon + 1;
    std::size_t line = 0, digits = 0;
    while (at < what.size() && what[at] >= '0' && what[at] <= '9' && digits < 9) {
        line = line * 10 + static_cast<std::size_t>(what[at++] - '0');
        ++digits;
    }
    FUZZ_CHECK(digits > 0 && line >= 1);
    FUZZ_CHECK(what.compare(at, 2, ": ") == 0 && what.size() > at + 2);
    if (what.compare(0, colon, path) == 0)
        FUZZ_CHECK(line <= lines_in(script));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    if (size == 0)
        return 0;
    // The first byte says whether the text is a script or a C header.
    const std::string path = (scratch.dir / (data[0] & 1 ? "fuzz.h" : "fuzz.rc")).string();
    const std::string script(reinterpret_cast<const char*>(data) + 1, size - 1);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << script;
        FUZZ_CHECK(out.flush());
    }
    // As the build runs the compiler: windows.h from the stand-in's interface.
    const std::vector<std::string> include_dirs{ZEB_SOURCE_DIR "/platform/win/include",
                                                ZEB_SOURCE_DIR "/editor/resources",
                                                ZEB_SOURCE_DIR "/tests/rc/data"};
    try {
        win16rc::Compiled compiled = win16rc::Compile(path, include_dirs);
        FUZZ_CHECK(!compiled.dependencies.empty() && compiled.dependencies[0] == path);
        FUZZ_CHECK(!compiled.cpp.empty());
    } catch (const win16rc::CompileError& error) {
        check_message(error.what(), path, script);
    }
    return 0;
}
