#include "kernel/run_report.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "kernel/dos_name.h"
#include "kernel/ending_signals.h"

namespace win16::kernel {

namespace {

// A file as it stood on the host: absent, or its size and change time.
struct Look {
    bool exists = false;
    off_t size = 0;
    struct timespec changed {};
};

Look LookAt(const std::string& path) {
    Look look;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        look.exists = true;
        look.size = info.st_size;
        look.changed = info.st_mtim;
    }
    return look;
}

bool Same(const Look& a, const Look& b) {
    return a.exists == b.exists && a.size == b.size && a.changed.tv_sec == b.changed.tv_sec &&
           a.changed.tv_nsec == b.changed.tv_nsec;
}

struct Output {
    std::string name; // as the program spelled it
    std::string path;
    Look before;
};

struct Report {
    std::mutex lock;
    std::string last_name;
    std::string last_directory;
    std::vector<Output> outputs;
    std::optional<std::string> error_box;
    std::string error_concerns;
};

Report& State() {
    static Report report;
    return report;
}

std::string OneLine(const char* text) {
    std::string line;
    for (const char* p = text ? text : ""; *p; ++p) {
        char c = (*p == '\n' || *p == '\r' || *p == '\t') ? ' ' : *p;
        if (c == ' ' && (line.empty() || line.back() == ' '))
            continue;
        line.push_back(c);
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

void NoteUse(const char* dos_name, bool for_writing) {
    if (dos_name == nullptr)
        return;
    HostName host = ResolveDosName(dos_name);
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(host.path, error);
    Report& report = State();
    std::lock_guard<std::mutex> guard(report.lock);
    report.last_name = dos_name;
    report.last_directory = error ? std::string() : full.parent_path().string();
    if (!for_writing || host.dos_error != 0)
        return;
    for (const Output& output : report.outputs)
        if (output.path == host.path)
            return; // the first look is the one to compare with
    report.outputs.push_back({dos_name, host.path, LookAt(host.path)});
}

void NoteBox(const char* text) {
    Report& report = State();
    std::lock_guard<std::mutex> guard(report.lock);
    if (report.error_box)
        return; // the first error is the one that tells what went wrong
    report.error_box = OneLine(text);
    if (!report.last_name.empty())
        report.error_concerns = report.last_name + " in " + report.last_directory;
}

} // namespace

// Each note changes what the line after an ending signal says.
void NoteFileUse(const char* dos_name, bool for_writing) {
    NoteUse(dos_name, for_writing);
    RefreshEndingLine();
}

void NoteErrorBox(const char* text) {
    NoteBox(text);
    RefreshEndingLine();
}

std::string RunReport() {
    Report& report = State();
    std::lock_guard<std::mutex> guard(report.lock);
    if (report.last_name.empty() && !report.error_box)
        return std::string(); // a program that used no files has nothing to say
    std::string written;
    for (const Output& output : report.outputs) {
        Look now = LookAt(output.path);
        if (!now.exists || Same(now, output.before))
            continue;
        written.append(written.empty() ? "" : ", ")
            .append(output.name)
            .append(" written, ")
            .append(std::to_string(now.size))
            .append(now.size == 1 ? " byte" : " bytes");
    }
    if (written.empty())
        written = "nothing written";
    if (!report.error_box)
        return written;
    std::string line = *report.error_box;
    if (!report.error_concerns.empty())
        line.append(" (").append(report.error_concerns).append(")");
    return line.append("; ").append(written);
}

void ResetRunReport() {
    Report& report = State();
    std::lock_guard<std::mutex> guard(report.lock);
    report.last_name.clear();
    report.last_directory.clear();
    report.outputs.clear();
    report.error_box.reset();
    report.error_concerns.clear();
    RefreshEndingLine();
}

} // namespace win16::kernel
