#include "stripper/keep_text.h"

#include "dos/failure.h"

#include <string>
#include <vector>

namespace zeb {

namespace {

void close_quietly(basic::TextChannels& ch, int channel) {
    try {
        ch.close(channel);
    } catch (const dos::Failure&) {
        // Already released; the copy counts as failed.
    }
}

bool copy_back(Program& p) {
    try {
        p.ch.open_input(kWorkChannel, p.st.work_file);
        p.ch.open_output(kMessageChannel, p.st.message_path);
        while (!p.ch.at_end(kWorkChannel))
            p.ch.write_line(kMessageChannel, p.ch.read_line(kWorkChannel));
        p.ch.close(kWorkChannel);
        p.ch.close(kMessageChannel);
        return true;
    } catch (const dos::Failure&) {
        close_quietly(p.ch, kWorkChannel);
        close_quietly(p.ch, kMessageChannel);
        return false;
    }
}

// The names no run deletes or empties: base.SAV, then base.S01 ... base.S09.
void add_keep_names(std::vector<std::string>& names, const std::string& where,
                    const std::string& base) {
    names.push_back(where + base + ".SAV");
    for (int i = 1; i <= 9; ++i)
        names.push_back(where + base + ".S0" + std::to_string(i));
}

// \zeb\mail\mail5\M_012345.MES -> M_012345.SAV, .S01 ... .S09 beside it, then in \zeb.
std::vector<std::string> keep_names(const std::string& message_path) {
    std::size_t slash = message_path.find_last_of('\\');
    std::string base = message_path.substr(slash + 1);
    base = base.substr(0, base.find('.'));
    std::vector<std::string> names;
    add_keep_names(names, message_path.substr(0, slash + 1), base);
    add_keep_names(names, "\\zeb\\", base);
    return names;
}

// Whether the work file holds any byte; false when there is none.
bool work_file_holds_bytes(Program& p) {
    int handle = 0;
    try {
        handle = p.files.open_read(p.st.work_file);
    } catch (const dos::Failure& f) {
        if (f.number() == 53)
            return false;
        throw;
    }
    char byte = 0;
    std::size_t n = 0;
    try {
        n = p.files.read(handle, &byte, 1);
    } catch (const dos::Failure&) {
        p.files.close(handle);
        throw;
    }
    p.files.close(handle);
    return n > 0;
}

} // namespace

void keep_message_text(Program& p) {
    ZebState& s = p.st;
    if (!s.message_at_risk)
        return;
    s.message_at_risk = false;
    if (copy_back(p))
        return;
    for (const std::string& name : keep_names(s.message_path)) {
        try {
            p.files.rename(s.work_file, name);
            s.kept_text_name = name;
            return;
        } catch (const dos::Failure&) {
            // Taken or refused: try the next name.
        }
    }
    s.kept_text_name = s.work_file;
    s.work_file_holds_text = true;
}

namespace {

// Said like a rewrite, on a line of its own; the host's report tells it
// again once the screen is gone.
void tell_earlier_work_file_kept(Program& p, const std::string& name) {
    p.con.end_line();
    p.con.print("...text of an earlier run kept in ");
    p.con.print(name);
    p.out.earlier_work_file_kept_in = name;
    p.out.earlier_work_file_of.clear();
    std::string message = p.files.note_of_file(name);
    if (!message.empty()) {
        p.con.end_line();
        p.con.print("...it is the new text of ");
        p.con.print(message);
        p.con.print(": check that message");
        p.out.earlier_work_file_of = message;
    }
    if (p.out.on_earlier_work_file_kept)
        p.out.on_earlier_work_file_kept(p.out);
}

// The work file's other spellings on the host that hold text are kept too,
// under the names still free: the run never empties or deletes them.
void keep_other_spellings(Program& p, const std::vector<std::string>& names) {
    for (const std::string& name : p.files.move_other_spellings(p.st.work_file, names))
        tell_earlier_work_file_kept(p, name);
}

} // namespace

void keep_earlier_work_file(Program& p) {
    ZebState& s = p.st;
    s.work_file_looked_at = true;
    s.work_file_holds_text = true; // until it is known to hold nothing of another run
    std::vector<std::string> names;
    add_keep_names(names, "\\zeb\\", "ZEBSTRIP");
    if (!work_file_holds_bytes(p)) {
        s.work_file_holds_text = false;
        keep_other_spellings(p, names);
        return;
    }
    dos::Failure failure(75); // every name taken: emptying the work file is refused
    for (std::size_t i = 0; i < names.size(); ++i) {
        try {
            p.files.rename(s.work_file, names[i]);
        } catch (const dos::Failure& f) {
            if (f.number() != 58)
                failure = f;
            continue;
        }
        s.work_file_holds_text = false;
        tell_earlier_work_file_kept(p, names[i]);
        keep_other_spellings(
            p, std::vector<std::string>(names.begin() + static_cast<long>(i) + 1, names.end()));
        return;
    }
    throw failure;
}

void show_kept_text(Program& p) {
    const ZebState& s = p.st;
    if (s.kept_text_name.empty())
        return;
    p.con.print("...text of ");
    p.con.print(s.message_path);
    p.con.print(" kept in ");
    p.con.print(s.kept_text_name);
    p.con.end_line();
}

} // namespace zeb
