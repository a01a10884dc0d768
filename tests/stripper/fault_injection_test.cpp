// A failing file-services implementation under a run of two messages: every
// file operation in turn fails, with a full disk, a refusal and a disk error.

#include "dos/breaks.h"
#include "dos/failure.h"
#include "dos/host_files.h"
#include "stripper/host/run_report.h"
#include "test_drive.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using zebtest::crlf;
using zebtest::TestDrive;

struct Op {
    int index = 0; // counted from 1
    std::string kind;
    std::string name;   // DOS name, for handle operations the name it was opened with
    bool write = false; // handle opened for writing
};

// Passes every operation to the host file services, unless decide() returns
// a failure number for it: then the operation is not done (a close still
// releases its handle) and fails with that number.
class FailingFiles : public dos::FileServices {
  public:
    FailingFiles(dos::FileServices& real, std::function<int(const Op&)> decide)
        : real_(real), decide_(std::move(decide)) {}

    std::vector<Op> log;

    int open_read(const std::string& name) override {
        step("open_read", name, false);
        int h = real_.open_read(name);
        handles_[h] = {name, false};
        return h;
    }
    int open_write(const std::string& name) override {
        step("open_write", name, true);
        int h = real_.open_write(name);
        handles_[h] = {name, true};
        return h;
    }
    std::size_t read(int h, char* b, std::size_t n) override {
        step("read", handles_[h].first, handles_[h].second);
        return real_.read(h, b, n);
    }
    void write(int h, const char* b, std::size_t n) override {
        step("write", handles_[h].first, handles_[h].second);
        real_.write(h, b, n);
    }
    void close(int h) override {
        auto [name, w] = handles_[h];
        handles_.erase(h);
        int failure = decide_(record("close", name, w));
        real_.close(h);
        if (failure != 0)
            throw dos::Failure(failure);
    }
    void remove(const std::string& name) override {
        step("remove", name, false);
        real_.remove(name);
    }
    void rename(const std::string& from, const std::string& to) override {
        step("rename", from + ">" + to, false);
        real_.rename(from, to);
    }
    void write_out() override {
        step("write_out", "", false);
        real_.write_out();
    }

  private:
    const Op& record(const std::string& kind, const std::string& name, bool w) {
        log.push_back(Op{static_cast<int>(log.size()) + 1, kind, name, w});
        return log.back();
    }
    void step(const std::string& kind, const std::string& name, bool w) {
        if (int failure = decide_(record(kind, name, w)))
            throw dos::Failure(failure);
    }

    dos::FileServices& real_;
    std::function<int(const Op&)> decide_;
    std::map<int, std::pair<std::string, bool>> handles_;
};

const std::string kList = "\\LIST.TXT";
const std::string kWork = "\\zeb\\zebstrip.$$$";
const std::string kTail = "/C:N0CALL /F:\\LIST.TXT";
const std::string kPath1 = "zeb/mail/mail1/M_000001.MES";
const std::string kPath2 = "zeb/mail/mail2/M_000012.MES";

std::string long_body() {
    std::vector<std::string> lines{"SB ALL @ WW < N1ABC", "R:921203/1200z @:N0CALL #:1",
                                   "R:921203/1100z @:W6XYZ #:77"};
    for (int i = 0; i < 40; ++i)
        lines.push_back("Line " + std::to_string(i) +
                        " of a bulletin long enough to span buffers.");
    lines.push_back("R:921203/1000z @:LATE #:5");
    lines.push_back("73");
    return crlf(lines);
}

struct Fixture {
    std::string msg1 = long_body();
    std::string msg2 = crlf({"SP N0CALL", "R:921204/0800z @:N0CALL #:12", "Short."});
    std::string want1;
    std::string want2 = crlf({"SP N0CALL", "R:921204/0800z @:N0CALL #:12", "Short."});
    Fixture() {
        std::string stripped = msg1;
        stripped.erase(stripped.find("R:921203/1200z"),
                       std::string("R:921203/1200z @:N0CALL #:1\r\n").size());
        stripped.erase(stripped.find("R:921203/1000z"),
                       std::string("R:921203/1000z @:LATE #:5\r\n").size());
        want1 = stripped;
    }
    void fill(TestDrive& d) const {
        d.put(kPath1, msg1);
        d.put(kPath2, msg2);
        d.put("LIST.TXT",
              crlf({"R:921203/1200z @:N0CALL #:1", "other", "R:921204/0800z @:N0CALL #:12"}));
        d.put("zeb/CONFIG.SYS", "files=20\r\n");
        d.put("OTHER.TXT", "unrelated\r\n");
    }
};

