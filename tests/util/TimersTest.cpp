/*
 * Drives the timers with clocks set by hand, so every expected value is exact. GameTimer reads the
 * installed game clock, the loop and water deltas read the platform clock or else the multimedia
 * timer, and the performance timers read the platform's counter. Clocks are installed by scoped
 * objects, so each must outlive its scope. Elapsed times are differences of 32-bit readings, which
 * stay right when a clock wraps.
 */
#include "platform/timer/Clock.h"
#include "util/GameClock.h"
#include "util/GameTimer.h"
#include "util/PerfTimer.h"
#include "util/PerformanceTimer.h"
#include "util/PlatformClock.h"
#include "util/TimeDeltaClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace QN_Util {
namespace {

// The network manager's game clock as a test drives it.
class TestGameClock : public GameClock {
public:
    std::int32_t now = 0;
    std::int32_t GameClockMilliseconds() const override { return now; }
};

class TestPlatformClock : public PlatformClock {
public:
    std::uint32_t now = 0;
    std::uint32_t PlatformMilliseconds() const override { return now; }
};

// A performance counter slower than a thousand ticks a second.
class SlowCounter : public platform::timer::ManualClock {
public:
    std::uint64_t ticks = 0;
    uint64_t Counter() override { return ticks; }
    // At 500 ticks a second each tick is 2 ms. Ticks per millisecond would be 500 / 1000, which is
    // 0 in whole numbers and cannot be divided by.
    uint64_t CounterFrequency() override { return 500; }
};

TEST(GameTimerTest, WithoutANetworkManagerItStartsAtZeroAndNeverMoves) {
    // The rest only holds with no game clock installed, so the test stops here if one was left
    // behind.
    ASSERT_EQ(gameClock.Get(), nullptr);
    GameTimer timer(500);
    EXPECT_EQ(timer.start, 0);
    EXPECT_EQ(timer.period, 500u);
    EXPECT_EQ(timer.Reset(), 0);
    EXPECT_EQ(timer.GetElapsed(), 0u);
}

TEST(GameTimerTest, ItMeasuresOnTheGameClock) {
    TestGameClock clock;
    clock.now = 1000;
    const ScopedInstall installed(gameClock, clock);
    GameTimer timer(500);
    EXPECT_EQ(timer.start, 1000);
    clock.now = 1499;
    EXPECT_LT(timer.GetElapsed(), timer.period) << "499 of 500: not yet";
    clock.now = 1500;
    EXPECT_GE(timer.GetElapsed(), timer.period);
    EXPECT_EQ(timer.Reset(), 1500);
    EXPECT_EQ(timer.GetElapsed(), 0u) << "a paused game clock stands still, and so does the timer";

    // A clock gone back below the start counts as expired at once; one that wraps past the largest
    // value measures on.
    clock.now = 1400;
    // 1400 - 1500 is -100, which as an unsigned number is 4294967196, far above the period of 500.
    EXPECT_GE(timer.GetElapsed(), timer.period);
    timer.start = std::numeric_limits<std::int32_t>::max() - 10;
    clock.now = std::numeric_limits<std::int32_t>::min() + 9;
    // Ten steps reach the largest value, one more wraps to the smallest and nine follow: 20.
    EXPECT_EQ(timer.GetElapsed(), 20u);
}

TEST(TimeDeltaClockTest, TheFirstReadingGivesNothingAndEachNextTheTimeSince) {
    TimeDeltaClock delta;
    EXPECT_EQ(delta.Delta(123456), 0);
    EXPECT_EQ(delta.Delta(123491), 35);
    EXPECT_EQ(delta.Delta(123491), 0) << "twice in one loop pass";
    TimeDeltaClock wrapping;
    wrapping.Delta(0xFFFFFFF0u);
    // 16 steps up to the wrap and 16 after it make 0x20.
    EXPECT_EQ(wrapping.Delta(0x10u), 0x20);
}

TEST(TimeDeltaClockTest, TheLoopAndTheWaterKeepTheirOwnReadings) {
    // The loop and water readings outlive a single test, so they are cleared before the first one
    // here.
    ResetTimeDeltaClocks();
    TestPlatformClock loop;
    loop.now = 5000;
    {
        const ScopedInstall installed(platformClock, loop);
        EXPECT_EQ(GetLoopTimeDelta(), 0);
        loop.now = 5035;
        EXPECT_EQ(GetLoopTimeDelta(), 35);
        EXPECT_EQ(GetWaterTimeDelta(), 0) << "the water clock's first reading";
        loop.now = 5100;
        // The water clock last read 5035, so 5100 gives 65. The loop gives 65 as well, because
        // neither call uses up the other's time.
        EXPECT_EQ(GetWaterTimeDelta(), 65);
        EXPECT_EQ(GetLoopTimeDelta(), 65);
        loop.now = 5150;
        ResetTimeDeltaClocks();
        // This reading at 5150 also becomes the base for the multimedia timer below, which starts
        // at the same number; 16 ms later the loop delta is exactly 16.
        EXPECT_EQ(GetLoopTimeDelta(), 0) << "a first reading again";
        EXPECT_EQ(GetWaterTimeDelta(), 0);
    }

    // Without the shell's clock the multimedia timer is read.
    platform::timer::ManualClock timer(5150);
    const platform::timer::ScopedClock installed(timer);
    timer.Advance(16);
    EXPECT_EQ(GetLoopTimeDelta(), 16);
}

TEST(PerformanceClocksTest, ASlowCounterGivesMillisecondsWithoutDividingByZero) {
    SlowCounter counter;
    const platform::timer::ScopedClock installed(counter);
    PerfTimer::Init();
    counter.ticks = 1001;
    // 1001 ticks * 1000 / 500 = 2002.
    EXPECT_EQ(PerfTimer::NowMs(), 2002);
    PerformanceTimer watch;
    EXPECT_EQ(watch.Start(), 2002);
    counter.ticks += 250;
    EXPECT_EQ(watch.GetElapsed(), 500);
}

TEST(PerformanceClocksTest, TheStopwatchMeasuresFromItsStart) {
    platform::timer::ManualClock clock(1000);
    const platform::timer::ScopedClock installed(clock);
    PerformanceTimer watch;
    EXPECT_EQ(watch.Start(), 1000);
    clock.Advance(250);
    EXPECT_EQ(watch.GetElapsed(), 250);
    PerfTimer::Init();
    EXPECT_EQ(PerfTimer::NowMs(), 1250);
}

TEST(PerformanceClocksTest, CounterReadingsOfAnySizeConvertWithoutOverflow) {
    // Part milliseconds are cut off, not rounded: 1999.999999 gives 1999.
    EXPECT_EQ(CounterToMilliseconds(1'999'999'999, 1'000'000'000), 1999);
    // Multiplying this reading by 1000 first would overflow 64 bits.
    EXPECT_EQ(CounterToMilliseconds(std::numeric_limits<std::uint64_t>::max(), 1'000'000'000), 18'446'744'073'709);
    // 7 / 3 seconds is 2333.3 ms; keeping only the whole seconds would give 2000.
    EXPECT_EQ(CounterToMilliseconds(7, 3), 2333);
}

} // namespace
} // namespace QN_Util
