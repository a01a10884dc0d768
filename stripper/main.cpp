// zebstrip: host entry. Builds the command tail from the arguments, runs the
// program on the DOS stand-in and ends with its exit status, always 0.

#include "dos/breaks.h"
#include "dos/command_tail.h"
#include "dos/console.h"
#include "dos/host_files.h"
#include "dos/keyboard.h"
#include "stripper/run.h"

int main(int argc, char** argv) {
    dos::install_break_handling();
    std::string tail = dos::command_tail_from_args(argc, argv);
    dos::Console console = dos::Console::on_standard_output();
    dos::HostKeyboard keyboard;
    dos::HostFiles files = dos::HostFiles::from_environment();
    return zeb::run_zebstrip(tail, console, keyboard, files);
}
