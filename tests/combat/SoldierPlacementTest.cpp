/*
 * Drives place() and checks what follows from entering a cell: mines that go off by a random draw,
 * enemies crushed beside a tank, cell costs, heading and the models' poses. The fixture logs
 * random draws from SetUp to TearDown, so a test can count them as well as fix their outcome
 * through the seed. The tank tests also swap in a scenario of their own, because crushing depends
 * on the battle's running flag.
 */
#include "combat/SoldierPlacement.h"
#include "battle/records/Scenario.h"
#include "combat/CellWord.h"
#include "combat/CombatDraws.h"
#include "combat/GridRules.h"
#include "combat/VehicleAngles.h"
#include "tests/combat/MovementFixture.h"
#include "util/RandomDraws.h"
#include "world/models/ClumpWrapper.h"

#include <array>

#include <gtest/gtest.h>

namespace combat::test {
namespace {

// The seed whose first draw, taken % 1000, is exactly `wanted`.
std::uint32_t SeedDrawing(std::int32_t wanted) {
    // The search has no upper limit and ends only on a match. It leaves the generator one draw
    // past the seed, so the caller has to seed again before using the result.
    for (std::uint32_t seed = 1;; ++seed) {
        QN_Util::SeedCRand(seed);
        if (QN_Util::CountedCRand() % 1000 == wanted) {
            return seed;
        }
    }
}

class SoldierPlacementTest : public MovementTest {
protected:
    // A fresh battlefield and engine for the next case.
    void Restart() {
        TearDown();
        enginetest::ShutDownEngine();
        SetUp();
    }
    void SetUp() override {
        MovementTest::SetUp();
        drawLog.Install(draws);
    }
    void TearDown() override {
        drawLog.Remove(draws);
        MovementTest::TearDown();
    }

