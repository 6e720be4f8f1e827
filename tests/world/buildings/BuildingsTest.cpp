/*
 * Checks buildings from their placement records to their end: the model each one finds, the pieces
 * read from its tags, its damage stages, its visibility, the state hash and the environment's load
 * and reset. A typical test writes small tagged models, places a building through the chunk reader
 * and looks at slot 0. Placed buildings live in the global TheBuildings, so a loop that places
 * again calls FreeBuildings first to start from an empty set. Damage and burning swap the model
 * and its pieces at once, while walls and roofs wait for UpdateBuildingVisibility.
 */
#include "engine/world/atomic/Atomic.h"
#include "gamedata/ElementTable.h"
#include "tests/world/buildings/BuildingFixture.h"
#include "tools/modelkit/KitParts.h"
#include "util/StateHash.h"
#include "world/WorldStateShare.h"
#include "world/buildings/BarnPosterVariant.h"
#include "world/buildings/BuildingViewers.h"
#include "world/models/ClumpAtomics.h"
#include "world/models/ModelManager.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace worldtest {
namespace {

constexpr const char* kDefault = "models\\buildings\\house_a_01.dff";

TEST_F(BuildingTest, ABuildingTakesItsModelOrTheDefaultHouse) {
    WriteBuildingModel("house_a_01.dff", {"20", "50"});
    WriteBuildingModel("barn.dff", {"0"});
    WriteBuildingModel("house_vm_01.DFF", {"0"});
    std::string unterminated = datakit::WldPlacementPayload({{"1234567barn.dff", 0.0f, {}}});
    // The name field takes bytes 4 to 83. Its 15 characters are kept and x's fill the rest,
    // terminator included, so the reader finds no end within the 80 bytes and must not run on into
    // the fields behind it.
    std::fill(unterminated.begin() + 4 + 15, unterminated.begin() + 4 + 80, 'x');
    const struct {
        const char* what;
        std::string payload;
        std::string model;
        std::int32_t standard;
    } cases[] = {
        {"its own", datakit::WldPlacementPayload({{"1234567barn.dff", 0.0f, {}}}), "models\\Buildings\\barn.dff", 0},
        {"a standard model", datakit::WldPlacementPayload({{"1234567house_vm_01.DFF", 0.0f, {}}}),
         "models\\Buildings\\house_vm_01.DFF", 1},
        {"a standard name in another case", datakit::WldPlacementPayload({{"1234567house_vm_01.dff", 0.0f, {}}}),
         "models\\Buildings\\house_vm_01.dff", 0},
        {"a missing file", datakit::WldPlacementPayload({{"1234567gone.dff", 0.0f, {}}}), kDefault, 0},
        {"only the fillers", datakit::WldPlacementPayload({{"1234567", 0.0f, {}}}), kDefault, 0},
        {"shorter than the fillers", datakit::WldPlacementPayload({{"123", 0.0f, {}}}), kDefault, 0},
        {"no end inside the field", unterminated, kDefault, 0},
    };
    for (const auto& c : cases) {
        FreeBuildings();
        ASSERT_TRUE(ReadBuildings(c.payload)) << c.what;
        ASSERT_EQ(TheBuildings.count, 1) << c.what;
        const Building& building = *BuildingAt(0);
        EXPECT_STREQ(building.model->ModelName(), c.model.c_str()) << c.what;
        EXPECT_NE(building.model->GetClump(), nullptr) << c.what;
        // Standard names are matched letter by letter: house_vm_01.dff finds the file written as
        // house_vm_01.DFF and still doesn't count as standard.
        EXPECT_EQ(building.standardModel, c.standard) << c.what;
        EXPECT_EQ(building.model->category, Collideable::CategoryBuilding) << c.what;
    }
}

TEST_F(BuildingTest, PlacementRaisesTheModelAndItsFloor) {
    WriteBuildingModel("barn.dff", {"0"});
    const Building& building = Place("barn.dff", 0.5f, {30.0f, 4.0f, 40.0f});
    // The record's height of 4.0 is raised by 0.36 for the model, and the floor lies another 0.2
    // higher: 4.36 and 4.56.
    EXPECT_FLOAT_EQ(building.position.y, 4.36f);
    EXPECT_FLOAT_EQ(building.floorHeight, 4.56f);
    EXPECT_FLOAT_EQ(building.model->GetPosition().y, 4.36f);
    EXPECT_FLOAT_EQ(building.model->GetHeading(), 0.5f);
    EXPECT_EQ(building.mapNumber, Building::kUnlinked);
    EXPECT_GT(building.radius, 1.0f);
}

TEST_F(BuildingTest, RecordsPastTheHundredthAreReadAndPassedOver) {
    WriteBuildingModel("barn.dff", {"0"});
    std::vector<datakit::WldPlacement> placements(101, {"1234567barn.dff", 0.0f, {}});
    // The last record names a missing file, so if it overwrote slot 99, the default house would
    // turn up there instead of the barn.
    placements.back().name = "1234567gone.dff";
    EXPECT_TRUE(ReadBuildings(datakit::WldPlacementPayload(placements)));
    EXPECT_EQ(TheBuildings.count, 100);
    EXPECT_STREQ(BuildingAt(99)->model->ModelName(), "models\\Buildings\\barn.dff");

    FreeBuildings();
    // Cut after three records of 117 bytes. The read fails and no building remains, not even from
    // the records that were complete.
    EXPECT_FALSE(ReadBuildings(datakit::WldPlacementPayload(placements).substr(0, 4 + 117 * 3))) << "short payload";
    EXPECT_EQ(TheBuildings.count, 0);
}

TEST_F(BuildingTest, PiecesTakeTheirCodesAndWallsTheirDirections) {
    // Covers both separators (space and tab), single codes, a box with no tag and a text that is
    // no number; the last two leave both codes at -1.
    WriteBuildingModel("barn.dff", {"0 11", "12\t35", "27", "31", "55", "", "x9", "20 27"});
    const Building& building = Place("barn.dff", 2.0f);
    ASSERT_EQ(building.pieceCount, 8);
    struct Piece {
        std::int32_t code, second;
        float direction;
        // Compares the codes alone. The two pieces with code -1 tie, but their other values are
        // equal too, so the order between them doesn't matter.
        bool operator<(const Piece& other) const { return code < other.code; }
    };
    std::vector<Piece> pieces;
    for (std::int32_t i = 0; i < building.pieceCount; ++i) {
        const BuildingPiece& piece = building.pieces[static_cast<std::size_t>(i)];
        EXPECT_NE(piece.atomic, nullptr);
        pieces.push_back({piece.code, piece.secondCode, piece.wallDirection});
    }
    std::sort(pieces.begin(), pieces.end());
    // Heading 2: the second side's wall turns past a full turn and is brought back below it.
    const std::vector<Piece> expected{
        {-1, -1, 0.0f}, {-1, -1, 0.0f}, {0, 11, 2.0f + 3.1415927f},  {12, 35, 2.0f + 4.712389f - 6.2831855f},
        {20, 27, 2.0f}, {27, -1, 2.0f}, {31, -1, 2.0f + 1.5707964f}, {55, -1, 0.0f},
    };
    // A wall code's tens digit sets the turn added to the heading: 0 adds half a turn, 1 three
    // quarters, 2 none and 3 a quarter. For code 12 that is 2 + 4.712 = 6.712, less a full turn of
    // 6.283 = 0.429. Code 55 and the pieces without a code keep 0.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pieces[i].code, expected[i].code) << i;
        EXPECT_EQ(pieces[i].second, expected[i].second) << i;
        EXPECT_NEAR(pieces[i].direction, expected[i].direction, 1e-5f) << i;
    }
    // The type comes from the last piece with a second code, the last box's.
    EXPECT_EQ(building.type, 2);

