/*
 * Tests how a chunk of tree records becomes the global tree list, and how UpdateTrees then fades,
 * hides, sways and sorts the trees in it. The fixture puts a land and a terrain-logic grid behind
 * the global pointers, and Build writes records to a memory stream, restarts the generator and
 * runs BuildTreesFromChunk. The first test replays the generator from the same seed and works out
 * the expected trees itself, while the update tests start from an empty build and make their trees
 * by hand. The settings, the viewer's position, the distances and the list are globals, so
 * TearDown has to put them back.
 */
#include "world/trees/Trees.h"

#include "engine/world/toolkits/Random.h"
#include "gamedata/AIOptionsC.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/world/support/FakeWorldTextures.h"
#include "tests/world/support/LandFixture.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "util/Installed.h"
#include "util/RandomDraws.h"
#include "util/RefPtr.h"
#include "world/ViewerPosition.h"
#include "world/land/LandSystem.h"
#include "world/terrainlogic/TerrainLogicGrid.h"
#include "world/trees/TreeSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace worldtest {
namespace {

// One tree as a test states it. Build adds a fourth value, which makes 16 bytes a record in the
// payload.
struct Record {
    float x, z;
    std::int32_t kind;
};

// Reports phase 4. The sway test installs it to get the battle's step of 35 / 67 in place of 0.5.
class BattleNet : public shell::NetServices {
public:
    std::int32_t Phase() const override { return 4; }
};

// A 2 x 2-tile land on a slope and a 144 x 144 terrain-logic grid (tufts are kept from 2 to 357.5), the engine's
// generator restarted before each build.
class TreesTest : public enginetest::EngineTest {
protected:
    // The random plugin is attached with the engine because Build seeds the generator. The globals
    // are pointed at the land and the grid only once both have been read. The species map starts
    // as the identity, so a kind inside the table shows as the species of its own number until a
    // test changes an entry.
    void SetUp() override {
        ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice(engine::RandomPluginAttach));
        ResetTreeSettings();
        LandFixture fixture;
        fixture.ground = [](float x, float z) { return 0.01f * x + 0.02f * z; };
        MemoryWorldStream landBytes;
        const std::int32_t end = fixture.Write(landBytes, textures);
        MemoryWorldStream landFile(landBytes.Bytes());
        ASSERT_TRUE(land.Read(landFile, end));
        const std::string cells =
            datakit::WldTerrainLogicPayload(144, 144, {0, 0, 0}, std::vector<std::uint32_t>(144 * 144, 1));
        MemoryWorldStream gridFile(std::vector<std::uint8_t>(cells.begin(), cells.end()));
        ASSERT_TRUE(grid.Read(gridFile));
        EnvironmentLand = &land;
        EnvironmentTerrainLogic = &grid;
        for (std::int32_t kind = 0; kind < kTreeSpecies; ++kind) {
            TreeSettings.speciesMap[static_cast<std::size_t>(kind)] = kind;
        }
    }
    // The trees go first, while the land and grid they were built on are still in place. 225 and
    // 3600 are the squared distances the tests start from; the distance test changes both, and the
    // tests after it would otherwise inherit its values.
    void TearDown() override {
        DestroyTrees();
        EnvironmentLand = nullptr;
        EnvironmentTerrainLogic = nullptr;
        ResetTreeSettings();
        ViewerPosition = {0, 0, 0};
        shell::DetailDistanceSquared = 225.0f;
        shell::GrassClipDistanceSquared = 3600.0f;
    }

    // Writes the count and the records, then builds from them. The end passed on is the byte size
    // of the whole payload, 4 + 16 * records. Seeding right before the build lets a test repeat
    // the same draws afterwards, and zeroing the counters makes them count this build alone.
    bool Build(const std::vector<Record>& records) {
        MemoryWorldStream stream;
        stream.Int(static_cast<std::int32_t>(records.size()));
        for (const Record& r : records) {
            // The 123 must not turn up as a height: the first test expects the oak's y to be the
            // ground's, 0.01 * 100 + 0.02 * 120 = 3.4.
            stream.Float(r.x).Float(r.z).Int(r.kind).Float(123.0f);
        }
        const auto end = static_cast<std::int32_t>(stream.Bytes().size());
        stream.Rewind();
        engine::RandomSeed(engine::kRandomDefaultSeed);
        QN_Util::EngineRandDrawCount = QN_Util::EngineRandDrawCount2 = 0;
        return BuildTreesFromChunk(stream, end);
    }

