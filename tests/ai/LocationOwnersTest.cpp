/*
 * Checks how a map's victory locations get their owners from the battle's square grid. A test
 * writes a square's owner byte through SquareOwner, and the map copies it into the location's
 * cached owner, either at once by RefreshLocationOwners or through the timed Update.
 * LocationsAllHeldBy bypasses that cache and reads the squares directly.
 */
#include "ai/OwnershipMap.h"

#include "tests/ai/MapFixture.h"

#include <gtest/gtest.h>

namespace aitest {
namespace {

using RVI::COwnershipMap;

class LocationOwnersTest : public SquareGridTest {
protected:
    // The location starts with cached owner 0, which the timing test relies on to see that no
    // refresh has happened yet.
    LocationOwnersTest() {
        map_.SetDimensions(36, 36);
        map_.Build();
        map_.SetLocation({4, 30}, {0, 2, 1});
    }

    std::int32_t Owner() const { return map_.GetCell(4, 30)->locationOwner; }

    COwnershipMap map_;
};

TEST_F(LocationOwnersTest, TheSquaresOwnerByteGivesTheLocationsOwner) {
    const struct {
        std::int8_t square;
        // Byte -1 reads as owner 2, while -2 and the out-of-range 5 both give -1.
        std::int32_t owner;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 2}, {-2, -1}, {5, -1}};
    for (const auto& c : cases) {
        SquareOwner(4, 30) = c.square;
        map_.RefreshLocationOwners();
        EXPECT_EQ(Owner(), c.owner) << "square owner " << static_cast<int>(c.square);
    }
}

TEST_F(LocationOwnersTest, TheRefreshRunsAfterMoreThanASecondFromTheFrameThatStartedIt) {
    SquareOwner(4, 30) = 1;
    clock_.now = 5000;
    map_.Update();
    EXPECT_EQ(Owner(), 0) << "updates off";

    map_.EnableOwnershipUpdates();
    clock_.now = 90000;
    map_.Update();
    EXPECT_EQ(Owner(), 0) << "armed, no frame executed yet";

    clock_.now = 100000;
    map_.OnFrameExecuted();
    map_.OnFrameExecuted();
    const struct {
        std::int32_t now;
        std::int8_t square;
        std::int32_t owner;
    } steps[] = {
        {101000, 1, 0}, {101001, 1, 1}, {102001, 0, 1}, {102002, 0, 0}, {103002, -2, 0}, {103003, -2, -1},
    };
    for (const auto& step : steps) {
        clock_.now = step.now;
        SquareOwner(4, 30) = step.square;
        map_.Update();
        EXPECT_EQ(Owner(), step.owner) << "at " << step.now;
    }

    map_.DisableOwnershipUpdates();
    SquareOwner(4, 30) = 1;
    clock_.now = 200000;
    map_.Update();
    EXPECT_EQ(Owner(), -1) << "updates off again";
}

TEST_F(LocationOwnersTest, AllLocationsHeldIsReadLiveFromTheSquares) {
    map_.SetLocation({20, 2}, {1, 1, 3});
    SquareOwner(4, 30) = 1;
    SquareOwner(20, 2) = 1;
    EXPECT_TRUE(map_.LocationsAllHeldBy(1)) << "the cached owners still say side 0";
    EXPECT_FALSE(map_.LocationsAllHeldBy(0));
    SquareOwner(20, 2) = -2;
    EXPECT_FALSE(map_.LocationsAllHeldBy(1));

    COwnershipMap empty;
    empty.SetDimensions(36, 36);
    empty.Build();
    // With no locations the condition holds vacuously, for both sides at once.
    EXPECT_TRUE(empty.LocationsAllHeldBy(0));
    EXPECT_TRUE(empty.LocationsAllHeldBy(1));
}

class SmallSquareGridTest : public SquareGridTest {
protected:
    SmallSquareGridTest() : SquareGridTest(10) {}
};

TEST_F(SmallSquareGridTest, LocationsBeyondTheSquareGridReadNothing) {
    COwnershipMap map;
    map.SetDimensions(36, 36);
    map.Build();
    map.SetLocation({9, 9}, {0, 0, 1});
    // Here the row alone is beyond the 10 x 10 squares, and in the next location the column alone,
    // so both coordinates need their own bound; such locations keep the owner they were given.
    map.SetLocation({3, 20}, {0, 0, 1});
    map.SetLocation({30, 2}, {0, 0, 1});
    SquareOwner(9, 9) = 1;
    map.RefreshLocationOwners();
    EXPECT_EQ(map.GetCell(9, 9)->locationOwner, 1);
    EXPECT_EQ(map.GetCell(3, 20)->locationOwner, 0);
    EXPECT_EQ(map.GetCell(30, 2)->locationOwner, 0);
    EXPECT_FALSE(map.LocationsAllHeldBy(1));
}

} // namespace
} // namespace aitest