    WriteBuildingModel("big.dff", std::vector<std::string>(12, "20"));
    FreeBuildings();
    EXPECT_EQ(Place("big.dff").pieceCount, Building::kMaxPieces) << "atomics past ten are no pieces";
}

TEST_F(BuildingTest, DamageStagesComeFromTheStageFiles) {
    // A stage file is the building's name with d1 or d2 put before the extension, so shed_ddd1.dff
    // is the first stage of shed_dd.dff, and mill_d0d1.dff that of mill_d0.dff.
    for (const char* name : {"barn.dff", "barnd1.dff", "barnd2.dff", "lone.dff", "shed_dd.dff", "shed_ddd1.dff",
                             "mill_d0.dff", "mill_d0d1.dff"}) {
        WriteBuildingModel(name, {"0 15"});
    }
    WriteBuildingModel("tower_d1.dff", {"0 75"});
    const struct {
        const char* what;
        const char* name;
        std::int32_t stage, lastStage, damage;
        bool hasDamageModels;
    } cases[] = {
        {"undamaged with two stages", "barn.dff", 0, 2, 0, true},
        {"placed at the first stage", "barnd1.dff", 1, 2, 40, true},
        {"placed at the last stage", "barnd2.dff", 2, 2, 100, false},
        {"no stage files", "lone.dff", 0, 0, 0, false},
        {"two letters at the end are no stage", "shed_dd.dff", 0, 1, 0, true},
        {"a stage digit 0 is no stage", "mill_d0.dff", 0, 1, 0, true},
        {"a type past the table", "tower_d1.dff", 1, 1, 0, false},
    };
    for (const auto& c : cases) {
        FreeBuildings();
        const Building& building = Place(c.name);
        EXPECT_EQ(building.stage, c.stage) << c.what;
        EXPECT_EQ(building.lastStage, c.lastStage) << c.what;
        // A building placed at a later stage starts with the damage that belongs to it: 40 for the
        // first and 100 for the second. The tower's type has no thresholds, so it starts at 0
        // although its stage is 1.
        EXPECT_EQ(building.damage, c.damage) << c.what;
        EXPECT_EQ(building.hasDamageModels, c.hasDamageModels) << c.what;
    }
}