    // Copies the list in its own order, which is newest first: the first record comes out last,
    // and tufts made after the records come before them.
    static std::vector<TreeInstance*> Trees() {
        std::vector<TreeInstance*> trees;
        for (TreeInstance* tree = FirstTree(); tree != nullptr; tree = tree->next) {
            trees.push_back(tree);
        }
        return trees;
    }

    // Has to stay the same plane as the fixture's ground in SetUp, since expected heights are
    // taken from it.
    static float Ground(float x, float z) { return 0.01f * x + 0.02f * z; }

    // Declared before the land, which is given its address: members are destroyed in reverse
    // order, so the textures outlive the land.
    FakeWorldTextures textures;
    LandSystemClass land{&textures};
    TerrainLogicGrid grid;
};

// Takes one number from the generator and gives 0 to 0.999 in steps of 0.001. Each call moves the
// generator on, so a call too many or too few shifts every expected value after it.
float Draw() {
    return static_cast<float>(engine::RandomNext() % 1000) * 0.001f;
}

TEST_F(TreesTest, RecordsAndTuftsDrawInTheirOrderAndATuftOffTheGridIsDroppedAfterItsDraws) {
    TreeSettings.randomHeading = true;
    TreeSwayRanges.leanMax[0] = 3.0f;
    TreeSwayRanges.twistMax[0] = 10.0f;
    TreeSwayRanges.twistSpeed[0] = 2.0f;
    TreeSettings.speciesMap[27] = 30;
    // An oak, then kind 27 shown as species 30 near the grid's west edge: its tufts to the west fall off the grid.
    ASSERT_TRUE(Build({{100.0f, 120.0f, 0}, {3.0f, 50.0f, 27}}));

    // From the same seed, the lines below repeat the build's draws one for one, so their order is
    // part of what is tested. Draws go into separate statements because the order of several in
    // one expression is not always fixed.
    engine::RandomSeed(engine::kRandomDefaultSeed);
    const float oakScale = 1.0f + 0.05f * Draw();
    const float oakHeading = 360.0f * Draw();
    const float lean = 0.9f * Draw() * 3.0f;
    const float twist = 0.9f * Draw() * 10.0f;
    const float twistSpeed = (0.9f + 0.2f * Draw()) * 2.0f;
    // The oak's sway takes eight draws. Three gave the lean, the twist and the twist speed above;
    // the other five are thrown away to keep in step with the build.
    for (int k = 0; k < 5; ++k) {
        Draw();
    }
    const float grassScale = 1.0f + 0.05f * Draw();
    const float grassHeading = 360.0f * Draw();
    struct Tuft {
        std::int32_t species;
        float heading, x, z, y;
    };
    std::vector<Tuft> kept;
    // The signs matter as well as the sizes: the random part is added away from the record, on the
    // side the offset already points to. The last pair is -10, not the -6 the pattern suggests.
    const float offsets[8][2] = {{2, 2}, {-2, 2}, {2, -2}, {-2, -2}, {6, 6}, {-6, 6}, {6, -6}, {-10, -10}};
    for (const auto& offset : offsets) {
        Tuft t{};
        t.species = 26 + static_cast<std::int32_t>(engine::RandomNext() & 3);
        t.heading = 360.0f * Draw();
        // With the record at x = 3, an offset of -2 gives at most 1 and an offset of 2 gives 5 to
        // just under 7.
        t.x = 3.0f + offset[0] + std::copysign(2.0f * Draw(), offset[0]);
        t.z = 50.0f + offset[1] + std::copysign(2.0f * Draw(), offset[1]);
        t.y = Ground(t.x, t.z) + 0.3f + 0.5f * Draw();
        // Only the west edge needs a check, as z stays between 38 and 58. The four offsets with a
        // positive x are kept and the four others fall below 2, after their draws have been made.
        if (t.x >= 2.0f) {
            kept.push_back(t);
        }
    }
    EXPECT_EQ(QN_Util::EngineRandDrawCount, 4 + 8 * 5) << "scale and heading a record, five draws a tuft";
    EXPECT_EQ(QN_Util::EngineRandDrawCount2, 8) << "the oak's sway; species 25 and above do not sway";

    const std::vector<TreeInstance*> trees = Trees();
    ASSERT_EQ(kept.size(), 4u);
    ASSERT_EQ(trees.size(), 2 + kept.size());
    // The list runs newest first, so the first tuft kept is at index 3 and the last at 0. The
    // grass record follows at 4 and the oak at 5.
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const TreeInstance& t = *trees[kept.size() - 1 - k];
        EXPECT_EQ(t.species, kept[k].species) << k;
        EXPECT_FLOAT_EQ(t.heading, kept[k].heading) << k;
        EXPECT_FLOAT_EQ(t.x, kept[k].x) << k;
        EXPECT_FLOAT_EQ(t.z, kept[k].z) << k;
        EXPECT_FLOAT_EQ(t.y, kept[k].y) << k;
        EXPECT_FLOAT_EQ(t.scale, grassScale) << "the last record's scale";
        EXPECT_EQ(t.twistSpeed, 0.0f);
    }
    const TreeInstance& grass = *trees[kept.size()];
    EXPECT_EQ(grass.species, 30);
    EXPECT_FLOAT_EQ(grass.heading, grassHeading);
    EXPECT_EQ(grass.leanMax, 0.0f);
    const TreeInstance& oak = *trees.back();
    EXPECT_EQ(oak.species, 0);
    EXPECT_FLOAT_EQ(oak.scale, oakScale);
    EXPECT_FLOAT_EQ(oak.heading, oakHeading);
    EXPECT_FLOAT_EQ(oak.y, Ground(100.0f, 120.0f));
    EXPECT_FLOAT_EQ(oak.lean, lean);
    EXPECT_FLOAT_EQ(oak.twist, twist);
    EXPECT_FLOAT_EQ(oak.twistSpeed, twistSpeed);
    EXPECT_EQ(oak.landTile, 0);
    EXPECT_TRUE(TreesLoaded());
    EXPECT_NE(TheTreeRenderer(), nullptr);
}

