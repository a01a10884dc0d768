#include "kernel/run_report.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "host/printable.h"
#include "kernel/dos_name.h"
#include "kernel/ending_signals.h"

namespace win16::kernel {

namespace {

// A file the program opened to write, by the name it spelled: whether an
// OF_CREATE emptied or made it, and the bytes its own _lwrite calls stored.
// What other programs do to the file meanwhile is no part of it.
struct Output {
    std::string name;
    bool emptied = false;
    long long stored = 0;
};

struct Report {
    std::mutex lock;
    std::string last_name;
    std::string last_directory;
    std::vector<Output> outputs;
    std::map<int, std::size_t> handles; // open handle -> its entry in outputs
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

// DOS names are the same file whatever their case.
bool SameDosName(const std::string& a, const std::string& b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

void NoteUse(const char* dos_name) {
    if (dos_name == nullptr)
        return;
    HostName host = ResolveDosName(dos_name);
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(host.path, error);
    Report& report = State();
    std::lock_guard<std::mutex> guard(report.lock);
    report.last_name = dos_name;
    report.last_directory = error ? std::string() : host::printable(full.parent_path().string());
}

void NoteOpened(const char* dos_name, int handle, bool emptied) {
    Report& report = State();
    std::lock_guard<std::mutex> guard(report.lock);
    const std::string name = dos_name != nullptr ? dos_name : "";
    std::size_t index = 0;
    while (index < report.outputs.size() && !SameDosName(report.outputs[index].name, name))
        ++index;
    if (index == report.outputs.size())
        report.outputs.push_back({name});
    Output& output = report.outputs[index];
    if (emptied) {
        output.emptied = true;
        output.stored = 0; // what an earlier open stored is gone with it
    }
    report.handles[handle] = index;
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
void NoteFileUse(const char* dos_name) {
    NoteUse(dos_name);
    RefreshEndingLine();
}

void NoteFileOpened(const char* dos_name, int handle, bool emptied) {
    NoteOpened(dos_name, handle, emptied);
    RefreshEndingLine();
}

// Called for every record of a save. An ending signal waits for the end of
// the write, but a fault of the program ends it in the middle, so the line
// is formatted again at each record that stored bytes.
void NoteBytesStored(int handle, long count) {
    {
        Report& report = State();
        std::lock_guard<std::mutex> guard(report.lock);
        auto found = report.handles.find(handle);
        if (found == report.handles.end() || count <= 0)
            return;
        report.outputs[found->second].stored += count;
    }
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
        if (!output.emptied && output.stored == 0)
            continue;
        written.append(written.empty() ? "" : ", ")
            .append(output.name)
            .append(" written, ")
            .append(std::to_string(output.stored))
            .append(output.stored == 1 ? " byte" : " bytes");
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
    report.handles.clear();
    report.error_box.reset();
    report.error_concerns.clear();
    RefreshEndingLine();
}

} // namespace win16::kernel