TEST_F(BuildingTest, ShotsAdvanceTheStageModelOnlyPastTheThreshold) {
    // The three models have one, two and three pieces, so the piece count shows that the pieces
    // were read anew from each stage's model.
    WriteBuildingModel("barn.dff", {"0 15"});
    WriteBuildingModel("barnd1.dff", {"0 15", "50"});
    WriteBuildingModel("barnd2.dff", {"0 15", "50", "20"});
    Building& building = Place("barn.dff", 0.0f, {10.0f, 2.0f, 10.0f});
    const engine::Vector3 inside{10.5f, 2.4f, 10.0f};
    const struct {
        const char* what;
        engine::Vector3 point;
        float amount;
        std::int32_t damage, stage, pieces;
        const char* model;
    } steps[] = {
        {"out of reach", {40.0f, 2.0f, 40.0f}, 100.0f, 0, 0, 1, "models\\Buildings\\barn.dff"},
        {"below the threshold", inside, 40.5f, 40, 0, 1, "models\\Buildings\\barn.dff"},
        {"past it", inside, 1.0f, 41, 1, 2, "models\\Buildings\\barnd1.dff"},
        {"a fire without damage", inside, 0.0f, 41, 1, 2, "models\\Buildings\\barnd1.dff"},
        {"past the next", inside, 60.0f, 101, 2, 3, "models\\Buildings\\barnd2.dff"},
        {"at the last stage", inside, 500.0f, 601, 2, 3, "models\\Buildings\\barnd2.dff"},
    };
    // The steps build on each other. 40.5 counts as 40, which equals the threshold and isn't past
    // it; one more makes 41 and swaps in the first stage. 41 + 60 = 101 passes the second
    // threshold of 100. After that the sum still grows, to 601, but no stage is left.
    for (const auto& s : steps) {
        FindNearestBuilding(s.point, s.amount, 0);
        EXPECT_EQ(building.damage, s.damage) << s.what;
        EXPECT_EQ(building.stage, s.stage) << s.what;
        EXPECT_EQ(building.pieceCount, s.pieces) << s.what;
        EXPECT_STREQ(building.model->ModelName(), s.model) << s.what;
        EXPECT_EQ(building.model->category, Collideable::CategoryBuilding) << s.what;
    }
    EXPECT_FALSE(building.AdvanceDamage(1));
}

TEST_F(BuildingTest, ABuildingWithoutStageFilesOnlyGathersDamage) {
    WriteBuildingModel("lone.dff", {"0"});
    Building& building = Place("lone.dff");
    for (int shot = 0; shot < 3; ++shot) {
        // The third argument is 1 here, yet fireMarker is still 0 afterwards: no fire takes hold
        // in a building that has no stage to fall to.
        FindNearestBuilding(building.position, 150.0f, 1);
    }
    EXPECT_EQ(building.damage, 450);
    EXPECT_EQ(building.stage, 0);
    EXPECT_EQ(building.fireMarker, 0);
    EXPECT_STREQ(building.model->ModelName(), "models\\Buildings\\lone.dff");
    // Shots beyond any count keep the sum at its limit.
    FindNearestBuilding(building.position, 1e30f, 0);
    // 1e30 doesn't fit an int32, and C++ leaves such a conversion undefined, so the amount has to
    // be limited before it becomes an integer.
    EXPECT_EQ(building.damage, std::numeric_limits<std::int32_t>::max());
    // NaN fails every ordered comparison, so a plain limit check could let it through; the sum
    // must stay as it was.
    FindNearestBuilding(building.position, std::nanf(""), 0);
    EXPECT_EQ(building.damage, std::numeric_limits<std::int32_t>::max());
}

