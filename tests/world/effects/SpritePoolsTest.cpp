/*
 * Steps the dirt, explosion and blood mist effects without drawing and checks their timing, slot
 * reuse and random draws, together with the traces explosions leave on the battlefield. Most tests
 * own their controller and advance it with Update. ExplosionTest also supplies the terrain grid,
 * debris sink and hole store that an explosion reaches through globals while it plays. Draw counts
 * are compared exactly, since an extra or missing draw would shift the later numbers of that
 * generator.
 */
#include "gamedata/ElementTable.h"
#include "tests/world/effects/EffectFixture.h"
#include "tests/world/support/FrozenNet.h"
#include "util/StateHash.h"
#include "world/Environment.h"
#include "world/buildings/Buildings.h"
#include "world/effects/BloodMistController.h"
#include "world/effects/DirtKickupController.h"
#include "world/effects/EffectsStateHash.h"
#include "world/effects/ExplosionAftermath.h"
#include "world/effects/GrenadeExplosionController.h"
#include "world/effects/ShellHole.h"
#include "world/effects/SmokeController.h"
#include "world/terrain/TerrainHeight.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace worldtest {
namespace {

TEST_F(EffectTest, AFullDirtPoolRestartsSlotZeroAndAPuffEndsAfterFifteenFrames) {
    DirtKickupController dirt;
    for (std::size_t k = 0; k < DirtKickupController::kPoolSize; ++k) {
        ASSERT_EQ(dirt.Add(1.0f, 0.0f, 1.0f, 1.0f, 0, DirtKickup::kDefaultFrameDuration), static_cast<int>(k));
    }
    dirt.Update(0.1f);
    // A frame lasts 1/33 s, so 0.1 s covers 3.3 frames and shows the third.
    ASSERT_EQ(dirt.Records()[0].frame, 3);
    EXPECT_EQ(dirt.Add(5.0f, 6.0f, 7.0f, 2.0f, 0, DirtKickup::kDefaultFrameDuration), 0);
    EXPECT_EQ(dirt.Records()[0].frame, 0);
    EXPECT_EQ(dirt.Records()[0].position.y, 6.0f);

    dirt.ClearAll();
    dirt.Add(1.0f, 0.0f, 1.0f, 1.0f, 0, DirtKickup::kDefaultFrameDuration);
    float seconds = 0.0f;
    while (dirt.Records()[0].active && seconds < 1.0f) {
        dirt.Update(0.001f);
        seconds += 0.001f;
    }
    EXPECT_NEAR(seconds, 15.0f / 33.0f, 0.0015f);
    EXPECT_EQ(QN_Util::CRandDrawCount, 0);
}

TEST_F(EffectTest, ATrailAddsOnePuffAStepAtItsOffsetOnTheGroundFromItsIntervalUntilItEnds) {
    DirtKickupController dirt;
    // This refers to the slot, not to the puff: once the parent ends, the last trail puff is
    // written into the same record.
    DirtKickup& parent = dirt.Record(dirt.Add(100.0f, 10.0f, 50.0f, 2.0f, 0, DirtKickup::kDefaultFrameDuration));
    parent.trailCount = 3;
    parent.trailInterval = 0.25f;
    parent.trailOffset = {1.0f, 0.0f, 0.0f};
    // Steps of 35 ms: the interval has passed at the 8th (0.28 s), the puff's 15th frame comes at the 13th.
    std::vector<int> added;
    // A puff added after its parent's slot is updated in the same pass: the first trail ends at the 20th step.
    for (int step = 1; step <= 19; ++step) {
        // Each trail puff takes one draw and nothing else here takes any, so the difference counts
        // the puffs added in the step.
        const int before = QN_Util::CRandDrawCount;
        dirt.Update(0.035f);
        added.push_back(QN_Util::CRandDrawCount - before);
    }
    // The puffs run from step 8 (0.28 s, past the 0.25 interval) to step 13 (0.455 s, the parent's
    // end), six in all. The trail count of 3 does not cap them.
    const std::vector<int> expected = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(added, expected);
    // The last one takes the parent's own slot, freed in the same step.
    int trails = 0;
    // The parent has ended by now and no trail puff has, so the active records are the six trail
    // puffs. Their own trail count is zero, which keeps them from starting trails in turn.
    for (const DirtKickup& trail : dirt.Records()) {
        if (!trail.active) {
            continue;
        }
        EXPECT_EQ(trail.position.x, 101.0f);
        EXPECT_EQ(trail.position.y, TerrainHeight(101.0f, 50.0f, -1.0f)) << "on the ground";
        EXPECT_EQ(trail.trailCount, 0);
        EXPECT_EQ(trail.trailInterval, 0.25f);
        EXPECT_NEAR(trail.scale, 2.0f, 2.0f * 0.09f + 1e-5f);
        ++trails;
    }
    EXPECT_EQ(trails, 6);
}

// Counts the debris thrown.
class CountingDebris : public ExplosionDebris {
public:
    bool Spawn(const engine::Vector3& /*position*/, float /*scale*/, std::int32_t /*kind*/,
               std::int32_t /*variant*/) override {
        ++spawned;
        // Refusing the debris, as a full pool would, shows that the explosion does not try again
        // on later frames.
        return false;
    }
    int spawned = 0;
};

// Gives each test a grid of 40 by 40 cells, a debris counter and an empty hole store, all reached
// through the globals that explosions use.
class ExplosionTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        ASSERT_TRUE(grid_.Allocate(40, 40, {0.0f, 0.0f, 0.0f}));
        EnvironmentTerrainLogic = &grid_;
        QN_Util::CRandDrawCount = 0;
    }
    void TearDown() override {
        // The grid is a member of the fixture, so the global pointer is cleared before the grid
        // goes.
        EnvironmentTerrainLogic = nullptr;
        EffectTest::TearDown();
    }
    void SetElement(float x, float z, std::uint8_t element) {
        // A cell is 2.5 units wide, hence the factor 0.4: the point (20, 20) lies in cell (8, 8).
        // Byte 0 holds the ground's element, byte 1 the building's map number.
        grid_.GetCell(static_cast<int>(x * 0.4f), static_cast<int>(z * 0.4f))->bytes[0] = element;
    }

    TerrainLogicGrid grid_;
    CountingDebris debris_;
    QN_Util::ScopedInstall<decltype(explosionDebris)> useDebris_{explosionDebris, debris_};
    std::unique_ptr<ShellHole> holes_ = std::make_unique<ShellHole>();
    QN_Util::ScopedInstall<decltype(shellHoles)> useHoles_{shellHoles, *holes_};
};

