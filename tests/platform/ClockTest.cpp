#include "platform/timer/Clock.h"

#include <gtest/gtest.h>

namespace platform::timer {
namespace {

TEST(ClockTest, AnInstalledClockDecidesTheTimeUntilItGoes) {
    ManualClock manual(0xFFFFFFF0u);
    {
        const ScopedClock installed(manual);
        const uint32_t before = TimeGetTime();
        EXPECT_EQ(before, 0xFFFFFFF0u);
        EXPECT_EQ(TimeGetTime(), before);
        manual.Advance(0x20);
        // The millisecond timer wraps like the one it replaces; unsigned differences stay right.
        EXPECT_EQ(TimeGetTime(), 0x10u);
        EXPECT_EQ(TimeGetTime() - before, 0x20u);
        EXPECT_EQ(PerformanceFrequency(), 1'000'000u);
        EXPECT_EQ(PerformanceCounter(), (uint64_t{0xFFFFFFF0u} + 0x20) * 1000);
    }
    EXPECT_GT(PerformanceFrequency(), 0u);
}

TEST(ClockTest, TheSystemClockMovesForward) {
    const uint64_t counter = PerformanceCounter();
    const uint32_t milliseconds = TimeGetTime();
    uint32_t later = milliseconds;
    while (later == milliseconds) {
        later = TimeGetTime();
    }
    const uint64_t counted = PerformanceCounter() - counter;
    // A step back would wrap to an unsigned difference of nearly 2^32.
    constexpr uint32_t kLongestStep = 10'000;
    const uint32_t step = later - milliseconds;
    EXPECT_LT(step, kLongestStep);
    // The counter measured the same wait, which lasted at least all the milliseconds of the step but the first,
    // already begun at the first reading.
    EXPECT_GE(counted * 1000 / PerformanceFrequency() + 1, step);
    EXPECT_GE(PerformanceFrequency(), 1000u);
}

} // namespace
} // namespace platform::timer
