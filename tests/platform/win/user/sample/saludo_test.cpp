// Runs the sample program headless on its script and compares what it prints
// and how it ends; also the exits of the entry when the display is wrong or
// the script ends first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Outcome RunSaludo(const std::string& env, const std::string& script) {
    // CTest runs the cases as parallel processes: each keeps files of its own.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string base = ::testing::TempDir() + "saludo." + test->name();
    std::string in = base + ".in", out = base + ".out", err = base + ".err";
    std::ofstream(in, std::ios::binary) << script;
    std::string command = env + " " SALUDO_PATH " <" + in + " >" + out + " 2>" + err;
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
}

TEST(Saludo, RunsHeadlessFromItsScript) {
    Outcome run = RunSaludo("DIREDIT_DISPLAY=headless DIREDIT_SIZE=40x12",
                            ReadFile(SALUDO_DIR "/saludo.script"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 5); // 4 + the selected row, 1
    EXPECT_EQ(run.out, ReadFile(SALUDO_DIR "/saludo.screens"));
}

TEST(Saludo, EndsWithItsOwnStatusWhenTheScriptEndsFirst) {
    Outcome run = RunSaludo("DIREDIT_DISPLAY=headless", "Down\n");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("input ended"), std::string::npos);
}

TEST(Saludo, RefusesAnUnknownDisplay) {
    Outcome run = RunSaludo("DIREDIT_DISPLAY=x11", "");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("DIREDIT_DISPLAY=x11"), std::string::npos);
    run = RunSaludo("DIREDIT_DISPLAY=headless DIREDIT_SIZE=big", "");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("DIREDIT_SIZE=big"), std::string::npos);
}

} // namespace
