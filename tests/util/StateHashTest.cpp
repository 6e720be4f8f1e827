#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace QN_Util {
namespace {

class Share : public StateHashContributor {
public:
    explicit Share(std::int32_t value) : value_(value) {}
    void AddToStateHash(StateHasher& hasher) const override { hasher.AddInt32(value_); }

private:
    std::int32_t value_;
};

TEST(StateHashTest, EachShareCountsInItsOwnPlace) {
    const Share one(1);
    const Share two(2);
    StateHashShares first{};
    first[0] = &one;
    first[1] = &two;
    StateHashShares swapped{};
    swapped[0] = &two;
    swapped[1] = &one;
    StateHashShares moved{};
    moved[1] = &one;
    moved[2] = &two;
    EXPECT_EQ(ComputeStateHash(first), ComputeStateHash(first));
    EXPECT_NE(ComputeStateHash(first), ComputeStateHash(swapped));
    EXPECT_NE(ComputeStateHash(first), ComputeStateHash(moved));
    EXPECT_NE(ComputeStateHash(StateHashShares{}), ComputeStateHash(first));
}

TEST(StateHashTest, FloatsCountByTheirBitsAndWideNumbersWhole) {
    StateHasher zero;
    zero.AddFloat(0.0f);
    StateHasher negativeZero;
    negativeZero.AddFloat(-0.0f);
    EXPECT_NE(zero.Value(), negativeZero.Value());
    StateHasher low;
    low.AddInt64(1);
    StateHasher high;
    high.AddInt64(std::int64_t{1} << 32);
    EXPECT_NE(low.Value(), high.Value());
}

TEST(StateHashTest, TheInstalledSharesAreTheOnesInTheirPlaces) {
    const Share battle(7);
    const ScopedInstall use(stateHashContributors[static_cast<std::size_t>(StateHashSlot::Battle)],
                            static_cast<const StateHashContributor&>(battle));
    StateHashShares expected{};
    expected[static_cast<std::size_t>(StateHashSlot::Battle)] = &battle;
    EXPECT_EQ(InstalledStateHashShares(), expected);
    EXPECT_EQ(ComputeStateHash(), ComputeStateHash(expected));
}

} // namespace
} // namespace QN_Util
