/*
 * Each SIGWINCH becomes a byte in a pipe, whose read end wakes a poll until TakeResize drains it;
 * ArmResizeSignal must run first.
 */
#include "resize_signal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace win16::term {

namespace {

int g_pipe[2] = {-1, -1};

void Resized(int) {
    // write may change errno, which the interrupted code might be about to test.
    int saved = errno;
    char mark = 'r';
    ssize_t written = write(g_pipe[1], &mark, 1);
    (void)written; // a full pipe already says the size changed
    errno = saved;
}

} // namespace

int ArmResizeSignal() {
    if (g_pipe[0] >= 0)
        return g_pipe[0];
    if (pipe(g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return -1;
    }
    for (int fd : g_pipe) {
        // Without O_NONBLOCK a full pipe would stall the handler, and TakeResize's loop would
        // block once the pipe is empty.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction action {};
    action.sa_handler = Resized;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
    return g_pipe[0];
}

bool TakeResize() {
    if (g_pipe[0] < 0)
        return false;
    bool resized = false;
    char marks[64];
    // Three marks waiting together give one true.
    while (read(g_pipe[0], marks, sizeof marks) > 0)
        resized = true;
    return resized;
}

} // namespace win16::term
