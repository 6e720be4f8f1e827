/*
 * Pins the random number generator to exact output for given seeds, and checks its range and its
 * ties to the engine's start and shutdown. The fixture attaches the generator while starting the
 * engine, so a test begins at the default seed. The generator's state is shared, so every draw
 * moves the sequence on for the draws after it.
 */
#include "engine/world/toolkits/Random.h"

#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;

class RandomTest : public EngineTest {
protected:
    void SetUp() override { ASSERT_TRUE(StartEngineOnScriptedDevice(RandomPluginAttach)); }

    static std::vector<std::uint32_t> Draw(std::size_t count) {
        std::vector<std::uint32_t> numbers(count);
        for (std::uint32_t& number : numbers) {
            number = RandomNext();
        }
        return numbers;
    }
};

// Both machines of a network game must draw exactly these numbers.
TEST_F(RandomTest, TheDefaultSeedGivesTheKnownSequence) {
    const std::vector<std::uint32_t> numbers = Draw(1000);
    EXPECT_EQ(std::vector<std::uint32_t>(numbers.begin(), numbers.begin() + 5),
              (std::vector<std::uint32_t>{1373023817, 253234266, 2145093567, 898975974, 266244007}));
    EXPECT_EQ(numbers[999], 292596676u);
    // 1000 + 8999 = 9999 numbers are used up, so the next is the 10,000th.
    Draw(8999);
    EXPECT_EQ(RandomNext(), 1848155112u) << "the 10,000th number";
}

TEST_F(RandomTest, ASeedRestartsItsSequenceWhateverWasDrawnBefore) {
    RandomSeed(0);
    EXPECT_EQ(Draw(5), (std::vector<std::uint32_t>{1990395451, 1950343301, 404384196, 1972190027, 2046836396}));

    RandomSeed(1944);
    const std::vector<std::uint32_t> first = Draw(1000);
    EXPECT_EQ(first[0], 130215223u);
    EXPECT_EQ(first[999], 372404895u);
    // Leaves the generator partway through its sequence, so the match below depends on the seed
    // alone.
    Draw(37);
    RandomSeed(1944);
    EXPECT_EQ(Draw(1000), first);
}

TEST_F(RandomTest, NoNumberHasItsTopBitSet) {
    RandomSeed(0xFFFFFFFF);
    std::uint32_t all = 0;
    for (std::uint32_t number : Draw(100000)) {
        EXPECT_EQ(number & 0x80000000u, 0u);
        all |= number;
    }
    EXPECT_EQ(all, 0x7FFFFFFFu) << "every other bit turns up";
}

TEST_F(RandomTest, EveryStartBeginsFromTheDefaultSeedAndNoEngineMeansNoNumbers) {
    RandomSeed(77);
    ShutDownEngine();
    // With the engine shut down, seeding has no effect: draws give 0, and the next start ignores
    // both 5 and 77.
    RandomSeed(5);
    EXPECT_EQ(RandomNext(), 0u);
    ASSERT_TRUE(StartEngineOnScriptedDevice(RandomPluginAttach));
    EXPECT_EQ(RandomNext(), 1373023817u);
}

} // namespace
} // namespace enginetest