// The statements an operation can fail at; 0 for the quiet clean-up steps.
std::set<unsigned> statements_for(const Op& op, bool in_clean_up) {
    bool list = op.name == kList;
    bool work = op.name == kWork;
    if (op.kind == "write_out")
        return {11250};
    if (op.kind == "open_read")
        return list   ? std::set<unsigned>{10340}
               : work ? std::set<unsigned>{11100}
                      : std::set<unsigned>{10930};
    if (op.kind == "open_write")
        return work ? std::set<unsigned>{10920} : std::set<unsigned>{11120};
    if (op.kind == "read")
        return list   ? std::set<unsigned>{10380, 10390}
               : work ? std::set<unsigned>{11150, 11160}
                      : std::set<unsigned>{10940, 10950};
    if (op.kind == "write")
        return work ? std::set<unsigned>{10956, 10980, 11020, 11080}
                    : std::set<unsigned>{11170, 11200};
    if (op.kind == "close") {
        if (list)
            return {11250};
        if (work)
            return op.write ? std::set<unsigned>{11080} : std::set<unsigned>{11190};
        return op.write ? std::set<unsigned>{11200} : std::set<unsigned>{11090};
    }
    if (op.kind == "remove") {
        if (list)
            return {11260};
        if (work)
            return in_clean_up ? std::set<unsigned>{11270} : std::set<unsigned>{11210};
        return {11110};
    }
    return {};
}

// The statement in the one failure line of the output, or 0 when none.
unsigned printed_statement(const std::string& out, int failure) {
    std::string item = std::string(" ").append(std::to_string(failure)).append(" ");
    std::size_t at = out.find(item);
    if (at == std::string::npos)
        return 0;
    std::size_t end = out.find(" \r\n", at + item.size());
    if (end == std::string::npos)
        return 0;
    std::string rest = out.substr(at + item.size(), end - at - item.size());
    return static_cast<unsigned>(std::stoul(rest));
}

TEST(FaultInjection, EveryFileOperationFailingInTurn) {
    Fixture fx;
    int total = 0;
    {
        TestDrive d;
        fx.fill(d);
        dos::HostFiles host(d.root().string(), d.root().string());
        FailingFiles clean(host, [](const Op&) { return 0; });
        auto r = zebtest::run_in_process(d, kTail, &clean);
        ASSERT_EQ(d.get(kPath1), fx.want1);
        ASSERT_EQ(d.get(kPath2), fx.want2);
        total = static_cast<int>(clean.log.size());
    }
    ASSERT_GT(total, 30);

    for (int failure : {61, 75, 57}) {
        for (int n = 1; n <= total; ++n) {
            SCOPED_TRACE("failure " + std::to_string(failure) + " at operation " +
                         std::to_string(n));
            TestDrive d;
            fx.fill(d);
            auto before = d.snapshot();
            dos::HostFiles host(d.root().string(), d.root().string());
            FailingFiles files(host, [&](const Op& op) { return op.index == n ? failure : 0; });
            auto r = zebtest::run_in_process(d, kTail, &files);
            EXPECT_EQ(r.status, 0);

            ASSERT_GE(static_cast<int>(files.log.size()), n);
            const Op& failed = files.log[static_cast<std::size_t>(n - 1)];
            bool in_clean_up = false;
            for (int i = 0; i < n - 1; ++i)
                in_clean_up =
                    in_clean_up || files.log[static_cast<std::size_t>(i)].kind == "write_out";
            std::set<unsigned> expected = statements_for(failed, in_clean_up);
            ASSERT_FALSE(expected.empty()) << failed.kind << " " << failed.name;
            bool quiet = expected.count(10340) || expected.count(11260) || expected.count(11270);
            unsigned printed = printed_statement(r.out, failure);
            if (quiet)
                EXPECT_EQ(printed, 0U) << r.out;
            else
                EXPECT_TRUE(expected.count(printed)) << failed.kind << " " << failed.name << "\n"
                                                     << r.out;

            // The report names the file whose operation failed.
            ASSERT_FALSE(r.outcome.failures.empty());
            const zeb::FailureRecord& told = r.outcome.failures.front();
            EXPECT_TRUE(expected.count(told.statement)) << told.statement;
            if (told.role != zeb::FileRole::OpenFiles) {
                EXPECT_EQ(told.file, failed.name) << failed.kind << " at " << told.statement;
            }

            // Every message text survives: rewritten or unchanged, never lost.
            std::string m1 = d.get(kPath1), m2 = d.get(kPath2);
            EXPECT_TRUE(m1 == fx.want1 || m1 == fx.msg1) << m1;
            EXPECT_TRUE(m2 == fx.want2 || m2 == fx.msg2) << m2;

            // Nothing outside the mail tree changed; the list file is gone unless
            // deleting it was the step that failed; no work file is left.
            auto after = d.snapshot();
            for (const auto& [path, bytes] : before) {
                if (path.rfind("zeb/mail/", 0) == 0 || path == "LIST.TXT")
                    continue;
                EXPECT_EQ(after[path], bytes) << path;
            }
            for (const auto& [path, bytes] : after)
                EXPECT_TRUE(before.count(path)) << "new file " << path;
            EXPECT_EQ(d.exists("LIST.TXT"), expected.count(11260) == 1);

            // The run ended through the clean-up.
            bool wrote_out = false;
            for (int i = n - 1; i < static_cast<int>(files.log.size()); ++i)
                wrote_out = wrote_out || files.log[static_cast<std::size_t>(i)].kind == "write_out";
            EXPECT_TRUE(wrote_out || in_clean_up);
        }
    }
}

