#include "dos/breaks.h"

#include "dos/console.h"
#include "dos/terminal_mode.h"

#include <csignal>
#include <initializer_list>

namespace dos {

namespace {

volatile std::sig_atomic_t holding = 0;
volatile std::sig_atomic_t pending = 0;

extern "C" void on_break(int sig) {
    if (holding) {
        pending = sig;
        return;
    }
    restore_keyboard();
    give_back_screen();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void install_break_handling() {
    struct sigaction sa {};
    sa.sa_handler = on_break;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

void hold_breaks() {
    holding = 1;
}

bool release_breaks() {
    holding = 0;
    bool came = pending != 0;
    pending = 0;
    return came;
}

} // namespace dos
