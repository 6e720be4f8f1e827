#include "world/effects/VictoryFlagPool.h"

#include "engine/core/base/Engine.h"
#include "engine/core/frame/Frame.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "gamedata/Campaign.h"
#include "shell/EnginePlugins.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/gamedata/support/ScenarioFolder.h"
#include "tools/datakit/world/EffectPictures.h"
#include "tools/modelkit/world/EffectModels.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"
#include "world/effects/VictoryFlagLinks.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace worldtest {
namespace {

constexpr std::int32_t kGridCells = 144;
constexpr std::int32_t kSquares = (kGridCells / 4) * (kGridCells / 4);

// A battle grid of 144 x 144 cells under 36 x 36 map cells.
class RecordingLinks : public VictoryFlagLinks {
public:
    std::int32_t CellOwner(std::int32_t x, std::int32_t z) const override {
        const auto found = cellOwners.find({x, z});
        return found != cellOwners.end() ? found->second : kNeutral;
    }
    std::int32_t GridRows() const override { return kGridCells; }
    std::int32_t GridColumns() const override { return kGridCells; }
    std::int32_t SquareCount() const override { return kSquares; }
    void SetSquareOwner(std::int32_t square, std::int32_t owner) override { squareOwners[square] = owner; }
    void MarkOccupancy(std::int32_t row, std::int32_t column, std::uint8_t bits) override {
        marked.emplace_back(row, column);
        EXPECT_EQ(bits, 0x1F);
    }
    std::int32_t UpdateSquareOwner(std::int32_t square) override { return squareOwners.at(square); }
    bool BattleRunning() const override { return running; }
    void PostSideEvent(std::int32_t type, std::int32_t side) override { events.emplace_back(type, side); }

    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> cellOwners;
    std::map<std::int32_t, std::int32_t> squareOwners;
    std::vector<std::pair<std::int32_t, std::int32_t>> marked;
    bool running = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> events;
};

// The current campaign's battle holds the given victory locations; the kit's flag models and animations lie in the
// data folder, and the engine runs with the model plugins.
class VictoryFlagPoolTest : public gamedatatest::ScenarioFolderTest {
protected:
    VictoryFlagPoolTest() {
        for (const modelkit::ModelFile& file : modelkit::EffectModelFiles()) {
            fixture_.WriteFile(file.name, file.bytes);
        }
        for (const datakit::TextureFile& file : datakit::EffectAnimationFiles()) {
            fixture_.WriteFile(file.name, file.bytes);
        }
        EXPECT_TRUE(enginetest::StartEngineOnScriptedDevice([] { return shell::AttachEnginePlugins() != 0; }));
    }
    ~VictoryFlagPoolTest() override {
        RV_GameSystem::CurrentCampaign.Reset();
        enginetest::ShutDownEngine();
        engine::EngineSetDevice(nullptr);
    }

    void LoadBattle(const std::vector<datakit::VictoryLocationSample>& locations) {
        datakit::BattleSample battle = datakit::SampleBattle("Fixture", 1);
        battle.victoryLocations = locations;
        WriteBattle("Fixture", battle);
        RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Fixture");
        ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
    }

    static std::string ModelOf(const VictoryFlag& flag) { return flag.model->ModelName(); }

