/*
 * Turns a list of events into one headless run: DireditCommand describes the process, RunDiredit
 * feeds it the script and repacks its result, and LastLine picks out the closing word.
 */
#include "diredit_runner.h"

namespace diredit_test {

support::Command DireditCommand(const TempDir& dir, const Environment& env) {
    support::Command command;
    command.program = DIREDIT_PATH;
    command.working_directory = dir.work();
    command.umask = 022;
    command.unset = {"DIREDIT_SIZE"};
    command.environment = {{"DIREDIT_DISPLAY", "headless"}};
    command.environment.insert(command.environment.end(), env.begin(), env.end());
    return command;
}

RunResult RunDiredit(const TempDir& dir, const std::vector<std::string>& events,
                     const Environment& env) {
    support::Command command = DireditCommand(dir, env);
    // The last event gets its newline too, so the script ends in a complete line.
    for (const auto& e : events)
        command.input += e + "\n";
    support::Finished f = support::Run(command);
    RunResult result;
    result.exit_code = f.exited ? f.status : -1;
    result.out = f.out;
    result.err = f.err;
    return result;
}

std::string LastLine(const std::string& text) {
    std::string trimmed = text;
    // Drops trailing newlines first: "a\nb\n\n" gives "b", and empty text stays empty.
    while (!trimmed.empty() && trimmed.back() == '\n')
        trimmed.pop_back();
    std::size_t at = trimmed.rfind('\n');
    return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}

} // namespace diredit_test
