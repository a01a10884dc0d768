/*
 * Checks how text channels split bytes into lines and write lines back as bytes. Two helpers carry
 * most tests: one puts bytes on a drive and reads them through a channel to the end, the other
 * writes lines through a channel and returns the file's bytes. Reading is checked against a table
 * of cases and against a small unbuffered model fed with random bytes. The remaining tests cover
 * the length limit, copying back, several channels open together, and opening and closing. Many
 * lengths lie around 512 bytes, where a line or its end crosses from one buffer to the next.
 */
#include "basic/text_channels.h"
#include "dos/failure.h"
#include "dos/host_files.h"
#include "test_drive.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

Lines read_lines(zebtest::TestDrive& drive, const std::string& bytes) {
    drive.put("IN.TXT", bytes);
    dos::HostFiles files(drive.root().string(), drive.root().string());
    basic::TextChannels ch(files);
    ch.open_input(1, "\\IN.TXT");
    Lines lines;
    // The end is asked for before each read, so an empty file, or one that begins with Ctrl-Z,
    // gives no lines at all.
    while (!ch.at_end(1))
        lines.emplace_back(ch.read_line(1));
    ch.close(1);
    return lines;
}

std::string write_lines(zebtest::TestDrive& drive, const Lines& lines) {
    dos::HostFiles files(drive.root().string(), drive.root().string());
    basic::TextChannels ch(files);
    ch.open_output(2, "\\OUT.TXT");
    for (const auto& l : lines)
        ch.write_line(2, l);
    // Closed before the file is fetched, so that text still in the channel's buffer is part of
    // what is compared.
    ch.close(2);
    return drive.get("OUT.TXT");
}

TEST(TextLines, ReadingRules) {
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
    };
    // Inputs with NULs give their length explicitly, as a plain literal would stop at the first
    // NUL; the count must follow any change to the bytes. The Ctrl-Z literals are split because a
    // following letter such as c would be taken as another hex digit. In the edge cases 511 bytes
    // come first, so the next byte is the last of a 512-byte buffer.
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
        {"NUL between LF and CR", std::string("a\n\0\rb\r", 6), {"a\n\rb"}},
        {"NUL right after the line's first bytes", std::string("\0\0x\0\r\0", 6), {"x", ""}},
        {"LF ends one buffer, CR starts the next",
         std::string(511, 'x') + "\n\rz\r",
         {std::string(511, 'x') + "\n\rz"}},
        {"LF then NULs up to the buffer edge, CR after it",
         "v\n" + std::string(510, '\0') + "\rw\r",
         {"v\n\rw"}},
        {"Ctrl-Z in the second buffer",
         std::string(600, 'k') + "\x1a\r\nnot read",
         {std::string(600, 'k')}},
    };
    for (const Case& c : cases) {
        zebtest::TestDrive drive;
        EXPECT_EQ(read_lines(drive, c.bytes), c.lines) << c.what;
    }
}

// The rules taken byte by byte, with no buffers, as the model to compare with.
Lines lines_by_the_rules(const std::string& bytes) {
    // Without a Ctrl-Z, find gives npos and substr keeps everything.
    std::string data = bytes.substr(0, bytes.find('\x1a'));
    Lines lines;
    std::size_t i = 0;
    while (i < data.size()) {
        std::string line;
        bool after_lf = false;
        while (i < data.size()) {
            char ch = data[i++];
            // Skipping a NUL leaves after_lf as it was, so a CR that follows LF and NUL is still
            // ordinary: "a", LF, NUL, CR, "b", CR is the single line "a", LF, CR, "b".
            if (ch == '\0')
                continue;
            if (ch == '\r' && !after_lf) {
                // Only an LF directly after the CR belongs to the line end. With a NUL between
                // them, the LF begins the next line.
                if (i < data.size() && data[i] == '\n')
                    ++i;
                break;
            }
            line.push_back(ch);
            // An ordinary CR clears this again, so in LF CR CR the first CR is kept and the second
            // ends the line.
            after_lf = ch == '\n';
        }
        // Also reached when the data runs out, so a last line without an end counts, and so does
        // one made only of NULs, as an empty line.
        lines.push_back(line);
    }
    return lines;
}

TEST(TextLines, RandomBytesReadAsTheRulesSay) {
    // The fixed seed makes the same rounds come up on every run, so the round number in a failure
    // message is enough to find the input again.
    std::mt19937 random(1992);
    const char alphabet[] = {'a', 'b', '\r', '\n', '\0'};
    zebtest::TestDrive drive;
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 1599, enough to cross three buffer edges.
        std::string bytes(random() % 1600, 'a');
        for (char& ch : bytes)
            ch = alphabet[random() % sizeof alphabet];
        if (round % 10 == 0 && !bytes.empty())
            bytes[random() % bytes.size()] = '\x1a';
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(read_lines(drive, bytes), lines_by_the_rules(bytes));
    }
}

