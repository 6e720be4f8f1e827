/*
 * Starts and shuts down the 2D utility library and checks the state it shares: the random
 * generators, the four default fonts and the debug log name. These are globals, so the fixture
 * shuts the library down after each test and the next one starts afresh. A manual clock standing
 * at 1944 makes the timer's seed known, and a recorder catches the font manager's messages.
 */
#include "util/2d/UtilLibrary.h"

#include "platform/crt/CrtRandom.h"
#include "platform/timer/Clock.h"
#include "tests/util/2d/DebugLogRecorder.h"
#include "tests/util/2d/TextureTestDevice.h"
#include "tests/util/StringPrinter.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

namespace util2dtest {
namespace {

using namespace QN_Util;

class UtilLibraryTest : public testing::Test {
protected:
    UtilLibraryTest() : clock_(1944), useClock_(clock_) { TestDevice(); }
    // This body runs before the members are destroyed, so shutdown still has the manual clock and
    // the log recorder.
    ~UtilLibraryTest() override { ShutdownUtilLibrary(); }

    platform::timer::ManualClock clock_;
    platform::timer::ScopedClock useClock_;
    DebugLogRecorder log_;
};

TEST_F(UtilLibraryTest, StartUpSeedsBothGeneratorsAndMakesTheFourDefaultFonts) {
    // Nonzero to begin with, so that the zeros below show a reset by start-up.
    CRandDrawCount = CRandDrawCount2 = EngineRandDrawCount = EngineRandDrawCount2 = 9;
    EXPECT_TRUE(InitUtilLibrary());
    EXPECT_EQ(CRandDrawCount, 0);
    EXPECT_EQ(CRandDrawCount2, 0);
    EXPECT_EQ(EngineRandDrawCount, 0);
    EXPECT_EQ(EngineRandDrawCount2, 0);
    // The first number after start-up must equal the first after srand(1944), the clock's reading;
    // a draw in between would break the match.
    const int first = platform::crt::rand();
    platform::crt::srand(1944);
    EXPECT_EQ(first, platform::crt::rand()) << "the C library generator is seeded from the timer";

    ASSERT_NE(RandomObject.Get(), nullptr);
    EXPECT_STREQ(RandomObject->GetClassInfo()->name, "Random");
    ASSERT_TRUE(DefaultFontSmall);
    ASSERT_TRUE(DefaultFontSmallBold);
    ASSERT_TRUE(DefaultFontLarge);
    ASSERT_TRUE(DefaultFontLargeBold);
    EXPECT_EQ(DefaultFontSmall->GetKey(), String("Tahoma5"));
    EXPECT_EQ(DefaultFontSmallBold->GetKey(), String("Tahoma5 Bold"));
    EXPECT_EQ(DefaultFontLarge->GetKey(), String("Tahoma20"));
    EXPECT_EQ(DefaultFontLargeBold->GetKey(), String("Tahoma20 Bold"));
    EXPECT_EQ(DefaultFontLarge->GetRefCount(), 1);
    EXPECT_EQ(UtilDebugLog, &UtilDebugLogName);
}

TEST_F(UtilLibraryTest, StartingTwiceKeepsOneRandomObjectAndTheSameFonts) {
    InitUtilLibrary();
    Font2* large = DefaultFontLarge.Get();
    InitUtilLibrary();
    EXPECT_EQ(DefaultFontLarge.Get(), large);
    EXPECT_EQ(large->GetRefCount(), 1) << "the library holds one reference, not two";
    EXPECT_NE(RandomObject.Get(), nullptr);
}

TEST_F(UtilLibraryTest, ShuttingDownTwiceIsHarmlessAndAHeldFontStaysValid) {
    InitUtilLibrary();
    // A second reference beside the library's own: shutdown brings the count from 2 to 1, and the
    // font must still measure and draw.
    RefPtr<Font2> held = DefaultFontLarge;
    EXPECT_TRUE(ShutdownUtilLibrary());
    EXPECT_EQ(RandomObject.Get(), nullptr);
    EXPECT_FALSE(DefaultFontSmall);
    EXPECT_FALSE(DefaultFontLarge);
    EXPECT_EQ(UtilDebugLog, nullptr);
    EXPECT_TRUE(log_.Has("Font2 Remark: Shutting down Font2 manager."));
    EXPECT_TRUE(ShutdownUtilLibrary());
    EXPECT_EQ(RandomObject.Get(), nullptr);

    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_NE(held->GetAtlas(), nullptr);
    std::int32_t width = 0;
    std::int32_t height = 0;
    EXPECT_EQ(held->MeasureText("Held", width, height), 40);
    EXPECT_GT(width, 0);
    EXPECT_TRUE(held->DrawText("Held", 0, 0, 1.0f, 1.0f, 0));

    InitUtilLibrary();
    // held keeps the object alive, so an equal address means the same font and not a new one at a
    // reused address.
    EXPECT_EQ(DefaultFontLarge.Get(), held.Get()) << "start-up finds the font the screen kept";
}

} // namespace
} // namespace util2dtest