    RecordingLinks links;
    QN_Util::ScopedInstall<decltype(victoryFlagLinks)> installed{victoryFlagLinks, links};
};

// Map (12, 30) held by side 1; (0, 0) held by side 1 with a point value above 2 (the second set); (5, 1) neutral;
// (36, 0) past the map's last row of squares.
const std::vector<datakit::VictoryLocationSample> kFourLocations{
    {{12, 30}, 2, 0}, {{0, 0}, 2, 3}, {{5, 1}, 2, 0}, {{36, 0}, 2, 0}};

TEST_F(VictoryFlagPoolTest, FlagsStandOnTheirLocationsAndMarkTheGroundUnderThem) {
    LoadBattle(kFourLocations);
    links.cellOwners = {{{12, 30}, 1}, {{0, 0}, 1}};
    VictoryFlagPool flags;
    EXPECT_EQ(flags.LoadLocations(), 0);
    ASSERT_EQ(flags.Count(), 4);
    flags.MarkOnGrid();

    const VictoryFlag& first = flags.Flag(0);
    EXPECT_EQ(first.position.x, 125.0f);
    EXPECT_EQ(first.position.y, -1.0f) << "one unit below the ground, at 0 without a land";
    EXPECT_EQ(first.position.z, 305.0f);
    EXPECT_EQ(first.square, 36 * 12 + 30);
    EXPECT_EQ(links.squareOwners.at(36 * 12 + 30), 1);
    EXPECT_EQ(links.squareOwners.at(0), 1);
    EXPECT_EQ(links.squareOwners.at(36 * 5 + 1), VictoryFlagLinks::kNeutral);
    EXPECT_EQ(flags.Flag(3).square, VictoryFlagPool::kNoSquare);
    EXPECT_EQ(links.squareOwners.size(), 3u);

    EXPECT_EQ(ModelOf(first), "models\\vflags\\vflag_10.dff");
    EXPECT_EQ(ModelOf(flags.Flag(1)), "models\\vflags\\vflag_11.dff");
    EXPECT_EQ(ModelOf(flags.Flag(2)), "models\\vflags\\vflag_20.dff");
    EXPECT_NE(first.model->GetClump(), nullptr);
    EXPECT_NE(first.animation, nullptr);

    // The 3 x 3 battle-grid cells around the one under each flag's middle, none off the grid.
    std::vector<std::pair<std::int32_t, std::int32_t>> expected;
    for (const auto& [x, z] : {std::pair{12, 30}, std::pair{0, 0}, std::pair{5, 1}}) {
        for (std::int32_t dr = -1; dr <= 1; ++dr) {
            for (std::int32_t dc = -1; dc <= 1; ++dc) {
                expected.emplace_back(4 * x + 2 + dr, 4 * z + 2 + dc);
            }
        }
    }
    EXPECT_EQ(links.marked, expected);
}

TEST_F(VictoryFlagPoolTest, CapturesAndLossesAreAnnouncedInOrderWhileTheBattleRuns) {
    LoadBattle(kFourLocations);
    links.cellOwners = {{{12, 30}, 1}};
    VictoryFlagPool flags;
    flags.LoadLocations();
    flags.MarkOnGrid();
    const std::int32_t square = flags.Flag(0).square;
    const float heading = flags.Flag(0).heading;

    // Before the battle starts nothing changes hands, but the flags turn.
    links.squareOwners[square] = 0;
    flags.Update(0.035f);
    EXPECT_TRUE(links.events.empty());
    EXPECT_EQ(flags.Flag(0).owner, 1);
    EXPECT_NEAR(flags.Flag(0).heading, heading + VictoryFlagPool::kTurnPerStep, 1e-6f);

    links.running = true;
    flags.Update(0.035f);
    EXPECT_EQ(links.events, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 1}, {2, 0}}));
    EXPECT_EQ(flags.Flag(0).owner, 0);
    EXPECT_EQ(ModelOf(flags.Flag(0)), "models\\vflags\\vflag_00.dff");

    links.events.clear();
    links.squareOwners[square] = VictoryFlagLinks::kNeutral;
    flags.Update(0.035f);
    EXPECT_EQ(links.events, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 0}}));
    EXPECT_EQ(ModelOf(flags.Flag(0)), "models\\vflags\\vflag_20.dff");
}

// The frame the flag's animation drives, below the model's root.
const engine::Matrix& AnimatedFrame(const VictoryFlag& flag) {
    return flag.hierarchy->nodes[0].frame->modelling;
}