    DrawLog draws;
};

TEST_F(SoldierPlacementTest, AMinedCellGoesOffBelowThePostureChanceWithOneDrawPerCellEntered) {
    struct Case {
        const char* name;
        std::int32_t kind;
        std::int32_t posture;
        std::int32_t riding;
        std::int32_t chance;
    };
    const Case cases[] = {
        {"prone", 0, 0, 0, 100},   {"crouched", 0, 1, 0, 300}, {"standing", 0, 2, 0, 500},
        {"vehicle", 2, 0, 0, 500}, {"gun", 3, 0, 0, 500},
    };
    for (const Case& c : cases) {
        for (const bool below : {true, false}) {
            auto map = OpenMap(8);
            // The first index is x and the second z, so the mine lies on cell (4, 5), one step
            // beyond the open cell he is placed on first.
            map[4][5] = 'M';
            UseMap(map);
            battle::soldier& unit = Add(c.kind, 0, 4, 3);
            unit.animation.posture = c.posture;
            // The draw must be strictly below the chance: for a crouched man with 300, a draw of
            // 299 sets the mine off and 300 leaves it.
            const std::uint32_t seed = SeedDrawing(below ? c.chance - 1 : c.chance);
            QN_Util::SeedCRand(seed);
            draws.draws.clear();
            place(unit, Centre(4, 4), 0.0f);
            EXPECT_TRUE(draws.draws.empty()) << c.name << ": open ground draws nothing";
            place(unit, Centre(4, 5), 0.0f);
            EXPECT_EQ(draws.draws.size(), 1u) << c.name;
            const std::int32_t element = cell_word::Element(grids.cells.word(Index(4, 5)));
            EXPECT_EQ(element, below ? element_type::kCrater : kind::kMine) << c.name << " below " << below;
            // Standing on the cell draws no more.
            place(unit, Centre(4, 5), 1.0f);
            EXPECT_EQ(draws.draws.size(), 1u) << c.name;
            Restart();
        }
    }
}

TEST_F(SoldierPlacementTest, ATankEnteringACellKillsOnlyEnemyMenOnFootBesideIt) {
    struct Case {
        const char* name;
        std::int32_t kind;
        std::int32_t side;
        std::int32_t x, z;
        bool running;
        bool dies;
    };
    // The tank goes from (4, 4) to (4, 6): (5, 6) and (4, 7) touch its new cell, while (6, 6) is
    // two cells away and out of reach.
    const Case cases[] = {
        {"enemy beside", 0, 1, 5, 6, true, true},         {"enemy on the cell ahead", 0, 1, 4, 7, true, true},
        {"friend beside", 0, 0, 5, 6, true, false},       {"enemy vehicle beside", 2, 1, 5, 6, true, false},
        {"enemy two cells off", 0, 1, 6, 6, true, false}, {"battle not running", 0, 1, 5, 6, false, false},
    };
    for (const Case& c : cases) {
        UseMap(OpenMap(12));
        battle::soldier& tank = Add(2, 0, 4, 4);
        battle::soldier& other = Add(c.kind, c.side, c.x, c.z);
        battle::scenario battle;
        battle.running = c.running ? 1 : 0;
        // The global points at the local scenario only for the length of the call; the old pointer
        // goes back before the local is destroyed.
        battle::scenario* const loaded = battle::scenario_instance;
        battle::scenario_instance = &battle;
        place(tank, Centre(4, 6), 0.0f);
        battle::scenario_instance = loaded;
        EXPECT_EQ(other.casualty_state == battle::kDead, c.dies) << c.name;
        Restart();
    }
}

// An enemy lying incapacitated beside a tank's way dies as it passes, and stays dead for whatever comes next.
TEST_F(SoldierPlacementTest, AManDownDiesUnderATank) {
    UseMap(OpenMap(12));
    battle::soldier& tank = Add(2, 0, 4, 4);
    battle::soldier& man = Add(0, 1, 5, 6);
    // Status is set to dead below, so the test turns on these two states moving from incapacitated
    // to dead.
    man.life_state = battle::kIncapacitated;
    man.casualty_state = battle::kIncapacitated;
    // His fall is over.
    man.status = battle::kDead;
    battle::scenario battle;
    battle.running = 1;
    battle::scenario* const loaded = battle::scenario_instance;
    battle::scenario_instance = &battle;
    place(tank, Centre(4, 6), 0.0f);
    battle::scenario_instance = loaded;
    EXPECT_EQ(man.life_state, battle::kDead);
    EXPECT_EQ(man.casualty_state, battle::kDead);
}

TEST_F(SoldierPlacementTest, PlacingTakesTheCellsCostsByPostureAndFoldsTheHeading) {
    UseMap(OpenMap(8));
    battle::soldier& unit = Add(0, 0, 2, 2);
    unit.animation.posture = 1;
    place(unit, Centre(3, 3), -0.5f);
    // -0.5 folds to about 5.78 radians; divided by an eighth of a turn, about 0.785, that is 7.36,
    // which gives octant 7.
    EXPECT_NEAR(unit.heading, 2.0f * kPi - 0.5f, 1e-5f);
    EXPECT_EQ(unit.octant, 7);
    // Posture 1 is added to the base slot, so the crouched figures are read for the open cell.
    EXPECT_EQ(unit.cell_costs[0], grids.cells.element_value(kind::kOpen, element_slot::kSpeed + 1));
    EXPECT_EQ(unit.cell_costs[1], grids.cells.element_value(kind::kOpen, element_slot::kBlastCover + 1));
}

// Placing him moves the models that show him: all three take his point on the ground and his heading, so that the view
// draws him where the battle has him.
TEST_F(SoldierPlacementTest, HisModelsFollowHisPlacing) {
    UseMap(OpenMap(8));
    battle::soldier& unit = Add(0, 0, 2, 2);
    std::array<ClumpWrapperClass, battle::soldier::kModelVariants> models;
    for (std::size_t i = 0; i < models.size(); ++i) {
        unit.models[i] = &models[i];
    }
    place(unit, Centre(5, 3), -0.5f);
    for (const ClumpWrapperClass& model : models) {
        EXPECT_EQ(model.GetPosition().x, unit.position.x);
        EXPECT_EQ(model.GetPosition().y, unit.position.y);
        EXPECT_EQ(model.GetPosition().z, unit.position.z);
        EXPECT_EQ(model.GetHeading(), unit.heading);
        EXPECT_EQ(model.GetPitch(), 0.0f);
        EXPECT_EQ(model.GetRoll(), 0.0f);
    }
    // The soldier outlives the local array, so his pointers are cleared before the wrappers go out
    // of scope.
    unit.models = {};
}

} // namespace
} // namespace combat::test
