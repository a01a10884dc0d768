#include "diredit_runner.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace diredit_test {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "diredit-test.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    base_ = pattern;
    work_ = base_ / "work";
    fs::create_directory(work_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Read-only fixtures must not stop the clean-up.
    for (auto& entry : fs::recursive_directory_iterator(base_, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(base_, ec);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

RunResult RunDiredit(const TempDir& dir, const std::vector<std::string>& events,
                     const Environment& env) {
    const fs::path script = dir.base() / "events.txt";
    const fs::path out = dir.base() / "stdout.txt";
    const fs::path err = dir.base() / "stderr.txt";
    std::string text;
    for (const auto& e : events)
        text += e + "\n";
    WriteFile(script, text);

    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        int in_fd = open(script.c_str(), O_RDONLY);
        int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0 || chdir(dir.work().c_str()) != 0)
            _exit(127);
        dup2(in_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        umask(022);
        // A program that waits for ever fails the test instead of hanging it.
        alarm(60);
        setenv("DIREDIT_DISPLAY", "headless", 1);
        unsetenv("DIREDIT_SIZE");
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        execl(DIREDIT_PATH, DIREDIT_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}

std::vector<std::vector<std::string>> Screens(const std::string& out) {
    std::vector<std::vector<std::string>> screens;
    std::istringstream in(out);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("--- ", 0) == 0) {
            inside = !inside;
            if (inside)
                screens.emplace_back();
            continue;
        }
        if (inside)
            screens.back().push_back(line);
    }
    return screens;
}

} // namespace diredit_test
