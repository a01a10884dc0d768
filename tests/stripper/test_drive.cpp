#include "test_drive.h"

#include "dos/console.h"
#include "dos/failure.h"
#include "dos/host_files.h"
#include "dos/keyboard.h"
#include "stripper/run.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zebtest {

namespace {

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

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TestDrive::TestDrive() {
    char tmpl[] = "/tmp/zebstrip-test-XXXXXX";
    if (mkdtemp(tmpl) == nullptr)
        throw std::runtime_error("mkdtemp");
    root_ = tmpl;
}

TestDrive::~TestDrive() {
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(root_, ec))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
}

void TestDrive::put(const std::string& rel, const std::string& bytes) {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string TestDrive::get(const std::string& rel) const {
    return slurp(root_ / rel);
}

bool TestDrive::exists(const std::string& rel) const {
    return fs::exists(root_ / rel);
}

std::map<std::string, std::string> TestDrive::snapshot() const {
    std::map<std::string, std::string> files;
    for (auto& e : fs::recursive_directory_iterator(root_))
        if (e.is_regular_file() && !e.is_symlink()) // what a link points to is not on the drive
            files[fs::relative(e.path(), root_).string()] = slurp(e.path());
    return files;
}

RunResult run_in_process(TestDrive& drive, const std::string& tail, dos::FileServices* files,
                         const std::string& keys) {
    RunResult r;
    dos::HostFiles host(drive.root().string(), drive.root().string());
    ScriptedKeyboard keyboard(keys);
    {
        dos::Console console(dos::Console::Mode::Plain, [&](std::string_view s) { r.out += s; });
        r.status =
            zeb::run_zebstrip(tail, console, keyboard, files != nullptr ? *files : host, r.outcome);
    }
    return r;
}

namespace {

// Runs the built zebstrip from the working directory as it is.
[[noreturn]] void exec_where_we_are(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string exe = ZEBSTRIP_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copies(args);
    for (auto& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
}

} // namespace

[[noreturn]] void exec_zebstrip(TestDrive& drive, const std::vector<std::string>& args) {
    if (chdir(drive.root().c_str()) != 0)
        _exit(126);
    setenv("ZEBSTRIP_DRIVE", drive.root().c_str(), 1);
    exec_where_we_are(args);
}

namespace {

// A run that hangs is ended after a generous limit, so that the test fails
// instead of waiting forever; no result depends on how long a run takes.
int wait_for(pid_t pid) {
    int status = 0;
    for (int tick = 0; waitpid(pid, &status, WNOHANG) == 0; ++tick) {
        if (tick == 12'000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(10'000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

RunResult run_binary(TestDrive& drive, const std::vector<std::string>& args,
                     const std::string& stdin_bytes) {
    fs::path in = drive.root().string() + ".stdin";
    fs::path out = drive.root().string() + ".stdout";
    fs::path err = drive.root().string() + ".stderr";
    std::ofstream(in, std::ios::binary) << stdin_bytes;
    pid_t pid = fork();
    if (pid == 0) {
        int fin = open(in.c_str(), O_RDONLY);
        int fout = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int ferr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fin, 0);
        dup2(fout, 1);
        dup2(ferr, 2);
        exec_zebstrip(drive, args);
    }
    RunResult r;
    r.status = wait_for(pid);
    r.out = slurp(out);
    r.err = slurp(err);
    fs::remove(in);
    fs::remove(out);
    fs::remove(err);
    return r;
}

int run_binary_hostile(TestDrive& drive, const std::vector<std::string>& args, Hostile how) {
    fs::path gone = drive.root().string() + ".gone";
    fs::create_directory(gone);
    pid_t pid = fork();
    if (pid == 0) {
        if (how == Hostile::StandardHandlesClosed) {
            close(0);
            close(1);
            close(2);
            exec_zebstrip(drive, args);
        }
        int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, 0);
        dup2(null_fd, 1);
        if (chdir(how == Hostile::WorkingDirectoryRemoved ? gone.c_str() : drive.root().c_str()) !=
            0)
            _exit(126);
        if (how == Hostile::WorkingDirectoryRemoved && rmdir(gone.c_str()) != 0)
            _exit(126);
        setenv("ZEBSTRIP_DRIVE", how == Hostile::DriveIsHostRoot ? "/" : drive.root().c_str(), 1);
        exec_where_we_are(args);
    }
    int status = wait_for(pid);
    std::error_code ec;
    fs::remove(gone, ec);
    return status;
}

int run_binary_with_reader_gone(TestDrive& drive, const std::vector<std::string>& args) {
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    close(ends[0]);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(ends[1], 1);
        int fin = open("/dev/null", O_RDONLY);
        dup2(fin, 0);
        signal(SIGPIPE, SIG_DFL); // as from a shell, whatever the test runner ignores
        exec_zebstrip(drive, args);
    }
    close(ends[1]);
    return wait_for(pid);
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
    int zone = ((after - 1) / 14 + 1) * 14 + 1;
    return first + std::string(static_cast<std::size_t>(zone - after), ' ') + " " +
           std::to_string(statement) + " \r\n";
}

} // namespace zebtest
