/*
 * Collects what a forked child writes, either by polling a pseudo-terminal's master side or from
 * two files that take its descriptors 1 and 2.
 */
#include "child_output.h"

#include "support/files.h"
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace zebtest {

std::string drain_pty(int master) {
    std::string out;
    char buf[512];
    // Data does not reset the count, so 3000 empty polls of 10 ms, about 30 seconds in all, end
    // the wait.
    for (int idle = 0; idle < 3000;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) {
            ++idle;
            continue;
        }
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0)
            break; // the child has ended: the other side is closed
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

RedirectedRun run_redirected(const TestDrive& d, const std::function<int()>& body) {
    std::string log = d.root().string() + ".log";
    std::string err = d.root().string() + ".err";
    pid_t pid = support::Fork([&] {
        dup2(open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        return body();
    });
    RedirectedRun run;
    // The child must have ended before its files are read, or the output could be cut short.
    run.status = support::Wait(pid).raw;
    run.out = support::ReadFileOrEmpty(log);
    run.err = support::ReadFileOrEmpty(err);
    unlink(log.c_str());
    unlink(err.c_str());
    return run;
}

} // namespace zebtest