TEST(TextLines, LineLongerThanTextMemoryIsFailure14) {
    zebtest::TestDrive drive;
    // NULs are left out and do not count; the CR after an LF counts.
    const std::string longest(32767, 'x');
    // One x, nine NULs and 32766 more x make 32767 counted bytes, exactly the longest line
    // allowed.
    EXPECT_EQ(read_lines(drive, "x" + std::string(9, '\0') + longest.substr(1) + "\r\n"),
              Lines{longest});
    // The second is one byte over, at 32768. In the third, 32766 x and the LF would just fit if
    // the CR ended the line; as the CR after an LF is ordinary, it and the last LF count too,
    // making 32769.
    const std::string too_long[] = {std::string(40000, 'x'), longest + "y",
                                    longest.substr(1) + "\n\r\n"};
    for (const std::string& bytes : too_long) {
        try {
            read_lines(drive, bytes);
            ADD_FAILURE() << "no failure for a line of " << bytes.size() << " bytes";
        } catch (const dos::Failure& f) {
            EXPECT_EQ(f.number(), 14);
        }
    }
}

TEST(TextLines, WritingAddsCrLfAndNothingElse) {
    zebtest::TestDrive drive;
    EXPECT_EQ(write_lines(drive, {"a", "", std::string(600, 'z')}),
              "a\r\n\r\n" + std::string(600, 'z') + "\r\n");
    EXPECT_EQ(write_lines(drive, {}), "");
    // Lines that fill the buffer to its last byte, one byte short of it and over it.
    for (std::size_t first : {509u, 510u, 511u}) {
        // With CR LF the first line takes 511, 512 or 513 bytes, so in the last case the CR and LF
        // fall into different buffers. The 1030-byte line is longer than two whole buffers.
        Lines lines{std::string(first, 'a'), "", "b", std::string(1030, 'c'), "d"};
        std::string want;
        for (const auto& l : lines)
            want += l + "\r\n";
        EXPECT_EQ(write_lines(drive, lines), want) << first;
    }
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

// A line read is shown where it lies: in the buffer, or put together from
// several. It must stay as it was while other channels are read and written,
// as the program holds a message's line while it writes it to the work file.
TEST(TextLines, LineStaysWhileOtherChannelsAreReadAndWritten) {
    zebtest::TestDrive drive;
    // Short lines lie in one buffer; the long ones cross buffer edges.
    Lines first{"one", std::string(700, 'a'), "two", std::string(1500, 'b'), "three"};
    Lines second{std::string(900, 'c'), std::string(600, 'd'), "uno", std::string(800, 'e'), "dos"};
    std::string first_bytes, second_bytes;
    // Both lists must have the same number of lines, since one index runs through both.
    for (std::size_t i = 0; i < first.size(); ++i) {
        first_bytes += first[i] + "\r\n";
        second_bytes += second[i] + "\r\n";
    }
    drive.put("A.TXT", first_bytes);
    drive.put("B.TXT", second_bytes);
    dos::HostFiles files(drive.root().string(), drive.root().string());
    basic::TextChannels ch(files);
    ch.open_input(1, "\\A.TXT");
    ch.open_input(2, "\\B.TXT");
    ch.open_output(3, "\\OUT.TXT");
    for (std::size_t i = 0; i < first.size(); ++i) {
        std::string_view a = ch.read_line(1);
        std::string_view b = ch.read_line(2);
        ch.write_line(3, b);
        ch.write_line(3, a);
        // Compared only after the other channel's read and both writes, as a view overwritten by
        // any of them would show up here.
        EXPECT_EQ(a, first[i]) << i;
        EXPECT_EQ(b, second[i]) << i;
    }
    ch.close_all();
    std::string want;
    for (std::size_t i = 0; i < first.size(); ++i)
        want += second[i] + "\r\n" + first[i] + "\r\n";
    EXPECT_EQ(drive.get("OUT.TXT"), want);
}

TEST(TextLines, ChannelsInUseAndClosedChannels) {
    zebtest::TestDrive drive;
    drive.put("IN.TXT", "x");
    dos::HostFiles files(drive.root().string(), drive.root().string());
    basic::TextChannels ch(files);
    ch.open_input(1, "\\IN.TXT");
    // A channel must be closed before it can be opened again, even for the same file.
    EXPECT_THROW(ch.open_input(1, "\\IN.TXT"), dos::Failure);
    ch.open_output(3, "\\OUT.TXT");
    ch.write_line(3, "kept");
    ch.close_all();
    EXPECT_FALSE(ch.is_open(1));
    EXPECT_FALSE(ch.is_open(3));
    // The line written before close_all must have reached the file, although channel 3 was never
    // closed by itself.
    EXPECT_EQ(drive.get("OUT.TXT"), "kept\r\n");
}

} // namespace