TEST_F(ExplosionTest, DebrisAtTheFirstFrameAHoleAtTheFifthOnceAndTheEndAtNinety) {
    struct Case {
        std::uint8_t element;
        int holes;
    };
    // Element 0 takes a hole, while 11 and 12 take none. The hole store is shared by the three
    // cases, so holes are counted from where each case began.
    for (const Case c : {Case{0, 1}, Case{11, 0}, Case{12, 0}}) {
        GrenadeExplosionController explosions;
        SetElement(20.0f, 20.0f, c.element);
        const int holesBefore = holes_->Count();
        debris_.spawned = 0;
        QN_Util::CRandDrawCount = 0;
        explosions.Add(3, 20.0f, 2.0f, 20.0f, 4.0f, 1, 2.9f, 1, GrenadeExplosion::kDefaultFrameDuration);
        EXPECT_EQ(QN_Util::CRandDrawCount, 2) << "the variant and the smoke frame";
        const GrenadeExplosion& record = explosions.Records()[0];
        // The rotation is stored whole: 2.9 becomes 2, and the hole later gets its angle from that
        // value.
        EXPECT_EQ(record.rotation, 2);
        std::vector<int> holesAt;
        int frames = 0;
        while (record.active) {
            const int before = holes_->Count();
            explosions.Update(GrenadeExplosion::kDefaultFrameDuration);
            ++frames;
            if (frames == 1) {
                EXPECT_EQ(debris_.spawned, 1);
            }
            if (holes_->Count() != before) {
                // The frame is noted whenever the count changes, so a second hole would show up as
                // a second entry.
                holesAt.push_back(record.frame);
            }
        }
        EXPECT_EQ(frames, 90);
        EXPECT_EQ(debris_.spawned, 1) << "once, though the pool refused";
        EXPECT_EQ(holes_->Count() - holesBefore, c.holes) << int(c.element);
        if (c.holes == 1) {
            EXPECT_EQ(holesAt, std::vector<int>{5});
            const HoleRecord& hole = holes_->Hole(holesBefore);
            EXPECT_EQ(hole.angle, 2.0f);
            EXPECT_EQ(hole.decal, 2) << "a scorched blast";
        }
        // The smoke climbs 0.2 a frame, from 2 to 20 over the 90 frames.
        EXPECT_NEAR(record.smokePosition.y, 2.0f + 90 * 0.2f, 1e-3f);
    }
}

