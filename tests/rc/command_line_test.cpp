// The win16rc program: exit status, messages and what it leaves on disk.
#include <gtest/gtest.h>

#include "support/files.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test works in a scratch directory of its own. Put and Get take names relative to it, and
// Run starts the program there, so the same short names serve as arguments.
class CommandLine : public ::testing::Test {
  protected:
    void Put(const std::string& name, const std::string& text) {
        support::WriteFile(dir_ / name, text);
    }
    std::string Get(const std::string& name) { return support::ReadFileOrEmpty(dir_ / name); }
    // Runs win16rc with `arguments` in the scratch directory; gives its exit
    // status and leaves its error output in "stderr.txt".
    int Run(const std::vector<std::string>& arguments) {
        support::Command command;
        command.program = WIN16RC_PATH;
        command.args = arguments;
        command.working_directory = dir_;
        command.out = support::Handle::Inherit;
        support::Finished f = support::Run(command);
        // Written anew by each Run, so Get("stderr.txt") shows the messages of the latest run
        // only.
        support::WriteFile(dir_ / "stderr.txt", f.err);
        // A program that did not exit by itself gives -1, which none of the statuses expected
        // below (0, 1 and 2) can match.
        return f.exited ? f.status : -1;
    }

    // Must stay above dir_, since members are initialized in order of declaration and dir_ takes
    // its value from temp_.
    support::TempDir temp_{"win16rc-cli"};
    fs::path dir_ = temp_.path();
};

} // namespace

TEST_F(CommandLine, WritesTheTablesAndTheDependencies) {
    Put("ids.h", "#define IDM_VER 1000\n");
    Put("app.rc", "#include \"ids.h\"\nMenu MENU BEGIN MENUITEM \"&Ver!\", IDM_VER END\n");
    ASSERT_EQ(Run({"-o", "app.cpp", "--depfile", "app.d", "app.rc"}), 0) << Get("stderr.txt");
    EXPECT_NE(Get("app.cpp").find("{1000, \"&Ver!\"}"), std::string::npos);
    const std::string deps = Get("app.d");
    // rfind with position 0 can match only at the start, so the dependency rule must begin with
    // the output's full path although the command line gave just "app.cpp".
    EXPECT_EQ(deps.rfind((dir_ / "app.cpp").string() + ":", 0), 0u) << deps;
    EXPECT_NE(deps.find((dir_ / "ids.h").string()), std::string::npos) << deps;
    EXPECT_EQ(Get("stderr.txt"), "");
}

TEST_F(CommandLine, BadScriptFailsAndLeavesNoOutput) {
    // Planted so that the last check proves the failing run removed an existing output, not merely
    // that it wrote none.
    Put("app.cpp", "stale output of an earlier run");
    Put("app.rc", "Menu MENU\nBEGIN\n  MENUITEM \"&Ver!\" 1000\nEND\n");
    EXPECT_EQ(Run({"-o", "app.cpp", "app.rc"}), 1);
    EXPECT_EQ(Get("stderr.txt"), "app.rc:3: expected ',' after the item's text, found '1000'\n");
    EXPECT_FALSE(fs::exists(dir_ / "app.cpp"));
}

TEST_F(CommandLine, UnreadableScriptAndWrongUse) {
    EXPECT_EQ(Run({"-o", "out.cpp", "missing.rc"}), 1);
    EXPECT_EQ(Get("stderr.txt"), "missing.rc: cannot read the file (No such file or directory)\n");
    // Wrong use has a status of its own, 2, while a script that cannot be read or compiled gives
    // 1.
    EXPECT_EQ(Run({"missing.rc"}), 2); // no -o
    EXPECT_NE(Get("stderr.txt").find("usage: win16rc"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "out.cpp"));
}
