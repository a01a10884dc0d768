// The child starter itself: what a test gives reaches the program as it is.
#include "support/process.h"
#include "support/temp_dir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

support::Command Program(const std::string& program, std::vector<std::string> args = {}) {
    support::Command command;
    command.program = program;
    command.args = std::move(args);
    return command;
}

TEST(Process, ArgumentsInputAndDirectoryReachTheProgramUnchanged) {
    // printf repeats its format for each argument, so every one stands in brackets on its own
    // line, and the empty one shows as "[]".
    EXPECT_EQ(support::Run(Program("printf", {"[%s]\n", "a b", "'q'", "$HOME", "*", ""})).out,
              "[a b]\n['q']\n[$HOME]\n[*]\n[]\n");

    support::Command cat = Program("cat");
    // The length of 4 keeps the zero byte and what follows; without it the string would end after
    // "x".
    cat.input = std::string("x\0y\n", 4);
    EXPECT_EQ(support::Run(cat).out, cat.input);

    support::TempDir dir("support test 'quoted' dir");
    // -P prints the path with links resolved, which is why the expected value is made canonical:
    // the temporary directory may lie behind a link.
    support::Command pwd = Program("/bin/pwd", {"-P"});
    pwd.working_directory = dir.path();
    EXPECT_EQ(support::Run(pwd).out, std::filesystem::canonical(dir.path()).string() + "\n");
}

TEST(Process, EnvironmentIsSetOverUnsetAndTheLastValueWins) {
    // Put into the test's own environment first, so that unset has something to remove.
    setenv("SUPPORT_TEST_GONE", "1", 1);
    support::Command env = Program("env");
    env.environment = {{"SUPPORT_TEST_A", "first"}, {"SUPPORT_TEST_A", "last"}};
    env.unset = {"SUPPORT_TEST_GONE"};
    // The leading newline lets a match for "\nNAME=" also find the first line of the output.
    std::string out = "\n" + support::Run(env).out;
    unsetenv("SUPPORT_TEST_GONE");
    EXPECT_NE(out.find("\nSUPPORT_TEST_A=last\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("SUPPORT_TEST_A=first"), std::string::npos) << out;
    EXPECT_EQ(out.find("SUPPORT_TEST_GONE"), std::string::npos) << out;
}

TEST(Process, StatusOfExitsSignalsAndChildrenOfTheTest) {
    EXPECT_EQ(support::Run(Program("false")).status, 1);
    // The signal's default action ends the child inside raise, so the return of 0 is not reached.
    support::Finished killed = support::Wait(support::Fork([] {
        raise(SIGTERM);
        return 0;
    }));
    EXPECT_FALSE(killed.exited);
    EXPECT_EQ(killed.status, 128 + SIGTERM);
    EXPECT_EQ(support::Wait(support::Fork([] { return 7; })).status, 7);
    EXPECT_THROW(support::Run(Program("/no/such/program")), std::runtime_error);
}

TEST(Process, AChildOnAPseudoTerminalHasItAsItsTerminal) {
    support::PtyChild child = support::StartOnPty(Program("tty"));
    std::string out;
    char buffer[256];
    // Reads to the end before waiting; on Linux the read fails with EIO once the child's side is
    // closed, which ends the loop as 0 would.
    for (ssize_t n; (n = read(child.master, buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    close(child.master);
    EXPECT_EQ(support::Wait(child.pid).status, 0) << out;
    EXPECT_EQ(out.rfind("/dev/pts/", 0), 0U) << out;
}

} // namespace