// Covers both steps of the lookup, the kind used as an index and the species found there. The
// fourth record lies at z = 400, beyond the land, and is still built, but without a tile.
TEST_F(TreesTest, KindsAndMapEntriesOutsideTheTablesAreBroughtIntoThem) {
    TreeSettings.speciesMap[35] = 99;
    TreeSettings.speciesMap[16] = -5;
    TreeSettings.speciesMap[2] = 24;
    ASSERT_TRUE(Build({{10, 10, 40}, {20, 20, -3}, {30, 30, 2}, {30, 400, 2}}));
    // Species 35 also gets its tufts, ahead of the records in the list.
    const std::vector<TreeInstance*> all = Trees();
    ASSERT_GE(all.size(), 4u);
    // The four records are the tail of the list in reverse, so index 3 is the first record and
    // index 0 the one off the land.
    const std::vector<TreeInstance*> trees(all.end() - 4, all.end());
    EXPECT_EQ(trees[3]->species, 35) << "kind 40 reads map entry 35, whose 99 is cut to 35";
    EXPECT_EQ(trees[2]->species, 0) << "a negative kind is 16, whose -5 is cut to 0";
    EXPECT_EQ(trees[1]->species, 24);
    EXPECT_EQ(trees[0]->landTile, -1) << "beyond the land no tile holds it";
    EXPECT_EQ(trees[1]->landTile, 0);
}

// The expected numbers fit a list of 4000 whose free places are divided evenly, with at most 8
// tufts a record: (4000 - 3990) / 5 = 2, while 3990 / 3 is far above 8. A list that is full or
// over gives none, yet all 4010 records are still built.
TEST_F(TreesTest, TuftsShareWhatIsLeftOfTheListAmongTheGrassKindRecords) {
    const struct {
        std::int32_t records;
        std::int32_t grassKinds;
        std::int32_t grassKind;
        std::int32_t tuftsEach;
    } cases[] = {
        {3990, 5, 26, 2}, {4000, 5, 28, 0}, {4010, 5, 29, 0}, {10, 3, 27, 8}, {6, 2, 31, 8},
    };
    // Nothing is destroyed between cases, so the sizes only come out if each build replaces the
    // list of the one before.
    for (const auto& c : cases) {
        std::vector<Record> records;
        for (std::int32_t k = 0; k < c.records - c.grassKinds; ++k) {
            records.push_back({100.0f, 100.0f, 1});
        }
        for (std::int32_t k = 0; k < c.grassKinds; ++k) {
            // The positions keep every tuft on the grid: x runs from 138 to 238 at most and z from
            // 188 to 208. A dropped tuft would spoil the count.
            records.push_back({150.0f + 20.0f * static_cast<float>(k), 200.0f, c.grassKind});
        }
        ASSERT_TRUE(Build(records));
        EXPECT_EQ(Trees().size(), static_cast<std::size_t>(c.records + c.grassKinds * c.tuftsEach))
            << c.records << " records, " << c.grassKinds << " of kind " << c.grassKind;
    }
}