// The local machine's view, as the battle and its camera will install it.
class TestViewers : public BuildingViewers {
public:
    std::vector<std::int32_t> SeenOccupiedBuildings() const override { return occupied; }
    std::optional<Camera> View() const override { return camera; }

    std::vector<std::int32_t> occupied;
    // Filled as yaw, pitch and the slot of the building under the camera, -1 when there is none.
    Camera camera;
};

class BuildingVisibilityTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        // The element table is global and the next line changes it, so TearDown needs this copy;
        // without it later tests would see the changed flags.
        saved_ = RV_GameSystem::elements_data_base;
        RV_GameSystem::elements_data_base.records[kHouse][RV_GameSystem::element_slot::kFlags] = 8;
        terrain_.Allocate(4, 4, {0.0f, 0.0f, 0.0f});
        // The second byte is the map number. Tests give their building mapNumber 1, so that a
        // point in this cell leads to it.
        terrain_.GetCell(0, 0)->bytes = {kHouse, 1, 0, 0};
        EnvironmentTerrainLogic = &terrain_;
        buildingViewers.Install(viewers_);
        // Walls facing away (0), to the left (10), towards (20) and to the right (30) of a camera at yaw 0, a roof.
        WriteBuildingModel("walls.dff", {"0", "10", "20", "30", "50"});
        WriteBuildingModel("house_vm_02.DFF", {"0", "10", "20", "30", "50"});
    }
    void TearDown() override {
        buildingViewers.Remove(viewers_);
        // terrain_ dies with the fixture, so the global pointer to it has to be cleared first.
        EnvironmentTerrainLogic = nullptr;
        RV_GameSystem::elements_data_base = saved_;
        BuildingTest::TearDown();
    }

    // Per piece code in ascending order: 'S' shown, 'H' hidden.
    static std::string Look(const Building& building) {
        std::vector<std::pair<std::int32_t, char>> looks;
        for (std::int32_t i = 0; i < building.pieceCount; ++i) {
            const BuildingPiece& piece = building.pieces[static_cast<std::size_t>(i)];
            const std::uint8_t flags = piece.atomic->object.flags;
            // The render and collision flags go on and off together: a hidden piece is out of the
            // collision tests as well.
            EXPECT_TRUE(flags == 0 || flags == (engine::AtomicRender | engine::AtomicCollisionTest));
            looks.emplace_back(piece.code, flags == 0 ? 'H' : 'S');
        }
        std::sort(looks.begin(), looks.end());
        std::string text;
        for (const auto& [code, look] : looks) {
            text += look;
        }
        return text;
    }

    static constexpr std::uint8_t kHouse = 41;
    TerrainLogicGrid terrain_;
    TestViewers viewers_;
    RV_GameSystem::ElementDataBase saved_;
};

