// Times diredit's start-up on the headless display: from starting the
// program, with "screen" as its first event, to the end of the first printed
// screen on its standard output.  The floor program does the least that
// screen needs (one read of the whole DIRMES.SYS); both run in turns in the
// same rounds, and the medians and their ratio are printed.  A measurement:
// it checks nothing.
//
//   first_screen_bench DIREDIT FLOOR DIR [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
const char kEnd[] = "--- end of screen ---";

// Seconds from the spawn to the end of the first screen, or -1.
double FirstScreen(const char* program) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        return -1;
    // The whole script is in the pipe before the program starts.
    const char script[] = "screen\n";
    if (write(in[1], script, sizeof script - 1) < 0)
        return -1;
    close(in[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in[0]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char* argv[] = {const_cast<char*>(program), nullptr};

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    double took = -1;
    if (spawned == 0) {
        std::string seen;
        char chunk[65536];
        ssize_t n;
        while ((n = read(out[0], chunk, sizeof chunk)) > 0) {
            seen.append(chunk, static_cast<std::size_t>(n));
            if (seen.find(kEnd) != std::string::npos) {
                took = std::chrono::duration<double>(Clock::now() - start).count();
                break;
            }
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return took;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DIREDIT FLOOR DIR [RUNS]\n", argv[0]);
        return 0;
    }
    const int runs = argc > 4 ? std::atoi(argv[4]) : 200;
    if (chdir(argv[3]) != 0) {
        std::perror(argv[3]);
        return 0;
    }
    setenv("DIREDIT_DISPLAY", "headless", 1);
    std::vector<double> editor, floor;
    for (int run = -5; run < runs; ++run) { // five rounds warm the caches
        const double f = FirstScreen(argv[2]);
        const double e = FirstScreen(argv[1]);
        if (run >= 0 && f > 0 && e > 0) {
            floor.push_back(f);
            editor.push_back(e);
        }
    }
    if (editor.empty()) {
        std::printf("first screen headless: no figures (a program printed no screen)\n");
        return 0;
    }
    const double e = Median(editor), f = Median(floor);
    std::printf("first screen headless, median of %zu runs: floor %.2f ms, diredit %.2f ms\n",
                editor.size(), f * 1000, e * 1000);
    std::printf("  diredit / one-read floor: %.2f (goal: at most 1.5)\n", e / f);
    return 0;
}
