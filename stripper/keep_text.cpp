#include "stripper/keep_text.h"

#include "dos/failure.h"

#include <string>
#include <vector>

namespace zeb {

namespace {

void close_quietly(TextChannels& ch, int channel) {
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

// \zeb\mail\mail5\M_012345.MES -> M_012345.SAV, .S01 ... .S09 beside it, then in \zeb.
std::vector<std::string> keep_names(const std::string& message_path) {
    std::size_t slash = message_path.find_last_of('\\');
    std::string dir = message_path.substr(0, slash + 1);
    std::string base = message_path.substr(slash + 1);
    base = base.substr(0, base.find('.'));
    std::vector<std::string> names;
    for (const std::string& where : {dir, std::string("\\zeb\\")}) {
        names.push_back(where + base + ".SAV");
        for (int i = 1; i <= 9; ++i)
            names.push_back(where + base + ".S0" + std::to_string(i));
    }
    return names;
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
