// Preprocess, parse, write.
#include "compile.h"

#include "code_writer.h"
#include "parser.h"
#include "preprocessor.h"

#include <filesystem>

namespace win16rc {

// Runs preprocessing, parsing and C++ generation in that order, then lists as dependencies the
// preprocessor's files followed by the icon files. A CompileError from any step passes through to
// the caller.
Compiled Compile(const std::string& path, const std::vector<std::string>& include_dirs) {
    Preprocessed pre = Preprocess(path, include_dirs);
    Compiled out;
    out.script = Parse(pre.tokens, path, include_dirs);
    out.cpp = WriteCpp(out.script, std::filesystem::path(path).filename().string());
    out.dependencies = std::move(pre.files);
    for (const Icon& icon : out.script.icons)
        out.dependencies.push_back(icon.file);
    return out;
}

} // namespace win16rc
