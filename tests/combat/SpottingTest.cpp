#include "combat/Spotting.h"

#include "battle/records/Scenario.h"
#include "combat/CellWord.h"
#include "combat/SoldierSight.h"
#include "tests/combat/EngageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace combat::test {
namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kQuarterPi = 0.7853982f;
constexpr std::int32_t kMoving = 21;

class Spotting : public EngageTest {};

// The viewer stands at (125, 125) facing -z; the target at a distance d along the heading `yaw` from him.
struct SightCase {
    std::string name;
    float distance;
    float yaw;
    std::int32_t concealment;
    std::int32_t action;
    std::int32_t posture;
    float motion;
    bool seen;
};

TEST_F(Spotting, FieldOfViewConcealmentAndCloseRange) {
    const std::vector<SightCase> cases{
        {"ahead", 50.0f, 0.0f, 0, 0, 2, 1.0f, true},
        {"exactly a quarter turn off is inside", 50.0f, kHalfPi, 0, 0, 2, 1.0f, true},
        {"behind", 50.0f, 3.0f, 0, 0, 2, 1.0f, false},
        {"behind but within close range", 9.9f, 3.14159f, 1000, 0, 2, 1.0f, true},
        {"close range ignores concealment", 9.0f, 0.0f, 1000, 0, 0, 1.0f, true},
        {"100 units with 300 is in the 750 band", 100.0f, 0.0f, 300, 0, 2, 1.0f, true},
        {"just beyond 100 with 500 hides", 100.5f, 0.0f, 500, 0, 2, 1.0f, false},
        {"25 units never hides", 25.0f, 0.0f, 1000, 0, 2, 1.0f, true},
        {"26 units with 750 hides", 26.0f, 0.0f, 750, 0, 2, 1.0f, false},
        {"a still man at the edge", 50.0f, kQuarterPi + 0.7f, 0, 0, 0, 1.0f, true},
        {"a crawling man past the prone edge", 50.0f, kQuarterPi + 0.3f, 0, kMoving, 0, 1.0f, false},
        {"a crouching runner within his edge", 50.0f, kQuarterPi + 0.3f, 0, kMoving, 1, 1.0f, true},
        {"a walking man past his edge", 50.0f, kQuarterPi + 0.7f, 0, kMoving, 2, 1.0f, false},
        {"a sprinting man is seen to the edge", 50.0f, kQuarterPi + 0.7f, 0, kMoving, 2, 3.0f, true},
    };
    for (const SightCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle::soldier& viewer = Man(0, 125.0f, 125.0f);
        battle::soldier& target = Man(1, 125.0f + c.distance * std::sin(c.yaw), 125.0f - c.distance * std::cos(c.yaw));
        target.concealment = c.concealment;
        target.action = c.action;
        target.animation.posture = c.posture;
        target.animation.speed_factor = c.motion;
        EXPECT_EQ(can_see(viewer, target), c.seen);
    }
}

// Each edge of the view holds on both sides of the heading, for headings all round and one of a whole turn,
// for targets from well clear of the edge to a hair either side of it.
TEST_F(Spotting, EachViewEdgeHoldsToAHairOnEitherSide) {
    struct Edge {
        std::string name;
        float bearing;
        std::int32_t action;
        std::int32_t posture;
        float motion;
    };
    const std::vector<Edge> edges{
        {"a still man at the quarter turn", kHalfPi, 0, 2, 1.0f},
        {"a sprinting man at the quarter turn", kHalfPi, kMoving, 2, 3.0f},
        {"a crawling man", kQuarterPi + 0.26179913f, kMoving, 0, 1.0f},
        {"a crouching runner", kQuarterPi + 0.5235988f, kMoving, 1, 1.0f},
        {"a walking man", kQuarterPi + 0.6675885f, kMoving, 2, 1.0f},
    };
    battle::soldier& viewer = Man(0, 125.0f, 125.0f);
    battle::soldier& target = Man(1, 0.0f, 0.0f);
    for (const Edge& edge : edges) {
        target.action = edge.action;
        target.animation.posture = edge.posture;
        target.animation.speed_factor = edge.motion;
        for (const float heading : {0.0f, 0.4f, 2.0f, 3.3f, 5.9f, 6.2f, 6.2831853f}) {
            viewer.heading = heading;
            for (const float side : {1.0f, -1.0f}) {
                for (const float off : {-0.05f, -1e-3f, -1e-4f, -2e-5f, 2e-5f, 1e-4f, 1e-3f, 0.05f}) {
                    const double bearing = heading + side * (edge.bearing + off);
                    target.position = {125.0f + 50.0f * static_cast<float>(std::sin(bearing)), 5.0f,
                                       125.0f - 50.0f * static_cast<float>(std::cos(bearing))};
                    EXPECT_EQ(can_see(viewer, target), off < 0.0f)
                        << edge.name << ", heading " << heading << ", side " << side << ", off the edge by " << off;
                }
            }
        }
    }
}

TEST_F(Spotting, TwoHundredUnitsWithConcealment300) {
    UseMap(OpenMap(100));
    battle::soldier& viewer = Man(0, 5.0f, 240.0f);
    battle::soldier& at200 = Man(1, 5.0f, 40.0f);
    battle::soldier& beyond = Man(1, 5.0f, 39.0f);
    at200.concealment = beyond.concealment = 300;
    EXPECT_TRUE(can_see(viewer, at200));
    EXPECT_FALSE(can_see(viewer, beyond));
}