// The payload is 20 bytes, the count and one record. A count of 3 would need 52, and 1 << 28
// records of 16 bytes come to 2^32, which wraps to 0 in 32 bits and would seem to fit.
TEST_F(TreesTest, APayloadThatCannotHoldItsRecordsBuildsNothingAndDrawsNothing) {
    for (std::int32_t count : {-1, 3, 1 << 28}) {
        MemoryWorldStream stream;
        stream.Int(count).Float(1).Float(1).Int(1).Float(0);
        const auto end = static_cast<std::int32_t>(stream.Bytes().size());
        stream.Rewind();
        QN_Util::EngineRandDrawCount = 0;
        EXPECT_FALSE(BuildTreesFromChunk(stream, end)) << count;
        EXPECT_EQ(FirstTree(), nullptr) << count;
        EXPECT_FALSE(TreesLoaded()) << count;
        EXPECT_EQ(TheTreeRenderer(), nullptr) << count;
        EXPECT_EQ(QN_Util::EngineRandDrawCount, 0) << count;
    }
}

// Distances are squared throughout, so a tree at d stands sqrt(d) from the viewer along x. Inside
// the near fade alpha is d over the fade, as in 100 / 225 = 0.444; at d = 2 it would be 0.009, and
// the tree is hidden with 0.02. Levels go from 4 below 900 down to 0 beyond 14400. Species 24 does
// not fade, and species 25 and 27 are cut off past 3600.
TEST_F(TreesTest, DistanceFadesHidesAndChoosesTheLevelByTheViewersSetting) {
    TreeSettings.lodDistances = {900, 3600, 8100, 14400};
    ASSERT_TRUE(Build({}));
    // A tree on a tile out of view is hidden whatever its distance, as the end of this test shows,
    // so the tiles are shown first.
    for (std::int32_t tile = 0; tile < 4; ++tile) {
        land.Tile(tile).SetVisible(true);
    }
    ViewerPosition = {10.0f, 0.0f, 10.0f};
    const struct {
        float nearFade;
        std::int32_t species;
        float d;
        bool visible;
        float alpha;
        std::int32_t level;
    } cases[] = {
        {225, 0, 100, true, 0.44444445f, 4}, {225, 0, 2, false, 0.02f, 4},    {225, 0, 1000, true, 1.0f, 3},
        {225, 0, 5000, true, 1.0f, 2},       {225, 0, 10000, true, 1.0f, 1},  {225, 0, 20000, true, 1.0f, 0},
        {225, 24, 100, true, 1.0f, 4},       {5625, 0, 1000, false, 0.5f, 1}, {5625, 24, 1000, true, 1.0f, 3},
        {5625, 0, 6000, true, 0.5f, 1},      {225, 25, 3600, true, 0.5f, 1},  {225, 25, 3601, false, 0.5f, 1},
        {225, 27, 3700, false, 0.5f, 1},     {100, 0, 50, true, 0.5f, 4},
    };
    for (const auto& c : cases) {
        shell::DetailDistanceSquared = c.nearFade;
        // Constructing a tree is enough to put it in the list UpdateTrees walks. It is deleted at
        // the end of the case so that the next one starts with no other tree.
        auto* tree = new TreeInstance(10.0f + std::sqrt(c.d), 0.0f, 10.0f, 1.0f, c.species, 0.0f);
        tree->landTile = 0;
        // Alpha 0.5 and level 1 are marks: a row that expects both back says the update left them
        // alone, as for species 0 with a fade of 5625.
        tree->alpha = 0.5f;
        tree->level = 1;
        UpdateTrees();
        EXPECT_EQ(tree->visible, c.visible) << c.species << " at " << c.d << " fade " << c.nearFade;
        EXPECT_NEAR(tree->alpha, c.alpha, 1e-5f) << c.species << " at " << c.d << " fade " << c.nearFade;
        EXPECT_EQ(tree->level, c.level) << c.species << " at " << c.d << " fade " << c.nearFade;
        delete tree;
    }
    shell::DetailDistanceSquared = 225.0f;
    shell::GrassClipDistanceSquared = 400.0f;
    auto* grass = new TreeInstance(25.0f, 0.0f, 10.0f, 1.0f, 28, 0.0f);
    grass->landTile = 0;
    UpdateTrees();
    EXPECT_TRUE(grass->visible) << "225 within a clip of 400";
    grass->x = 31.0f;
    UpdateTrees();
    EXPECT_FALSE(grass->visible) << "441 beyond it";
    land.Tile(0).SetVisible(false);
    grass->x = 11.0f;
    UpdateTrees();
    EXPECT_FALSE(grass->visible) << "its tile is out of view";
}