TEST_F(BuildingVisibilityTest, OpenAndClosedBuildingsShowTheirWallsAndRoofsByTheCamera) {
    enum Opening { Closed, Highlighted, Occupied };
    const struct {
        const char* what;
        const char* model;
        Opening opening;
        float pitch;
        bool underCamera;
        // For example, SSHSH hides the wall with code 20, which is the one towards the camera, and
        // the roof.
        const char* look; // walls 0, 10, 20, 30, roof
    } cases[] = {
        {"open, low camera: the near wall and the roof go", "walls.dff", Occupied, 0.6f, false, "SSHSH"},
        {"highlighted opens it too", "walls.dff", Highlighted, 0.6f, false, "SSHSH"},
        {"open, from the threshold pitch: the roof goes", "walls.dff", Occupied, 0.619252f, false, "SSSSH"},
        {"closed, low camera: the far wall goes", "walls.dff", Closed, 0.6f, false, "HSSSS"},
        {"closed, from above", "walls.dff", Closed, 1.2f, false, "SSSSS"},
        {"closed under the camera", "walls.dff", Closed, 0.6f, true, "SSSSS"},
        {"open under the camera", "walls.dff", Occupied, 0.6f, true, "SSHSH"},
        {"a closed standard model", "house_vm_02.DFF", Closed, 0.6f, false, "SSSSS"},
        {"an open standard model", "house_vm_02.DFF", Occupied, 0.6f, false, "SSHSH"},
    };
    for (const auto& c : cases) {
        FreeBuildings();
        Building& building = Place(c.model);
        // A placed building starts unlinked, so the number has to be set before
        // HighlightBuildingAt can find it through the terrain cell.
        building.mapNumber = 1;
        // The -1 is an entry that names no building; it must be skipped and not used as a slot.
        viewers_.occupied = c.opening == Occupied ? std::vector<std::int32_t>{-1, 0} : std::vector<std::int32_t>{};
        viewers_.camera = {0.0f, c.pitch, c.underCamera ? 0 : -1};
        if (c.opening == Highlighted) {
            HighlightBuildingAt({1.0f, 0.0f, 1.0f});
        }
        UpdateBuildingVisibility();
        EXPECT_EQ(Look(building), c.look) << c.what;
        EXPECT_EQ(building.open, c.opening == Closed ? 0 : 1) << c.what;
        // The update uses up the highlight, so it holds for one pass and has to be set again
        // before the next.
        EXPECT_EQ(TheBuildings.highlighted, -1) << c.what;
    }
}

// Before the battle view installs its own there is no battle camera: every wall stands, open buildings lose their
// roofs only.
TEST_F(BuildingVisibilityTest, WithoutABattleViewOnlyAHighlightedBuildingOpens) {
    buildingViewers.Remove(viewers_);
    for (const bool highlighted : {false, true}) {
        FreeBuildings();
        Building& building = Place("walls.dff");
        building.mapNumber = 1;
        if (highlighted) {
            HighlightBuildingAt({1.0f, 0.0f, 1.0f});
        }
        UpdateBuildingVisibility();
        EXPECT_EQ(Look(building), highlighted ? "SSSSH" : "SSSSS") << highlighted;
    }
    // TearDown removes the viewers once more, so they have to be back in place by then.
    buildingViewers.Install(viewers_);
}

TEST_F(BuildingVisibilityTest, TheWorldsShareOfTheHashTakesDamageButNotTheView) {
    Building& building = Place("walls.dff");
    const auto hash = [] {
        QN_Util::StateHasher hasher;
        WorldStateShare().AddToStateHash(hasher);
        return hasher.Value();
    };
    const std::uint64_t start = hash();
    viewers_.occupied = {0};
    // Opening the building hides pieces, which depends on the local view. If that were hashed,
    // machines with different views would get different values for the same world.
    UpdateBuildingVisibility();
    EXPECT_EQ(hash(), start);
    // Raises one field at a time by one and puts it back, so that no change can cover up another;
    // the check after the loop shows that nothing was left over.
    for (std::int32_t* field : {&building.damage, &building.stage, &building.fireMarker, &building.mapNumber}) {
        const std::int32_t kept = *field;
        *field += 1;
        EXPECT_NE(hash(), start);
        *field = kept;
    }
    EXPECT_EQ(hash(), start);
}

} // namespace
} // namespace worldtest

namespace worldtest {
namespace {

TEST_F(BuildingTest, TheEnvironmentEmptiesBuildingsAndSceneryBeforeTheWrappersAreCleanedUp) {
    WriteBuildingModel("barn.dff", {"0"});
    Write("models/wrenns_objects/tree.dff", FileOf(modelkit::MakeTaggedModel({{{0, 0, 0}, {}}}, 1.0f)));
    std::string file = datakit::WldHeaderChunk();
    file += datakit::WldChunk(21, datakit::WldPlacementPayload({{"1234567barn.dff", 0.0f, {5.0f, 0.0f, 5.0f}}}));
    file += datakit::WldChunk(29, datakit::WldPlacementPayload({{"1234567tree.dff", 0.0f, {9.0f, 0.0f, 9.0f}}}));
    file += datakit::WldEndChunk();
    Write("models/world/small.wld", file);

    EnvironmentInitParams params;
    params.world = TheEnvironment.world;
    ASSERT_TRUE(InitEnvironmentSystem(params));
    // The second round shows that a reset leaves the environment ready to load again. The model
    // manager outlives each reset, emptied, and is gone after the shutdown further down.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(LoadEnvironment("models\\world\\small.wld"));
        EXPECT_EQ(TheBuildings.count, 1);
        ASSERT_NE(TheModelManager, nullptr);
        EXPECT_NE(TheModelManager->First(), nullptr);
        ResetEnvironment();
        EXPECT_EQ(TheBuildings.count, 0);
        EXPECT_EQ(TheModelManager->First(), nullptr);
        EXPECT_EQ(ClumpWrapperClass::FirstWrapper(), nullptr);
    }
    ASSERT_TRUE(LoadEnvironment("models\\world\\small.wld"));
    ShutdownEnvironmentSystem();
    EXPECT_EQ(TheModelManager, nullptr);
    // The shell frees the buildings before it cleans up whatever wrapper is left.
    FreeBuildings();
    EXPECT_EQ(ClumpWrapperClass::FirstWrapper(), nullptr);
}

} // namespace
} // namespace worldtest

