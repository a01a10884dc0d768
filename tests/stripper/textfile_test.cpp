#include "dos/failure.h"
#include "dos/host_files.h"
#include "stripper/textfile.h"
#include "test_drive.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

Lines read_lines(zebtest::TestDrive& drive, const std::string& bytes) {
    drive.put("IN.TXT", bytes);
    dos::HostFiles files(drive.root().string(), drive.root().string());
    zeb::TextChannels ch(files);
    ch.open_input(1, "\\IN.TXT");
    Lines lines;
    while (!ch.at_end(1))
        lines.push_back(ch.read_line(1));
    ch.close(1);
    return lines;
}

std::string write_lines(zebtest::TestDrive& drive, const Lines& lines) {
    dos::HostFiles files(drive.root().string(), drive.root().string());
    zeb::TextChannels ch(files);
    ch.open_output(2, "\\OUT.TXT");
    for (const auto& l : lines)
        ch.write_line(2, l);
    ch.close(2);
    return drive.get("OUT.TXT");
}

TEST(TextLines, ReadingRules) {
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"CR then other byte", "a\rXb", {"a", "Xb"}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"last line without end", "a\r\nlast", {"a", "last"}},
        {"lone LF is ordinary", "a\nb\nc", {"a\nb\nc"}},
        {"LF then CR is ordinary", "a\n\r\nb\r\n", {"a\n\r\nb"}},
        {"LF CR LF CR", "x\n\r\n\rz\r", {"x\n\r\n\rz"}},
        {"NUL left out", std::string("a\0b\r\n\0\r\n", 8), {"ab", ""}},
        {"Ctrl-Z ends the data",
         "a\r\nb\x1a"
         "c\r\nd\r\n",
         {"a", "b"}},
        {"Ctrl-Z first",
         "\x1a"
         "abc",
         {}},
        {"empty file", "", {}},
        {"LF after CR across a buffer edge",
         std::string(511, 'x') + "\r\ny",
         {std::string(511, 'x'), "y"}},
        {"long line over buffers", std::string(2000, 'q') + "\r\n", {std::string(2000, 'q')}},
    };
    for (const Case& c : cases) {
        zebtest::TestDrive drive;
        EXPECT_EQ(read_lines(drive, c.bytes), c.lines) << c.what;
    }
}

TEST(TextLines, LineLongerThanTextMemoryIsFailure14) {
    zebtest::TestDrive drive;
    try {
        read_lines(drive, std::string(40000, 'x'));
        FAIL() << "no failure";
    } catch (const dos::Failure& f) {
        EXPECT_EQ(f.number(), 14);
    }
}

TEST(TextLines, WritingAddsCrLfAndNothingElse) {
    zebtest::TestDrive drive;
    EXPECT_EQ(write_lines(drive, {"a", "", std::string(600, 'z')}),
              "a\r\n\r\n" + std::string(600, 'z') + "\r\n");
    EXPECT_EQ(write_lines(drive, {}), "");
}

TEST(TextLines, CopyBackOfLineEndingInLfGainsOneCrLf) {
    zebtest::TestDrive drive;
    // Written as one line "a\nb\n" with CR LF, read back it takes the CR LF into the line.
    std::string first = write_lines(drive, {"a\nb\n"});
    EXPECT_EQ(first, "a\nb\n\r\n");
    Lines again = read_lines(drive, first);
    EXPECT_EQ(again, Lines{"a\nb\n\r\n"});
    EXPECT_EQ(write_lines(drive, again), "a\nb\n\r\n\r\n");
}

TEST(TextLines, ChannelsInUseAndClosedChannels) {
    zebtest::TestDrive drive;
    drive.put("IN.TXT", "x");
    dos::HostFiles files(drive.root().string(), drive.root().string());
    zeb::TextChannels ch(files);
    ch.open_input(1, "\\IN.TXT");
    EXPECT_THROW(ch.open_input(1, "\\IN.TXT"), dos::Failure);
    ch.open_output(3, "\\OUT.TXT");
    ch.write_line(3, "kept");
    ch.close_all();
    EXPECT_FALSE(ch.is_open(1));
    EXPECT_FALSE(ch.is_open(3));
    EXPECT_EQ(drive.get("OUT.TXT"), "kept\r\n");
}

} // namespace
