#include "bad_place_mount.h"

#include "support/files.h"
#include "support/process.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace support {

namespace {

// What the program writes to standard output up to its first line end, or
// up to its end; bounded, so that a program that hangs cannot stop the test.
std::string first_line(int fd) {
    std::string text;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    while (text.size() < 4096 && poll(&p, 1, 60'000) == 1 && read(fd, &c, 1) == 1) {
        text += c;
        if (c == '\n')
            break;
    }
    return text;
}

} // namespace

BadPlaceMount::BadPlaceMount(const std::string& program, const fs::path& source,
                             const BadPlace& bad)
    : mount_point_(work_.path() / "mnt"), log_(work_.path() / "reads.log") {
    fs::create_directory(mount_point_);
    fs::path errors = work_.path() / "errors.txt";
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Command command;
    command.program = program;
    command.args = {source.string(),
                    mount_point_.string(),
                    bad.file,
                    std::to_string(bad.offset),
                    bad.once ? "once" : "every",
                    log_.string()};
    if (bad.refuses_mode_changes)
        command.args.push_back("no-chmod");
    command.in = Handle::Null;
    command.out_fd = ends[1];
    command.err_fd = err;
    try {
        pid_ = Start(command);
    } catch (...) {
        close(ends[0]);
        close(ends[1]);
        close(err);
        throw;
    }
    close(ends[1]);
    close(err);
    said_ = ends[0];
    if (first_line(said_) != "mounted\n") {
        stop();
        throw MountUnavailable(program + " could not mount " + mount_point_.string() + ": " +
                               ReadFileOrEmpty(errors));
    }
}

BadPlaceMount::~BadPlaceMount() {
    stop();
}

void BadPlaceMount::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        Wait(pid_);
        pid_ = -1;
    }
    // Left mounted only by a program that was killed; a mount point that is
    // not mounted refuses this harmlessly.
    umount2(mount_point_.c_str(), MNT_DETACH);
    if (said_ >= 0) {
        close(said_);
        said_ = -1;
    }
}

std::string BadPlaceMount::reads() const {
    return ReadFileOrEmpty(log_);
}

int BadPlaceMount::failed_reads() const {
    std::string log = reads();
    int failed = 0;
    for (std::size_t at = log.find(" EIO\n"); at != std::string::npos;
         at = log.find(" EIO\n", at + 1))
        ++failed;
    return failed;
}

} // namespace support
