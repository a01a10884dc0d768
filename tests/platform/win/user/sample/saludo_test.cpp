// Runs the sample program headless on its script and compares what it prints
// and how it ends; also the exits of the entry when the display is wrong or
// the script ends first.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/process.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome RunSaludo(const std::vector<std::pair<std::string, std::string>>& env,
                  const std::string& script) {
    support::Command command;
    command.program = SALUDO_PATH;
    command.environment = env;
    command.input = script;
    support::Finished f = support::Run(command);
    return {f.exited ? f.status : -1, f.out, f.err};
}

TEST(Saludo, RunsHeadlessFromItsScript) {
    Outcome run = RunSaludo({{"DIREDIT_DISPLAY", "headless"}, {"DIREDIT_SIZE", "40x12"}},
                            support::ReadFile(SALUDO_DIR "/saludo.script"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 5); // 4 + the selected row, 1
    EXPECT_EQ(run.out, support::ReadFile(SALUDO_DIR "/saludo.screens"));
}

TEST(Saludo, EndsWithItsOwnStatusWhenTheScriptEndsFirst) {
    Outcome run = RunSaludo({{"DIREDIT_DISPLAY", "headless"}}, "Down\n");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find(": ended by the end of the input (exit status 3)\n"), std::string::npos);
}

TEST(Saludo, RefusesAnUnknownDisplay) {
    Outcome run = RunSaludo({{"DIREDIT_DISPLAY", "x11"}}, "");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("DIREDIT_DISPLAY=x11"), std::string::npos);
    run = RunSaludo({{"DIREDIT_DISPLAY", "headless"}, {"DIREDIT_SIZE", "big"}}, "");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("DIREDIT_SIZE=big"), std::string::npos);
}

} // namespace
