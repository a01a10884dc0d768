// win16rc: compiles a resource script into C++ tables for the Windows stand-in.
//
//   win16rc [-I dir]... -o out.cpp [--depfile out.d] script.rc
//
// Exit status 0 when the C++ file was written, 1 when the script has an error
// (shown as "file:line: message"), 2 for a wrong command line or an output
// that cannot be written.
#include "compile.h"
#include "compile_error.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::cerr << "usage: win16rc [-I dir]... -o out.cpp [--depfile out.d] script.rc\n";
    return 2;
}

// Make's escaping of a path in a dependency file.
std::string MakePath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

// Writes through a temporary file so that a failed run leaves no half file.
bool WriteFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> include_dirs;
    std::string output, depfile, input;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-I" || arg == "-o" || arg == "--depfile") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "-I")
                include_dirs.push_back(value);
            else if (arg == "-o")
                output = value;
            else
                depfile = value;
        } else if (arg.size() > 2 && arg.compare(0, 2, "-I") == 0) {
            include_dirs.push_back(arg.substr(2));
        } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
            input = arg;
        } else {
            return Usage();
        }
    }
    if (input.empty() || output.empty())
        return Usage();

    win16rc::Compiled compiled;
    try {
        compiled = win16rc::Compile(input, include_dirs);
    } catch (const win16rc::CompileError& error) {
        std::cerr << error.what() << "\n";
        std::remove(output.c_str());
        return 1;
    }
    if (!WriteFile(output, compiled.cpp)) {
        std::cerr << "win16rc: cannot write " << output << "\n";
        return 2;
    }
    if (!depfile.empty()) {
        std::string rule = MakePath(std::filesystem::absolute(output).string()) + ":";
        for (const std::string& file : compiled.dependencies)
            rule += " \\\n  " + MakePath(std::filesystem::absolute(file).string());
        if (!WriteFile(depfile, rule + "\n")) {
            std::cerr << "win16rc: cannot write " << depfile << "\n";
            return 2;
        }
    }
    return 0;
}