namespace worldtest {
namespace {

TEST_F(BuildingTest, TheChunkWrittenBackReadsAsTheSameBuildings) {
    WriteBuildingModel("barn.dff", {"0"});
    ASSERT_TRUE(ReadBuildings(datakit::WldPlacementPayload(
        {{"1234567barn.dff", 0.5f, {30.0f, 4.0f, 40.0f}}, {"1234567gone.dff", 1.5f, {1.0f, 2.0f, 3.0f}}})));
    BuildingsChunk chunk;
    MemoryWorldStream written;
    chunk.WritePayload(written);
    EXPECT_EQ(static_cast<std::int32_t>(written.Bytes().size()), chunk.PayloadSize());
    FreeBuildings();
    const std::vector<std::uint8_t>& bytes = written.Bytes();
    ASSERT_TRUE(ReadBuildings(std::string(bytes.begin(), bytes.end())));
    ASSERT_EQ(TheBuildings.count, 2);
    EXPECT_STREQ(BuildingAt(0)->model->ModelName(), "models\\Buildings\\barn.dff");
    EXPECT_STREQ(BuildingAt(1)->model->ModelName(), kDefault);
    EXPECT_FLOAT_EQ(BuildingAt(1)->heading, 1.5f);
    // Writing takes the raise off again: the record holds 4.0, and reading adds the 0.36. If the
    // raised height were written, this would be 4.72, and each round trip would lift the building
    // further.
    EXPECT_NEAR(BuildingAt(0)->position.y, 4.36f, 1e-5f);
    EXPECT_FLOAT_EQ(BuildingAt(0)->position.z, 40.0f);
}

} // namespace
} // namespace worldtest

namespace worldtest {
namespace {

TEST_F(BuildingTest, ABurningBuildingFallsAStageAStepUntilItsLast) {
    for (const char* name : {"barn.dff", "barnd1.dff", "barnd2.dff"}) {
        WriteBuildingModel(name, {"0 15"});
    }
    Building& building = Place("barn.dff");
    building.BurnStep();
    EXPECT_EQ(building.stage, 0) << "not burning";
    building.fireMarker = 1;
    const std::int32_t stages[] = {1, 2, 2};
    const std::int32_t markers[] = {1, 1, 0};
    // A burning building falls one stage a step, to 1 and then to 2. The third step finds no
    // further stage and ends the fire by setting fireMarker to 0.
    for (std::size_t step = 0; step < 3; ++step) {
        building.BurnStep();
        EXPECT_EQ(building.stage, stages[step]) << step;
        EXPECT_EQ(building.fireMarker, markers[step]) << step;
    }
}

} // namespace
} // namespace worldtest

namespace worldtest {
namespace {

TEST_F(BuildingTest, TheBarnComesInTenPosterVariants) {
    // Asked before the barn's file is written: the answer is an empty list, not ten null clumps.
    EXPECT_TRUE(MakeBarnPosterVariant().empty()) << "no barn";
    engine::EngineFrame* root = modelkit::FrameAt(nullptr, {0, 0, 0});
    Write("models/Buildings/barn_b_01.dff",
          FileOf(modelkit::Assemble(root, {{root, {0, 1, 0}, {2, 1, 2}, "bldg_barn01_poster", {255, 255, 255, 255}}})));
    const std::vector<engine::Clump*> variants = MakeBarnPosterVariant();
    EXPECT_EQ(variants.size(), 10u);
    for (engine::Clump* variant : variants) {
        EXPECT_EQ(ClumpAtomics(variant).size(), 1u);
        // The clumps belong to the caller, who has to destroy each one.
        engine::ClumpDestroy(variant);
    }
}

} // namespace
} // namespace worldtest
