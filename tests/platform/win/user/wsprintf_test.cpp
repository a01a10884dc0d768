// wsprintf: Win16 integer widths, bytes through %c and the output limit.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Runs one wsprintf and checks its count against the text it wrote.
template <typename... Args> std::string Formatted(const char* format, Args... args) {
    // Larger than the 1024 bytes wsprintf may write, NUL included.
    char out[1100];
    const int n = wsprintf(out, format, args...);
    EXPECT_GE(n, 0);
    // Built from the returned count and not up to the first NUL, so zero bytes stay in the text
    // and a wrong count shows up as a wrong length.
    return std::string(out, static_cast<std::size_t>(n));
}

} // namespace

// %d and %u keep the low 16 bits of the value: 70000 - 65536 gives 4464, and 65535 has the bit
// pattern of -1.
TEST(Wsprintf, SixteenBitConversions) {
    struct Case {
        const char* format;
        int value;
        const char* expected;
    } cases[] = {
        {"%d", 0, "0"},
        {"%d", -1, "-1"},
        {"%d", 32767, "32767"},
        {"%d", -32768, "-32768"},
        {"%d", 32768, "-32768"}, // taken as a 16-bit number
        {"%d", 65535, "-1"},
        {"%d", 70000, "4464"},
        {"%u", -1, "65535"},
        {"%x", 0xBEEF, "beef"},
        {"%X", 0xBEEF, "BEEF"},
        {"%#x", 255, "0xff"},
        {"[%5d]", -42, "[  -42]"},
        {"[%-5d]", 42, "[42   ]"},
        {"[%05d]", -42, "[-0042]"},
        {"[Posicion Absoluta: %d]", 223, "[Posicion Absoluta: 223]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Formatted(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(Wsprintf, ThirtyTwoBitConversionsOfLong) {
    EXPECT_EQ(Formatted("%ld", LONG(-123456789)), "-123456789");
    EXPECT_EQ(Formatted("%ld", LONG(INT32_MIN)), "-2147483648");
    EXPECT_EQ(Formatted("%ld", LONG(INT32_MAX)), "2147483647");
    EXPECT_EQ(Formatted("%ld", LONG(70000)), "70000");
    EXPECT_EQ(Formatted("%lu", LONG(-1)), "4294967295");
    EXPECT_EQ(Formatted("%lx", LONG(0x12345678)), "12345678");
    EXPECT_EQ(Formatted("Numero: %ld", std::int32_t{-5}), "Numero: -5");
    // The long between two ints checks that each conversion takes its own argument and leaves the
    // next one in place.
    EXPECT_EQ(Formatted("%d %ld %d", 1, LONG(100000), -2), "1 100000 -2");
}

TEST(Wsprintf, CharactersAndStrings) {
    EXPECT_EQ(Formatted("Tipo/Estado: %c%c", 'P', 'N'), "Tipo/Estado: PN");
    // A zero byte goes into the text as a NUL and counts.
    const std::string with_nul = Formatted("[%c%c]", 'B', 0);
    // The explicit length 4 is needed because a std::string made from the bare literal would end
    // at the NUL, after "[B".
    EXPECT_EQ(with_nul, std::string("[B\0]", 4));
    EXPECT_EQ(Formatted("%c", 0xF1), "\xF1");
    EXPECT_EQ(Formatted("%s -> %s@%s", "EA4AA", "ALL", "EA4BBS"), "EA4AA -> ALL@EA4BBS");
    EXPECT_EQ(Formatted("[%6s][%-4s][%.2s]", "ab", "cd", "efgh"), "[    ab][cd  ][ef]");
    // An unknown conversion loses its percent sign and keeps its letter; a lone percent sign at
    // the end is dropped.
    EXPECT_EQ(Formatted("100%% %q"), "100% q");
    EXPECT_EQ(Formatted("end %"), "end ");
}

TEST(Wsprintf, OutputStopsAt1024BytesWithTheNul) {
    const std::string long_text(2000, 's');
    char out[1100];
    // Two markers around the limit: the one at 1023 must be overwritten by the closing NUL, the
    // one at 1024 must survive.
    out[1023] = 'x';
    out[1024] = '#';
    EXPECT_EQ(wsprintf(out, "%s", long_text.c_str()), 1023);
    EXPECT_EQ(out[1023], '\0');
    EXPECT_EQ(out[1024], '#');
    // The limit holds for the whole output, not for one conversion: each string is 1000 characters
    // long, so the second is cut after 23 and the 7 is not reached.
    EXPECT_EQ(wsprintf(out, "%s%s%d", long_text.c_str() + 1000, long_text.c_str() + 1000, 7), 1023);
}

TEST(Wsprintf, WidthsBeyondTheOutputAreCutNotBuilt) {
    char out[1100];
    // A width of more digits than an int holds counts as the largest int.
    EXPECT_EQ(wsprintf(out, "%2222222222222222222222d", 5), 1023);
    // The 5 would stand at the far end of the padding, so only blanks are left.
    EXPECT_EQ(std::string(out, 1023), std::string(1023, ' '));
    EXPECT_EQ(wsprintf(out, "%-999999999d|", 5), 1023);
    // Left-justified, the digit comes first and the padding fills the rest; the bar after it is
    // cut off.
    EXPECT_EQ(std::string(out, 2), "5 ");
    EXPECT_EQ(wsprintf(out, "ab%.999999999d", 5), 1023);
    EXPECT_EQ(std::string(out, 4), "ab00");
    EXPECT_EQ(out[1022], '0');
    EXPECT_EQ(wsprintf(out, "%01030d", -7), 1023);
    // The sign goes before the zeros: a minus, 1028 zeros and the 7 make 1030 characters, and the
    // cut falls before the 7.
    EXPECT_EQ(std::string(out, 3), "-00");
    EXPECT_EQ(wsprintf(out, "%1025s|", "abc"), 1023);
    // Width 1025 puts 1022 blanks before "abc", so the a lands at index 1022, the last place
    // before the NUL.
    EXPECT_EQ(std::string(out + 1020, 3), "  a");
}