// Each update adds the speed times k. In the battle the twist grows by 2 * 35 / 67 = 1.045, so it
// is 9.40 after nine steps and passes 10 on the tenth. Outside it grows by exactly 1, stands on
// the limit after ten steps and turns on the eleventh, as reaching the limit is not passing it.
TEST_F(TreesTest, TheSwayTurnsBackPastItsLimitsAtTheTurnLength) {
    ASSERT_TRUE(Build({}));
    const struct {
        bool battle;
        std::int32_t stepsToTurn;
    } cases[] = {{true, 10}, {false, 11}};
    for (const auto& c : cases) {
        BattleNet net;
        if (c.battle) {
            shell::netServices.Install(net);
        }
        auto* tree = new TreeInstance(50.0f, 0.0f, 50.0f, 1.0f, 0, 0.0f);
        tree->twistSpeed = 2.0f;
        tree->twistMax = 10.0f;
        tree->twistMin = -10.0f;
        tree->leanSpeed = 1.0f;
        // Wide enough that the lean never turns here, so its value is simply the number of steps
        // times k.
        tree->leanMax = 100.0f;
        tree->leanMin = -100.0f;
        std::int32_t steps = 0;
        // The cap of 100 ends the loop if the speed never changes sign; the step count then fails
        // the test.
        while (tree->twistSpeed > 0.0f && steps < 100) {
            UpdateTrees();
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsToTurn) << (c.battle ? "k = 35 / 67" : "k = 0.5 outside the battle");
        EXPECT_FLOAT_EQ(tree->lean, static_cast<float>(steps) * (c.battle ? 35.0f * 0.014925373f : 0.5f));
        delete tree;
        // The net object lives for one pass of the loop, so it must be out of netServices before
        // the pass ends.
        shell::netServices.Remove(net);
    }
}

TEST_F(TreesTest, WithTheTreesOptionOffNothingIsUpdated) {
    ASSERT_TRUE(Build({}));
    land.Tile(0).SetVisible(true);
    auto* tree = new TreeInstance(20.0f, 0.0f, 10.0f, 1.0f, 0, 0.0f);
    tree->landTile = 0;
    tree->twistSpeed = 1.0f;
    tree->twistMax = 10.0f;
    tree->twistMin = -10.0f;
    const QN_Util::RefPtr<QN_AI::AIOptionsC> options(new QN_AI::AIOptionsC());
    options->showTrees = false;
    {
        // The options count only inside this block. After it the same tree is updated again, which
        // shows that the option alone had held it back.
        const QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> installed(QN_AI::TheOptions, *options);
        UpdateTrees();
        EXPECT_FALSE(tree->visible);
        EXPECT_EQ(tree->twist, 0.0f);
        EXPECT_EQ(TreeDrawList[0], nullptr);
    }
    UpdateTrees();
    EXPECT_TRUE(tree->visible);
    EXPECT_EQ(TreeDrawList[0], tree);
}

TEST_F(TreesTest, TheDrawListHoldsTheVisibleFarthestFirstUpToItsSize) {
    ASSERT_TRUE(Build({}));
    land.Tile(0).SetVisible(true);
    // Made out of order, so that neither the order of creation nor its reverse gives the expected
    // result. The tree at 90 is the farthest but has no tile, and would come first if it were not
    // left out.
    for (float x : {20.0f, 60.0f, 40.0f}) {
        (new TreeInstance(x, 0.0f, 10.0f, 1.0f, 24, 0.0f))->landTile = 0;
    }
    (new TreeInstance(90.0f, 0.0f, 10.0f, 1.0f, 24, 0.0f))->landTile = -1;
    UpdateTrees();
    ASSERT_NE(TreeDrawList[2], nullptr);
    EXPECT_FLOAT_EQ(TreeDrawList[0]->x, 60.0f);
    EXPECT_FLOAT_EQ(TreeDrawList[1]->x, 40.0f);
    EXPECT_FLOAT_EQ(TreeDrawList[2]->x, 20.0f);
    EXPECT_EQ(TreeDrawList[3], nullptr);

    // Together with the three trees already there, this makes three more visible trees than the
    // list has places.
    for (std::size_t k = 0; k < kTreeDrawListSize; ++k) {
        (new TreeInstance(30.0f, 0.0f, 10.0f, 1.0f, 24, 0.0f))->landTile = 0;
    }
    UpdateTrees();
    // Code that walks the list has to stop at its size as well as at a null entry.
    for (const TreeInstance* tree : TreeDrawList) {
        ASSERT_NE(tree, nullptr) << "a full list has no end marker";
    }
    // The list holds plain pointers to the trees, so it has to be emptied along with them.
    DestroyTrees();
    EXPECT_EQ(TreeDrawList[0], nullptr);
    EXPECT_EQ(FirstTree(), nullptr);
}

} // namespace
} // namespace worldtest
