// String lengths as KERNEL counts them.
#include <windows.h>

#include <gtest/gtest.h>

TEST(Lstrlen, CountsBytesUpToTheNul) {
    EXPECT_EQ(lstrlen("Tama\xF1o"), 6);
    EXPECT_EQ(lstrlen(""), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
}
