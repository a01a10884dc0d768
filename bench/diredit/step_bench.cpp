// Times diredit's scroll step: the whole program runs on a back end that
// feeds it PgDn (and PgUp on the way back) and notes the time from handing
// out one step to being asked for the next, which covers the page fill of 22
// rows, the painting into the grid and showing it on the display.  On the
// terminal display the output goes to a file, so the bytes each step sends
// are counted exactly.  Prints figures; it checks nothing.
//
//   diredit_step_bench headless|terminal DIR [STEPS]
//
// DIR holds the DIRMES.SYS to load (5000 records give 228 pages).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <windows.h>

#include "headless/headless_backend.h"
#include "screen/backend.h"
#include "term/terminal_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

class SteppingBackend : public win16::Backend {
  public:
    SteppingBackend(std::unique_ptr<win16::Backend> display, int steps, int counted_fd)
        : display_(std::move(display)), steps_(steps), counted_fd_(counted_fd) {}

    int Width() const override { return display_->Width(); }
    int Height() const override { return display_->Height(); }
    void Present(const win16::CellGrid& grid) override { display_->Present(grid); }
    void Shutdown() override { display_->Shutdown(); }

    win16::InputEvent NextEvent() override {
        Clock::time_point now = Clock::now();
        if (handed_ > 0) {
            micros_.push_back(std::chrono::duration<double, std::micro>(now - started_).count());
            bytes_.push_back(static_cast<double>(Written() - written_at_start_));
        }
        win16::InputEvent event;
        event.kind = win16::InputEvent::Kind::Key;
        if (!count_box_closed_) {
            count_box_closed_ = true;
            event.vk = VK_RETURN;
            event.ch = '\r';
            return event;
        }
        if (handed_ == steps_) {
            event.kind = win16::InputEvent::Kind::End;
            return event;
        }
        // Down to the last page and back up again, so that every step shows
        // a new page.
        constexpr int kLastPage = 227;
        int leg = handed_ / kLastPage;
        event.vk = leg % 2 == 0 ? VK_NEXT : VK_PRIOR;
        ++handed_;
        written_at_start_ = Written();
        started_ = Clock::now();
        return event;
    }

    const std::vector<double>& micros() const { return micros_; }
    const std::vector<double>& bytes() const { return bytes_; }

  private:
    long Written() const { return counted_fd_ < 0 ? 0 : lseek(counted_fd_, 0, SEEK_CUR); }

    std::unique_ptr<win16::Backend> display_;
    int steps_;
    int counted_fd_;
    bool count_box_closed_ = false;
    int handed_ = 0;
    long written_at_start_ = 0;
    Clock::time_point started_;
    std::vector<double> micros_;
    std::vector<double> bytes_;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "headless") != 0 && std::strcmp(argv[1], "terminal"))) {
        std::fprintf(stderr, "usage: %s headless|terminal DIR [STEPS]\n", argv[0]);
        return 2;
    }
    bool terminal = std::strcmp(argv[1], "terminal") == 0;
    int steps = argc > 3 ? std::atoi(argv[3]) : 1000;
    if (chdir(argv[2]) != 0) {
        std::perror(argv[2]);
        return 2;
    }

    std::istringstream no_input;
    std::ostringstream no_output;
    std::unique_ptr<win16::Backend> display;
    int counted_fd = -1;
    std::FILE* screen_file = nullptr;
    std::FILE* keyboard = nullptr;
    if (terminal) {
        // A file stands for the terminal: curses takes its size from here.
        setenv("LINES", "25", 1);
        setenv("COLUMNS", "80", 1);
        screen_file = std::fopen("terminal-output.bin", "w");
        keyboard = std::fopen("/dev/null", "r");
        win16::term::TerminalOptions options;
        options.out = screen_file;
        options.in = keyboard;
        options.term_type = "xterm-256color";
        options.install_signal_handlers = false;
        display = win16::term::StartTerminalBackend(options);
        counted_fd = fileno(screen_file);
    } else {
        display = win16::MakeHeadlessBackend(no_input, no_output, no_output, 80, 25);
    }
    if (!display)
        return 2;
    auto stepping = std::make_unique<SteppingBackend>(std::move(display), steps, counted_fd);
    SteppingBackend* bench = stepping.get();
    win16::SetBackend(std::move(stepping));

    char command_line[] = "";
    try {
        WinMain(0x0F00, 0, command_line, SW_SHOWNORMAL);
    } catch (const win16::InputEnded&) {
        // the steps are done
    }
    bench->Shutdown();
    if (screen_file != nullptr) {
        std::fclose(screen_file);
        std::fclose(keyboard);
        std::remove("terminal-output.bin");
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const std::vector<double>& micros = bench->micros();
    std::printf("%s scroll step over %zu steps: median %.1f us, p90 %.1f us, mean %.1f us, "
                "max %.1f us%s\n",
                argv[1], micros.size(), Percentile(micros, 0.5), Percentile(micros, 0.9),
                Mean(micros), Percentile(micros, 1.0), terminal ? "" : " (goal: under 50 us)");
    if (terminal) {
        const std::vector<double>& bytes = bench->bytes();
        std::printf(
            "terminal bytes per step: median %.0f, mean %.0f, max %.0f (goal: under 2048)\n",
            Percentile(bytes, 0.5), Mean(bytes), Percentile(bytes, 1.0));
    }
    std::printf("%s peak resident memory: %ld KB\n", argv[1], usage.ru_maxrss);
    return 0;
}