// An explosion beyond any map (an impact's point is a world position) finds no ground to leave its hole in.
TEST_F(ExplosionTest, AnExplosionFarOffTheMapLeavesNoHole) {
    for (const float far : {1e30f, -1e30f, std::numeric_limits<float>::infinity()}) {
        GrenadeExplosionController explosions;
        const int holesBefore = holes_->Count();
        // The far value and its negative put x and z off opposite edges. Converting a float beyond
        // an int's range is undefined in C++, so such a point must be turned away before it
        // becomes a cell index.
        explosions.Add(3, far, 2.0f, -far, 4.0f, 1, 2.9f, 1, GrenadeExplosion::kDefaultFrameDuration);
        while (explosions.Records()[0].active) {
            explosions.Update(GrenadeExplosion::kDefaultFrameDuration);
        }
        EXPECT_EQ(holes_->Count(), holesBefore) << far;
    }
}

// An explosion over a building cell stands on the floor of the building whose map number the cell holds, before its
// hole is made; over other ground, or with no building of that number, it keeps its height.
TEST_F(ExplosionTest, AnExplosionInsideABuildingMovesToItsFloorBeforeItsHole) {
    constexpr std::uint8_t kHouseElement = 40;
    constexpr std::uint8_t kHouseNumber = 7;
    auto& flags = RV_GameSystem::elements_data_base.records[kHouseElement][RV_GameSystem::element_slot::kFlags];
    // The element table is shared by the whole program, so the old flags are kept and put back at
    // the end.
    const auto keptFlags = flags;
    flags = 8;
    auto house = std::make_unique<Building>(0);
    house->mapNumber = kHouseNumber;
    house->floorHeight = 6.5f;
    TheBuildings.slots[0] = std::move(house);
    TheBuildings.count = 1;
    struct Case {
        const char* ground;
        std::uint8_t element;
        std::uint8_t number;
        float height;
    };
    // Both the element and the number must match for the floor to be used: the second case has the
    // right ground with number 8, which no building holds, and the third has number 7 on open
    // ground.
    for (const Case c : {Case{"a building's floor", kHouseElement, kHouseNumber, 6.5f},
                         Case{"another building's cell", kHouseElement, kHouseNumber + 1, 2.0f},
                         Case{"open ground", 0, kHouseNumber, 2.0f}}) {
        SetElement(20.0f, 20.0f, c.element);
        grid_.GetCell(8, 8)->bytes[1] = c.number;
        GrenadeExplosionController explosions;
        explosions.Add(3, 20.0f, 2.0f, 20.0f, 4.0f, 1, 0.0f, 1, GrenadeExplosion::kDefaultFrameDuration);
        explosions.Update(GrenadeExplosion::kDefaultFrameDuration);
        EXPECT_EQ(explosions.Records()[0].position.y, c.height) << c.ground;
        // Four more updates bring the explosion to frame 5, where the hole is made at the height
        // set on the first update.
        for (int frame = 1; frame < 5; ++frame) {
            explosions.Update(GrenadeExplosion::kDefaultFrameDuration);
        }
        EXPECT_EQ(holes_->Hole(holes_->Count() - 1).position.y, c.height) << c.ground;
    }
    FreeBuildings();
    flags = keptFlags;
}

