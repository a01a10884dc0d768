#include "stripper/host/run_report.h"

#include "stripper/host/failure_meanings.h"

#include "dos/breaks.h"
#include "host/printable.h"

#include <cstdio>

namespace zeb::host {

namespace {

const std::string kPrefix = "zebstrip: ";

std::string name(const std::string& dos_name) {
    return dos_name.empty() ? "(no name)" : dos_name;
}

// Leaves out the quiet failures of the clean-up's deletions that mean
// nothing for the user: a list file never opened (its own failure was told),
// a work file that is not there, the empty names of a run that ended on its
// command line.
bool worth_telling(const FailureRecord& f, const RunOutcome& outcome) {
    if (f.shown || f.statement == 10340)
        return true;
    if (f.statement == 11260)
        return !f.file.empty() && !outcome.failed_at(10340);
    if (f.statement == 11270)
        return !f.file.empty() && f.number != 53 && f.number != 76;
    return true;
}

std::string file_concerned(const FailureRecord& f) {
    switch (f.role) {
    case FileRole::ListFile:
        if (f.statement == 11260)
            return "list file " + name(f.file) + " not deleted";
        if (f.statement >= 10500 && f.statement <= 10860)
            return "a routing line of list file " + name(f.file);
        return "list file " + name(f.file);
    case FileRole::WorkFile:
        return "work file " + name(f.file) + (f.statement == 11270 ? " not deleted" : "");
    case FileRole::MessageFile:
        return name(f.file);
    case FileRole::OpenFiles:
        return "closing and writing out the files at the end of the run";
    case FileRole::None:
        if (f.statement == 10250)
            return "see zebstrip --help";
        break;
    }
    return {};
}

// The host knows which refusal it met, where the table names every one.
std::string_view refusal_meaning(dos::Refusal refusal) {
    switch (refusal) {
    case dos::Refusal::ReadOnly:
        return "access refused: a read-only file";
    case dos::Refusal::Link:
        return "access refused: a symbolic link";
    case dos::Refusal::Directory:
        return "access refused: a directory";
    case dos::Refusal::Permission:
        return "access refused: no permission";
    case dos::Refusal::Unknown:
        break;
    }
    return {};
}

std::string failure_line(const FailureRecord& f) {
    std::string_view meaning = f.number == 75 ? refusal_meaning(f.refusal) : std::string_view();
    if (meaning.empty())
        meaning = failure_meaning(f.number);
    std::string line = kPrefix + "failure " + std::to_string(f.number) + " at " +
                       std::to_string(f.statement) + " (" +
                       std::string(meaning.empty() ? "unknown failure" : meaning) + ")";
    std::string file = file_concerned(f);
    return file.empty() ? line : line + ": " + file;
}

std::string messages(int n) {
    return std::to_string(n) + (n == 1 ? " message" : " messages");
}

std::string list_file_end(const RunOutcome& outcome) {
    return "list file " + name(outcome.list_file) +
           (outcome.list_file_deleted ? " deleted" : " not deleted");
}

std::string summary_line(const RunOutcome& outcome) {
    return kPrefix + messages(outcome.messages_rewritten) + " rewritten, " + list_file_end(outcome);
}

// What became of the list file's lines after the one the scan ended at:
// never looked at, and gone with the list file when it was deleted.
std::string rest_of_list(const ScanCutShort& cut) {
    if (!cut.length_known)
        return "the rest of the list file was not looked at";
    if (cut.looked_at >= cut.length)
        return "nothing of the list file (" + std::to_string(cut.length) +
               (cut.length == 1 ? " byte" : " bytes") + ") was left to look at";
    return "the rest of the list file (" + std::to_string(cut.length - cut.looked_at) + " of " +
           std::to_string(cut.length) + (cut.length == 1 ? " byte" : " bytes") +
           ") was not looked at";
}

std::string cut_short_line(const RunOutcome& outcome) {
    const ScanCutShort& cut = outcome.scan_cut_short;
    std::string by = cut.failure != 0 ? "failure " + std::to_string(cut.failure) + " at " +
                                            std::to_string(cut.statement)
                                      : std::string("a break");
    return kPrefix + "ended by " + by + " after " + messages(outcome.messages_rewritten) +
           " rewritten; " + rest_of_list(cut) + "; " + list_file_end(outcome);
}

void add_earlier_work_file_lines(std::vector<std::string>& lines, const RunOutcome& outcome) {
    const std::string& kept = outcome.earlier_work_file_kept_in;
    const std::string& of = outcome.earlier_work_file_of;
    if (!kept.empty() && of.empty())
        lines.push_back(kPrefix + "the work file left by an earlier run held text; it is kept in " +
                        kept);
    if (!kept.empty() && !of.empty()) {
        lines.push_back(kPrefix + "the work file left by an earlier run held the new text of " +
                        of + "; it is kept in " + kept);
        lines.push_back(kPrefix + of + " may be cut or missing: compare it with " + kept +
                        " and copy " + kept + " back to it if it is");
    }
}

} // namespace

std::vector<std::string> report_lines(const RunOutcome& outcome, bool summary) {
    std::vector<std::string> lines;
    if (!outcome.earlier_work_file_told)
        add_earlier_work_file_lines(lines, outcome);
    for (const std::string& message : outcome.lf_only_messages)
        lines.push_back(kPrefix + "the lines of " + message +
                        " end in LF only, so nothing was cut and line ends were added");
    for (const FailureRecord& f : outcome.failures)
        if (worth_telling(f, outcome))
            lines.push_back(failure_line(f));
    // A run cut short says so wherever its report goes; a whole run only
    // to a sysop at the terminal, last.
    if (outcome.scan_cut_short.happened)
        lines.push_back(cut_short_line(outcome));
    if (!outcome.kept_text_in.empty())
        lines.push_back(kPrefix + "the new text of " + outcome.kept_text_of +
                        " could not be written back; it is kept in " + outcome.kept_text_in);
    if (summary && outcome.processing && !outcome.failed_at(10340) &&
        !outcome.scan_cut_short.happened)
        lines.push_back(summary_line(outcome));
    // Names come from the list file, other stations and the host.
    for (std::string& line : lines)
        line = ::host::printable(line);
    return lines;
}

void tell_breaks_on_standard_error() {
    // Breaks wait from a message's deletion until it is whole again, and
    // while the clean-up puts a text back: one that ends the run comes
    // before or after.
    dos::tell_breaks(kPrefix.c_str(), "; no message was being rewritten");
}

void tell_earlier_work_file_when_kept(RunOutcome& outcome, bool stderr_shares_the_screen) {
    outcome.on_earlier_work_file_kept = [stderr_shares_the_screen](RunOutcome& o) {
        std::vector<std::string> lines;
        add_earlier_work_file_lines(lines, o);
        std::string text;
        for (const std::string& line : lines)
            text += ::host::printable(line) + "\n";
        if (!stderr_shares_the_screen) {
            std::fputs(text.c_str(), stderr);
            std::fflush(stderr);
            o.earlier_work_file_told = true;
            return;
        }
        // Kept for the signal handler until the program ends.
        static std::string for_a_break;
        dos::tell_breaks_first(nullptr);
        for_a_break = std::move(text);
        dos::tell_breaks_first(for_a_break.c_str());
    };
}

} // namespace zeb::host