// The kit's flag sways a quarter turn about the vertical in its first half second and back in the next, from the
// start of each model it is loaded on; the flag turns as well, by a fixed amount a step.
TEST_F(VictoryFlagPoolTest, TheFlagSwaysWithTheStepsAndStartsAgainOnANewModel) {
    LoadBattle(kFourLocations);
    links.cellOwners = {{{12, 30}, 1}};
    VictoryFlagPool flags;
    flags.LoadLocations();
    flags.MarkOnGrid();
    const VictoryFlag& flag = flags.Flag(0);
    ASSERT_NE(flag.hierarchy, nullptr);
    const float heading = flag.heading;
    struct Pose {
        float seconds;
        float rightX;
        float rightZ;
    };
    float elapsed = 0.0f;
    for (const Pose& pose : {Pose{0.25f, 0.7071f, -0.7071f}, Pose{0.5f, 0.0f, -1.0f}, Pose{0.75f, 0.7071f, -0.7071f},
                             Pose{1.0f, 1.0f, 0.0f}}) {
        flags.Update(pose.seconds - elapsed);
        elapsed = pose.seconds;
        EXPECT_NEAR(AnimatedFrame(flag).right.x, pose.rightX, 1e-3f) << pose.seconds;
        EXPECT_NEAR(AnimatedFrame(flag).right.z, pose.rightZ, 1e-3f) << pose.seconds;
        EXPECT_NEAR(AnimatedFrame(flag).position.y, 0.0f, 1e-6f);
    }
    EXPECT_NEAR(flag.heading, heading + 4 * VictoryFlagPool::kTurnPerStep, 1e-5f);
    // The sway's time is part of the battle's state: it moves the model's hit-tested parts.
    const auto hash = [&] {
        QN_Util::StateHasher hasher;
        flags.AddToStateHash(hasher);
        return hasher.Value();
    };
    const std::uint64_t swayed = hash();
    engine::HierarchySetAnimationTime(flag.hierarchy, 0.3f);
    EXPECT_NE(hash(), swayed);

    // Side 0 takes it: the new model's sway begins at its start and advances by the step of the change.
    flags.Update(0.25f);
    links.running = true;
    links.squareOwners[flag.square] = 0;
    flags.Update(0.5f);
    ASSERT_EQ(ModelOf(flag), "models\\vflags\\vflag_00.dff");
    ASSERT_NE(flag.hierarchy, nullptr);
    EXPECT_NEAR(AnimatedFrame(flag).right.z, -1.0f, 1e-3f);
}

TEST_F(VictoryFlagPoolTest, FlagsBeyondTheFortiethAreLeftOut) {
    std::vector<datakit::VictoryLocationSample> many;
    for (int i = 0; i < VictoryFlagPool::kSlots + 1; ++i) {
        many.push_back({{static_cast<double>(i % 36), static_cast<double>(i / 36)}, 2, 0});
    }
    LoadBattle(many);
    VictoryFlagPool flags;
    flags.LoadLocations();
    EXPECT_EQ(flags.Count(), VictoryFlagPool::kSlots);
}

// Each slot draws once from the engine's generator; a draw of 0 modulo 200 gives heading 0.
TEST_F(VictoryFlagPoolTest, StartHeadingsComeFromCountedDraws) {
    const std::int32_t before = QN_Util::EngineRandDrawCount;
    const VictoryFlagPool flags;
    EXPECT_EQ(QN_Util::EngineRandDrawCount - before, VictoryFlagPool::kSlots);
    constexpr float kPi = std::numbers::pi_v<float>;
    for (const auto& [draw, heading] :
         {std::pair{0u, 0.0f}, std::pair{200u, 0.0f}, std::pair{1u, 2 * kPi}, std::pair{204u, kPi / 2}}) {
        EXPECT_FLOAT_EQ(VictoryFlagPool::HeadingOfDraw(draw), heading) << draw;
    }
}

} // namespace
} // namespace worldtest
