#include "util/containers/Pointer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <unistd.h>

#include <gtest/gtest.h>

TEST(Pointer, AllocatesOnlyPositiveSizesAndClearsOnRequest)
{
    const Pointer cleared = Pointer::Zeroed(16);
    ASSERT_NE(cleared.GetPtr(), nullptr);
    EXPECT_EQ(cleared.GetSize(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(cleared.GetPtr()[i], 0);

    for (const int64_t size : { int64_t { 0 }, int64_t { -5 } }) {
        // A must-succeed block of no bytes is not a failed allocation.
        const Pointer empty = Pointer::OrEnd(size);
        EXPECT_EQ(empty.GetPtr(), nullptr);
        EXPECT_EQ(empty.GetSize(), 0);
    }
}

TEST(Pointer, ResizingKeepsTheContentsUpToTheSmallerSize)
{
    Pointer block = Pointer::Allocate(4);
    std::memcpy(block.GetPtr(), "abcd", 4);

    ASSERT_NE(block.SetSize(1 << 20), nullptr);
    EXPECT_EQ(block.GetSize(), 1 << 20);
    EXPECT_EQ(std::memcmp(block.GetPtr(), "abcd", 4), 0);

    ASSERT_NE(block.SetSize(2), nullptr);
    EXPECT_EQ(std::memcmp(block.GetPtr(), "ab", 2), 0);

    EXPECT_EQ(block.SetSize(0), nullptr);
    EXPECT_EQ(block.GetSize(), 0);

    // An emptied block can grow again.
    ASSERT_NE(block.SetSize(8), nullptr);
    block.Dispose();
    EXPECT_EQ(block.GetPtr(), nullptr);
    EXPECT_EQ(block.GetSize(), 0);
}

TEST(Pointer, MovingHandsTheBytesOver)
{
    Pointer first = Pointer::Zeroed(8);
    uint8_t* const bytes = first.GetPtr();

    Pointer second(std::move(first));
    EXPECT_EQ(second.GetPtr(), bytes);
    EXPECT_EQ(second.GetSize(), 8);
    EXPECT_EQ(first.GetPtr(), nullptr);

    Pointer third = Pointer::Allocate(4);
    third = std::move(second);
    EXPECT_EQ(third.GetPtr(), bytes);
    EXPECT_EQ(second.GetPtr(), nullptr);
}

TEST(SwapPointers, ExchangesTheTargets)
{
    int a = 1;
    int b = 2;
    int* first = &a;
    int* second = &b;
    swapPointers(&first, &second);
    EXPECT_EQ(first, &b);
    EXPECT_EQ(second, &a);
}

TEST(SmartRealloc, AllocatesGrowsAndFrees)
{
    auto* block = static_cast<char*>(smart_realloc(nullptr, 3, 0));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "xyz", 3);

    block = static_cast<char*>(smart_realloc(block, 4096, 3));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "xyz", 3), 0);

    // realloc to 0 bytes frees the block itself; nothing may free it a second time.
    EXPECT_EQ(smart_realloc(block, 0, 4096), nullptr);
    EXPECT_EQ(smart_realloc(nullptr, -1, 0), nullptr);
}

TEST(CheckPointerDeathTest, NullEndsTheProcessAsFatalErrorDoes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int value = 0;
    checkPointer(&value); // returns
    // The message goes to standard output (read here through standard error); no exit handler
    // runs, since other threads may still be using what they would tear down.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            std::atexit([] { std::fputs("exit handlers ran", stdout); });
            checkPointer(nullptr);
        },
        testing::ExitedWithCode(EXIT_FAILURE), "^Zero Pointer\n$");
}