// Fails the writing of the second message at the given kind of step and every
// later attempt to create that message file, so that its text cannot go back.
struct Unwritable {
    Fixture fx;
    TestDrive d;
    std::string message = "\\zeb\\mail\\mail1\\M_000001.MES";
    bool fail_rename = false;
    zebtest::RunResult run() {
        fx.fill(d);
        dos::HostFiles host(d.root().string(), d.root().string());
        bool deleted = false;
        FailingFiles files(host, [&](const Op& op) {
            if (op.kind == "remove" && op.name == message)
                deleted = true;
            if (deleted && op.kind == "write" && op.name == message)
                return 61;
            if (deleted && op.kind == "close" && op.name == message && op.write)
                return 61;
            if (fail_rename && op.kind == "rename")
                return 75;
            return 0;
        });
        return zebtest::run_in_process(d, kTail, &files);
    }
};

TEST(FaultInjection, TextThatCannotGoBackIsKeptBesideTheMessage) {
    Unwritable u;
    auto r = u.run();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(u.d.get("zeb/mail/mail1/M_000001.SAV"), u.fx.want1);
    EXPECT_EQ(u.d.get(kPath2), u.fx.msg2) << "the run stopped at the failure";
    EXPECT_FALSE(u.d.exists("zeb/zebstrip.$$$"));
    EXPECT_NE(r.out.find("...text of \\zeb\\mail\\mail1\\M_000001.MES kept in "
                         "\\zeb\\mail\\mail1\\M_000001.SAV\r\n"),
              std::string::npos)
        << r.out;
    auto report = zeb::host::report_lines(r.outcome, false);
    EXPECT_EQ(report.back(), "zebstrip: the new text of \\zeb\\mail\\mail1\\M_000001.MES could not "
                             "be written back; it is kept in \\zeb\\mail\\mail1\\M_000001.SAV");
}

TEST(FaultInjection, EarlierKeptTextIsNeverReplaced) {
    Unwritable u;
    u.d.put("zeb/mail/mail1/M_000001.SAV", "kept by an earlier run");
    auto r = u.run();
    EXPECT_EQ(u.d.get("zeb/mail/mail1/M_000001.SAV"), "kept by an earlier run");
    EXPECT_EQ(u.d.get("zeb/mail/mail1/M_000001.S01"), u.fx.want1);
    EXPECT_NE(r.out.find("kept in \\zeb\\mail\\mail1\\M_000001.S01"), std::string::npos) << r.out;
}

TEST(FaultInjection, WhenNoNameCanBeGivenTheWorkFileIsLeftAndNamed) {
    Unwritable u;
    u.fail_rename = true;
    auto r = u.run();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(u.d.get("zeb/zebstrip.$$$"), u.fx.want1);
    EXPECT_NE(r.out.find("kept in \\zeb\\zebstrip.$$$\r\n"), std::string::npos) << r.out;
}

TEST(FaultInjection, BreakDuringCopyBackWaitsThenEndsThroughCleanUp) {
    dos::install_break_handling();
    Fixture fx;
    TestDrive d;
    fx.fill(d);
    dos::HostFiles host(d.root().string(), d.root().string());
    bool raised = false;
    FailingFiles files(host, [&](const Op& op) {
        if (!raised && op.kind == "write" && op.name == "\\zeb\\mail\\mail1\\M_000001.MES") {
            raised = true;
            std::raise(SIGTERM); // held: the copy-back goes on
        }
        return 0;
    });
    auto r = zebtest::run_in_process(d, kTail, &files);
    EXPECT_TRUE(raised);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(d.get(kPath1), fx.want1);
    EXPECT_EQ(d.get(kPath2), fx.msg2) << "the run ended after the first message";
    EXPECT_FALSE(d.exists("LIST.TXT"));
    EXPECT_FALSE(d.exists("zeb/zebstrip.$$$"));
    EXPECT_FALSE(dos::release_breaks()) << "the break was taken";
}

} // namespace
