/*
 * Lets the tests run the stripper on a throw-away drive in two ways: by calling it inside the test
 * process, or by starting the built program as a child. The in-process run scripts the keyboard
 * and collects console text through a callback. The child runs all start from one prepared
 * command, and each runner then changes only the handles, directory or environment its case needs.
 * Two text builders give the expected bytes for comparison.
 */
#include "test_drive.h"

#include "dos/console.h"
#include "dos/failure.h"
#include "dos/host_files.h"
#include "dos/keyboard.h"
#include "stripper/run.h"
#include "support/files.h"

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zebtest {

namespace {

// Hands out the scripted keys one byte per poll. When they are used up it throws ProgramEnd with
// 0, so a program still asking for keys ends instead of polling forever.
class ScriptedKeyboard : public dos::Keyboard {
  public:
    explicit ScriptedKeyboard(std::string keys) : keys_(std::move(keys)) {}
    std::string poll() override {
        if (keys_.empty())
            throw dos::ProgramEnd{0};
        std::string key(1, keys_.front());
        keys_.erase(0, 1);
        return key;
    }

  private:
    std::string keys_;
};

} // namespace

// rel must not begin with a slash: joining an absolute path with / drops the root, and the write
// would land outside the drive.
void TestDrive::put(const std::string& rel, const std::string& bytes) {
    support::WriteFile(root() / rel, bytes);
}

std::string TestDrive::get(const std::string& rel) const {
    return support::ReadFileOrEmpty(root() / rel);
}

bool TestDrive::exists(const std::string& rel) const {
    return fs::exists(root() / rel);
}

std::map<std::string, std::string> TestDrive::snapshot() const {
    return support::Snapshot(root());
}

RunResult run_in_process(TestDrive& drive, const std::string& tail, dos::FileServices* files,
                         const std::string& keys) {
    RunResult r;
    dos::HostFiles host(drive.root().string(), drive.root().string());
    host.keep_notes_as("zebstrip.message");
    ScriptedKeyboard keyboard(keys);
    {
        // The callback holds r by reference, so r is declared outside this block and outlives the
        // console. The block also destroys the console before r is returned.
        dos::Console console(dos::Console::Mode::Plain, [&](std::string_view s) { r.out += s; });
        r.status =
            zeb::run_zebstrip(tail, console, keyboard, files != nullptr ? *files : host, r.outcome);
    }
    return r;
}

support::Command zebstrip_command(const TestDrive& drive, const std::vector<std::string>& args) {
    support::Command command;
    command.program = ZEBSTRIP_EXE;
    command.args = args;
    command.working_directory = drive.root();
    command.environment = {{"ZEBSTRIP_DRIVE", drive.root().string()}};
    return command;
}

RunResult run_binary(TestDrive& drive, const std::vector<std::string>& args,
                     const std::string& stdin_bytes) {
    support::Command command = zebstrip_command(drive, args);
    command.input = stdin_bytes;
    support::Finished f = support::Run(command);
    // outcome keeps its default value here, since a child process hands back only its status and
    // its two output streams.
    RunResult r;
    r.status = f.status;
    r.out = f.out;
    r.err = f.err;
    return r;
}

int run_binary_hostile(TestDrive& drive, const std::vector<std::string>& args, Hostile how) {
    support::Command command = zebstrip_command(drive, args);
    command.in = command.out = support::Handle::Null;
    command.err = support::Handle::Inherit;
    int gone = -1;
    // gone stays -1 in the cases that open no directory, which is how the close after the run
    // knows whether there is anything to close.
    switch (how) {
    case Hostile::StandardHandlesClosed:
        command.in = command.out = command.err = support::Handle::Closed;
        break;
    case Hostile::WorkingDirectoryRemoved: {
        // Held open by descriptor, the child can start in it after it is gone.
        fs::path dir = drive.root().string() + ".gone";
        fs::create_directory(dir);
        // Opening has to come before the removal, as the path no longer resolves afterwards.
        gone = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fs::remove(dir);
        if (gone < 0)
            return 126;
        command.working_directory.clear();
        command.working_directory_fd = gone;
        break;
    }
    case Hostile::DriveIsHostRoot:
        command.environment = {{"ZEBSTRIP_DRIVE", "/"}};
        break;
    }
    int status = support::Run(command).status;
    if (gone >= 0)
        close(gone);
    return status;
}

int run_binary_with_reader_gone(TestDrive& drive, const std::vector<std::string>& args) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    // Closed before the child starts, so that even its first write finds no reader.
    close(ends[0]);
    support::Command command = zebstrip_command(drive, args);
    command.in = support::Handle::Null;
    command.err = support::Handle::Inherit;
    command.out_fd = ends[1];
    command.default_sigpipe = true; // as from a shell, whatever the test runner ignores
    int status = support::Run(command).status;
    close(ends[1]);
    return status;
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

std::string failure_line(int column, int failure, unsigned statement) {
    std::string first = std::string(" ").append(std::to_string(failure)).append(" ");
    int after = column + static_cast<int>(first.size());
    // Zones are 14 columns wide and start at 1, 15, 29 and so on. From column 1, failure 14 gives
    // " 14 ", so after is 5, zone is 15 and ten spaces are added. Text that ends exactly at a zone
    // start moves on a full zone: after 15 gives 29.
    int zone = ((after - 1) / 14 + 1) * 14 + 1;
    return first + std::string(static_cast<std::size_t>(zone - after), ' ') + " " +
           std::to_string(statement) + " \r\n";
}

} // namespace zebtest