TEST_F(ExplosionTest, AFullPoolReplacesSlotZeroAndNothingMovesWhileFrozen) {
    GrenadeExplosionController explosions;
    for (std::size_t k = 0; k < GrenadeExplosionController::kPoolSize; ++k) {
        explosions.Add(1, 10.0f, 0.0f, 10.0f, 1.0f, 0, 0.0f, 1, GrenadeExplosion::kDefaultFrameDuration);
    }
    explosions.Update(0.5f);
    explosions.Add(9, 30.0f, 0.0f, 30.0f, 1.0f, 2, 0.0f, 1, GrenadeExplosion::kDefaultFrameDuration);
    EXPECT_EQ(explosions.Records()[0].weapon, 9);
    EXPECT_EQ(explosions.Records()[0].frame, 0);
    EXPECT_EQ(explosions.Records()[1].frame, 7);
    // Twenty launches fill the pool and one replaces slot zero, at two draws each. Update and the
    // replacement itself draw nothing further.
    EXPECT_EQ(QN_Util::CRandDrawCount, 2 * 21);

    for (const bool stalled : {true, false}) {
        FrozenNet frozen(stalled);
        QN_Util::ScopedInstall<decltype(shell::netServices)> useNet(shell::netServices, frozen);
        // Twice the step that brought slot 1 to frame 7 must not move it now.
        explosions.Update(1.0f);
        EXPECT_EQ(explosions.Records()[1].frame, 7);
    }
    explosions.ClearAll();
    for (const GrenadeExplosion& record : explosions.Records()) {
        EXPECT_FALSE(record.active);
    }
}

TEST_F(ExplosionTest, EveryStepOfThePoolsMovesTheWorldsHash) {
    GrenadeExplosionController explosions;
    SmokeController smoke;
    // The hash reads the pools through the environment, so the local controllers are hooked in
    // here and unhooked before they go out of scope.
    TheEnvironment.grenadeExplosions = &explosions;
    TheEnvironment.smoke = &smoke;
    const auto digest = [] {
        QN_Util::StateHasher hasher;
        AddEffectsToStateHash(hasher);
        return hasher.Value();
    };
    std::vector<std::uint64_t> digests{digest()};
    explosions.Add(1, 20.0f, 0.0f, 20.0f, 4.0f, 1, 0.0f, 1, GrenadeExplosion::kDefaultFrameDuration);
    digests.push_back(digest());
    // This step is shorter than one frame, so the digest must also cover what changes between
    // frames.
    explosions.Update(0.01f);
    digests.push_back(digest());
    smoke.AddSmoke(4, 20.0f, 0.0f, 20.0f, 6.0f, 4, 1.0f, 2.0f, 1);
    digests.push_back(digest());
    // The first puff is due after 6 / 4 = 1.5 s, so 2 s brings one out.
    smoke.Update(2.0f);
    digests.push_back(digest());
    TheEnvironment.grenadeExplosions = nullptr;
    TheEnvironment.smoke = nullptr;
    for (std::size_t k = 1; k < digests.size(); ++k) {
        EXPECT_NE(digests[k], digests[k - 1]) << k;
    }
}

TEST(ExplosionSmokeTest, ThePuffIsWholeForHalfItsFramesThenFades) {
    struct Case {
        int frame;
        float alpha;
    };
    // Up to frame 45 the alpha is 1, then it falls as (90 - frame) / 45: frame 67 gives 23 / 45 =
    // 0.511 and frame 90 gives zero.
    for (const Case c : {Case{0, 1.0f}, Case{45, 1.0f}, Case{67, 0.5111111f}, Case{90, 0.0f}}) {
        EXPECT_NEAR(GrenadeExplosionController::SmokeAlpha(c.frame), c.alpha, 1e-5f) << c.frame;
    }
    EXPECT_EQ(BloodMistController::Alpha(20), 1.0f);
    EXPECT_NEAR(BloodMistController::Alpha(31), 0.0f, 1e-6f);
}

} // namespace
} // namespace worldtest
