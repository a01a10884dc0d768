#include "diredit_runner.h"

#include "support/process.h"

namespace diredit_test {

RunResult RunDiredit(const TempDir& dir, const std::vector<std::string>& events,
                     const Environment& env) {
    support::Command command;
    command.program = DIREDIT_PATH;
    command.working_directory = dir.work();
    for (const auto& e : events)
        command.input += e + "\n";
    command.umask = 022;
    command.unset = {"DIREDIT_SIZE"};
    command.environment = {{"DIREDIT_DISPLAY", "headless"}};
    command.environment.insert(command.environment.end(), env.begin(), env.end());
    support::Finished f = support::Run(command);
    RunResult result;
    result.exit_code = f.exited ? f.status : -1;
    result.out = f.out;
    result.err = f.err;
    return result;
}

} // namespace diredit_test
