// Far-pointer values: a LONG made from an address gives the address back.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

TEST(FarPointer, RoundTripsAndIsStableForTheSameAddress) {
    std::vector<char> heap(100000);
    char stack[16] = "text";
    static char data[8] = "static";
    for (char* address : {stack, data, heap.data(), heap.data() + 70000, heap.data() + 1}) {
        const LONG value = (LONG)(LPSTR)address;
        EXPECT_NE(value.value, 0);
        EXPECT_EQ(FarPointer(value), address);
        EXPECT_EQ(((LONG)(LPSTR)address).value, value.value);
    }
    // Two addresses of one block give two values.
    EXPECT_NE(((LONG)(LPSTR)heap.data()).value, ((LONG)(LPSTR)(heap.data() + 70000)).value);
}

TEST(FarPointer, NullIsZeroAndUnknownValuesGiveNull) {
    EXPECT_EQ(((LONG)(LPSTR) nullptr).value, 0);
    EXPECT_EQ(FarPointer(LONG(0)), nullptr);
    // Plain numbers carried in an lParam are no far pointers.
    EXPECT_EQ(FarPointer(LONG(1)), nullptr);
    EXPECT_EQ(FarPointer(LONG(0x12340000)), nullptr);
    EXPECT_EQ(FarPointer(LONG(static_cast<std::int32_t>(0xFFFF0000u))), nullptr);
}
