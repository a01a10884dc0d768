#include "stripper/strip.h"

#include "dos/breaks.h"
#include "dos/failure.h"
#include "stripper/keep_text.h"
#include "stripper/routing_line.h"

#include <algorithm>

namespace zeb {

namespace {

// The message number comes from routing lines other stations wrote; a
// number with a path separator would name a file outside the mail
// directory. A sound path has exactly the four separators of
// \zeb\mail\mailN\M_nnnnnn.MES.
bool names_file_in_mail_directory(const std::string& path) {
    return std::count_if(path.begin(), path.end(), [](char c) { return c == '\\' || c == '/'; }) ==
           4;
}

} // namespace

void strip_routing_header(Program& p, const std::string& message_path) {
    ZebState& s = p.st;
    basic::TextChannels& ch = p.ch;

    // Filter the message into the work file.
    std::string held;
    bool collecting = true;
    // A text with LF line ends and no CR is read as one line: nothing of it
    // can be cut, and its line ends come back with CR LF added.
    int lines = 0;
    bool first_line_lf_only = false;
    std::string_view line; // as the channel shows it, until its next read

    p.at(10920);
    if (!s.work_file_looked_at)
        keep_earlier_work_file(p);
    ch.open_output(kWorkChannel, s.work_file);
    p.at(10930);
    if (!names_file_in_mail_directory(message_path))
        throw dos::Failure(64);
    ch.open_input(kMessageChannel, message_path);

    while (true) {
        p.at(10940);
        if (ch.at_end(kMessageChannel))
            break;
        p.at(10950);
        line = ch.read_line(kMessageChannel);
        if (++lines == 1)
            first_line_lf_only = line.find('\n') != std::string_view::npos &&
                                 line.find('\r') == std::string_view::npos;

        if (s.first_line_mark != 0) {
            s.first_line_mark = 0;
            p.at(10956);
            ch.write_line(kWorkChannel, line);
            continue;
        }
        p.at(10960);
        if (!is_routing_line(line)) {
            p.at(10970);
            if (!held.empty()) {
                p.at(10980);
                ch.write_line(kWorkChannel, held);
                held.clear();
                collecting = false;
            }
            p.at(11020);
            ch.write_line(kWorkChannel, line);
            continue;
        }
        p.at(11040);
        if (collecting) {
            p.at(11050);
            held = line;
        }
    }
    const bool lf_only =
        lines == 1 && first_line_lf_only && ch.ended_without_line_end(kMessageChannel);
    p.at(11080);
    ch.close(kWorkChannel);
    p.at(11090);
    ch.close(kMessageChannel);

    // Copy back. From the note until the work file is gone again a break
    // only is noted, so that a run a break ends never leaves a noted work
    // file beside a message that is whole; from the deletion until the
    // message is whole again a failure has the text put back by the clean-up.
    p.at(11100);
    ch.open_input(kWorkChannel, s.work_file);
    dos::hold_breaks();
    // Whoever finds the work file after a run that died from here on learns
    // which message it is the new text of.
    ch.note_on_file(kWorkChannel, message_path);
    p.at(11110);
    p.files.remove(message_path);
    s.message_at_risk = true;
    s.message_path = message_path;
    p.at(11120);
    ch.open_output(kMessageChannel, message_path);

    p.con.end_line();
    p.con.print("...rewriting  ");
    p.con.print(message_path);

    while (true) {
        p.at(11150);
        if (ch.at_end(kWorkChannel))
            break;
        p.at(11160);
        line = ch.read_line(kWorkChannel);
        p.at(11170);
        ch.write_line(kMessageChannel, line);
    }
    p.at(11190);
    ch.close(kWorkChannel);
    p.at(11200);
    ch.close(kMessageChannel);
    s.message_at_risk = false;

    p.at(11210);
    p.files.remove_written(s.work_file);
    ++p.out.messages_rewritten; // also when a break that waited ends the run now
    if (lf_only)
        p.out.lf_only_messages.push_back(message_path);
    if (dos::release_breaks())
        throw BreakRequest{};
}

} // namespace zeb