TEST_F(Spotting, CloseRangeFollowsTheSpottingClasses) {
    // Viewer class 2 against target class 1 reaches 10 units; class 0 against class 3 reaches 40.
    SetSpottingClass(0, 2);
    SetSpottingClass(1, 1);
    battle::soldier& viewer = Man(0, 125.0f, 125.0f);
    battle::soldier& target = Man(1, 125.0f, 140.0f);
    EXPECT_TRUE(within_engage_distance(viewer, target, 10.0f));
    EXPECT_FALSE(within_engage_distance(viewer, target, 10.5f));
    SetSpottingClass(0, 0);
    SetSpottingClass(1, 3);
    EXPECT_TRUE(within_engage_distance(viewer, target, 40.0f));
    // A class beyond the table reads as its last class.
    SetSpottingClass(1, 10);
    EXPECT_TRUE(within_engage_distance(viewer, target, 40.0f));
    target.identity.group_index = battle::kMaxGroups;
    EXPECT_FALSE(within_engage_distance(viewer, target, 1.0f));
}

TEST_F(Spotting, WallsBlockAndFreezeBlindsEveryone) {
    std::vector<std::string> map = OpenMap(100);
    map[50] = std::string(100, '#');
    UseMap(map);
    battle::soldier& viewer = Man(0, 120.0f, 100.0f);
    battle::soldier& behindWall = Man(1, 130.0f, 100.0f);
    viewer.heading = kHalfPi;
    // 10 units is inside the close range: the wall does not count there.
    EXPECT_TRUE(can_see(viewer, behindWall));
    behindWall.position.x = 150.0f;
    EXPECT_FALSE(can_see(viewer, behindWall));

    battle::soldier& beside = Man(1, 121.0f, 100.0f);
    Battle().freeze = 1;
    EXPECT_FALSE(can_see(viewer, beside));
    EXPECT_FALSE(can_see_for_display(viewer, beside));
}

// A prone man lies behind a rise one unit high that hides him from a standing man 40 units off. Only within the
// close range of their two groups' classes is he seen, by the spotting test and the aiming test alike; beyond it,
// or against a class that comes no closer, both walk the line and the rise hides him.
TEST_F(Spotting, ARiseHidesAProneManOnlyBeyondTheCloseRangeOfTheirClasses) {
    struct RiseCase {
        std::string name;
        std::int32_t targetClass;
        float distance;
        bool seen;
    };
    const std::vector<RiseCase> cases{
        {"a gun's crewman at 40 units, its close range", 2, 40.0f, true},
        {"a gun's crewman just beyond it", 2, 41.0f, false},
        {"a rifleman at 40 units, beyond his 10", 0, 40.0f, false},
        {"a machine gunner at 40 units, beyond his 20", 1, 40.0f, false},
    };
    // Cells 66-67 along z (165-170 units) at x = 125 stand one unit above the ground's five.
    constexpr std::uint32_t kRiseEighths = (5 + 1) * 8;
    for (std::int32_t z = 66; z <= 67; ++z) {
        std::uint32_t& word = grids_.cells.word(grids_.cells.index_of(50, z));
        word = (word & ((1u << cell_word::kHeightShift) - 1)) | (kRiseEighths << cell_word::kHeightShift);
    }
    grids_.cells.cells_changed({50, 51, 66, 68});
    SetSpottingClass(0, 0);
    for (const RiseCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetSpottingClass(1, c.targetClass);
        battle::soldier& viewer = Man(0, 125.0f, 160.0f + c.distance);
        battle::soldier& target = Man(1, 125.0f, 160.0f);
        target.animation.posture = 0;
        EXPECT_EQ(can_see(viewer, target), c.seen);
        EXPECT_EQ(can_see_soldier(viewer, target), c.seen);
    }
}

TEST_F(Spotting, AVehicleSeesThroughItsCrewOnly) {
    battle::soldier& gun = Man(0, 125.0f, 125.0f);
    battle::soldier& target = Man(1, 125.0f, 124.0f);
    gun.kind = 2;
    gun.next_in_group = nullptr;
    EXPECT_FALSE(can_see(gun, target));
    battle::soldier& crewman = Man(0, 126.0f, 125.0f);
    gun.next_in_group = &crewman;
    EXPECT_TRUE(can_see(gun, target));
    gun.next_in_group = nullptr;
}

TEST_F(Spotting, OnlyTheLockStepFormKeepsTheOpacity) {
    grids_.cells.weather_sight_cost = 3;
    battle::soldier& viewer = Man(0, 125.0f, 200.0f);
    battle::soldier& target = Man(1, 125.0f, 100.0f);
    viewer.line_obscuration = -7;
    EXPECT_TRUE(can_see_for_display(viewer, target));
    EXPECT_EQ(viewer.line_obscuration, -7);
    EXPECT_TRUE(can_see(viewer, target));
    EXPECT_GT(viewer.line_obscuration, 0);
}

} // namespace
} // namespace combat::test
