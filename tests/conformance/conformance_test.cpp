// Each conformance program run headless on its key script: its log must be
// the one Windows gave on the same keys (windows/<program>.log, as the Wine
// check records it) apart from the expected differences.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "log_compare.h"
#include "support/files.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> Programs() {
    std::vector<std::string> programs;
    std::istringstream in(CONFORM_PROGRAMS);
    for (std::string name; std::getline(in, name, ',');)
        programs.push_back(name);
    return programs;
}

// The key script as the headless display reads it: the waits for a window
// ("wait TITLE", "gone TITLE") and where a click goes on Wine (after " @ ")
// are for Wine alone.
std::string HeadlessKeys(const std::string& script) {
    std::istringstream in(script);
    std::string keys;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("wait ", 0) == 0 || line.rfind("gone ", 0) == 0)
            continue;
        keys += line.substr(0, line.find(" @ ")) + "\n";
    }
    return keys;
}

class Conformance : public testing::TestWithParam<std::string> {};

TEST_P(Conformance, LogsWhatWindowsLogs) {
    const std::string program = GetParam();
    const std::string source = CONFORM_SOURCE_DIR;
    support::TempDir dir("conformance");
    support::Command command;
    command.program = std::string(CONFORM_BIN_DIR) + "/conform_" + program;
    command.environment = {{"DIREDIT_DISPLAY", "headless"}};
    command.working_directory = dir.path();
    command.input = HeadlessKeys(support::ReadFile(source + "/" + program + ".keys"));
    support::Finished run = support::Run(command);
    ASSERT_TRUE(run.exited) << run.err;
    ASSERT_NE(run.status, 3) << "the key script ended before the program did\n" << run.err;

    std::string problem;
    auto expected = conformance::ReadExpectedDifferences(
        support::ReadFile(source + "/expected-differences"), &problem);
    ASSERT_EQ(problem, "");
    std::string standin = support::ReadFile(dir.path() / "CONFORM.LOG");
    std::string windows = support::ReadFile(source + "/windows/" + program + ".log");
    EXPECT_EQ(conformance::Difference(conformance::Compared(standin, program, expected),
                                      conformance::Compared(windows, program, expected)),
              "");
}

INSTANTIATE_TEST_SUITE_P(Programs, Conformance, testing::ValuesIn(Programs()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
