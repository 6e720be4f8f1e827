/*
 * Tests the loading of tree settings from a mini-data text file into global tables, and the
 * scaling of the sway ranges by wind and chance. Most tests write a file with WriteMiniData, call
 * LoadMiniData and read the globals back. The expected ranges are calculated, not stored: Scaled
 * repeats the scaling from the generator's default seed, so a load that is compared with it has to
 * begin at that same seed. The settings are global and are therefore reset before and after each
 * test.
 */
#include "world/trees/TreeSettings.h"

#include "engine/world/toolkits/Random.h"
#include "gamedata/GameSystemLog.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/2d/DebugLogRecorder.h"
#include "tools/datakit/formats/KeyedTextWriter.h"
#include "util/RandomDraws.h"
#include "world/trees/TreeModels.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace worldtest {
namespace {

// The six general sway keys every fixture gives, before any wind or random scaling.
constexpr float kLeanSpeed = 0.5f;
constexpr float kLeanMax = 3.0f;
constexpr float kLeanMin = -3.0f;
constexpr float kTwistSpeed = 2.0f;
constexpr float kTwistMax = 10.0f;
constexpr float kTwistMin = -10.0f;

// The scaling draws from the engine's generator, which lives in a started engine.
class TreeSettingsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice(engine::RandomPluginAttach));
        engine::RandomSeed(engine::kRandomDefaultSeed);
        ResetTreeSettings();
    }
    void TearDown() override { ResetTreeSettings(); }

    // A mini-data file whose vegetation section is the general keys, then `species` lines.
    void WriteMiniData(const std::string& windSpeed, const std::function<void(datakit::KeyedTextWriter&)>& species,
                       const std::string& xDelta = "0.5") const {
        datakit::KeyedTextWriter writer(datakit::KeyedTextWriter::LineEnding::CrLf);
        writer.Section("USE_TREE_FLAG").Int("TREE_27", 30).Int("TREE_3", 7);
        writer.Section("TREE_LOD_DISTANCE").Float("TREE_LOD_0", -30).Float("TREE_LOD_1", 60);
        writer.Section("TREE_NUMBER_LODS").Int("TREE_LOD_NUMBER", 4).Int("TREE_RANDOM_HEADING", 1);
        // Both values go in as raw text, so a test can give 14.9, inf or nan exactly as written.
        writer.Line("WIND_SPEED = " + windSpeed).Line("TREE_X_DELTA = " + xDelta);
        writer.Float("TREE_X_MAX", kLeanMax).Float("TREE_X_MIN", kLeanMin);
        writer.Float("TREE_Y_DELTA", kTwistSpeed).Float("TREE_Y_MAX", kTwistMax).Float("TREE_Y_MIN", kTwistMin);
        // No new section is opened before the species lines, so their keys belong to the same
        // section as the general ones.
        species(writer);
        folder_.WriteFile("data/base/MINI_DATA.TXT", writer.Bytes());
    }

    // The table the scaling makes of `before` with wind w, replaying the generator's draws in their order.
    static TreeSwayTable Scaled(const TreeSwayTable& before, float w) {
        engine::RandomSeed(engine::kRandomDefaultSeed);
        // A factor from 0.9 to just under 1.1: a draw ending in 500 gives 0.9 + 0.2 * 0.5 = 1.0.
        const auto f = [] { return 0.9f + 0.2f * static_cast<float>(engine::RandomNext() % 1000) * 0.001f; };
        // Above 1 a stronger wind widens the maximums but shrinks the minimums: w = 1.5 gives m =
        // 0.5 and w = 2 gives 0. Up to 1 both are scaled by w alike.
        const float m = w > 1.0f ? 2.0f - w : w;
        TreeSwayTable t = before;
        for (std::size_t i = 0; i < kTreeSpecies; ++i) {
            // The order of these lines is the order of the draws. Swapping two of them would hand
            // each field the other's factor, and the table would no longer match the loaded one.
            t.twistSpeed[i] *= f();
            t.twistMin[i] *= f();
            t.twistMax[i] *= f();
            t.leanSpeed[i] *= f();
            t.leanMin[i] *= f();
            t.twistSpeed[i] *= w;
            t.twistMax[i] *= w;
            t.leanSpeed[i] *= w;
            // The sixth draw of a species belongs to leanMax and has to come before the next
            // species' first.
            t.leanMax[i] = t.leanMax[i] * f() * w;
            t.leanMin[i] *= m;
            t.twistMin[i] *= m;
        }
        return t;
    }

    // What each species holds before scaling when the file gives only the general keys.
    static TreeSwayTable General() {
        TreeSwayTable t;
        t.twistSpeed.fill(kTwistSpeed);
        t.twistMax.fill(kTwistMax);
        t.twistMin.fill(kTwistMin);
        t.leanSpeed.fill(kLeanSpeed);
        t.leanMax.fill(kLeanMax);
        t.leanMin.fill(kLeanMin);
        return t;
    }

    static void ExpectTable(const TreeSwayTable& expected, const std::string& what) {
        for (std::size_t i = 0; i < kTreeSpecies; ++i) {
            EXPECT_FLOAT_EQ(TreeSwayRanges.twistSpeed[i], expected.twistSpeed[i]) << what << " species " << i;
            EXPECT_FLOAT_EQ(TreeSwayRanges.twistMax[i], expected.twistMax[i]) << what << " species " << i;
            EXPECT_FLOAT_EQ(TreeSwayRanges.twistMin[i], expected.twistMin[i]) << what << " species " << i;
            EXPECT_FLOAT_EQ(TreeSwayRanges.leanSpeed[i], expected.leanSpeed[i]) << what << " species " << i;
            EXPECT_FLOAT_EQ(TreeSwayRanges.leanMax[i], expected.leanMax[i]) << what << " species " << i;
            EXPECT_FLOAT_EQ(TreeSwayRanges.leanMin[i], expected.leanMin[i]) << what << " species " << i;
        }
    }

    testsupport::FixtureFolder folder_;
    // Built from folder_'s path, so it must be declared after it; it is also destroyed first,
    // which leaves the folder before the folder goes.
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

TEST_F(TreeSettingsTest, TheWindScalesEverySpeciesAfterSixCountedDrawsEach) {
    // w is the whole wind speed over 15: 30 gives 2, while 14.9 is cut to 14 and gives about
    // 0.933.
    const struct {
        const char* windSpeed;
        std::int32_t speed;
        float w;
        const char* meaning;
    } cases[] = {
        {"15", 15, 1.0f, "only the random factors remain; minimums times 1"},
        {"30", 30, 2.0f, "the minimums become 0"},
        {"14.9", 14, 14.0f * 0.06666667f, "read truncated"},
        {"0", 0, 0.0f, "every range 0: the trees stand still"},
    };
    for (const auto& c : cases) {
        // Each case starts from reset settings, the default seed and a zero count; otherwise the
        // draws of the case before would shift its factors and add to its count.
        ResetTreeSettings();
        engine::RandomSeed(engine::kRandomDefaultSeed);
        QN_Util::EngineRandDrawCount2 = 0;
        WriteMiniData(c.windSpeed, [](datakit::KeyedTextWriter&) {});
        LoadMiniData();
        EXPECT_EQ(WindSpeed, c.speed) << c.meaning;
        EXPECT_EQ(QN_Util::EngineRandDrawCount2, 6 * kTreeSpecies) << c.meaning;
        ExpectTable(Scaled(General(), c.w), c.meaning);
    }
    EXPECT_EQ(TreeSwayRanges.twistMin[5], 0.0f);
    EXPECT_EQ(TreeSwayRanges.leanMax[5], 0.0f);
}

TEST_F(TreeSettingsTest, AWindSpeedNoIntHoldsIsRefusedWithALogLineAndTheEndsAreTaken) {
    // 7 marks a refusal: it is put into WindSpeed before the load and must survive it. 2147483648
    // is one more than the largest int and is refused; 2147483520, the largest float below it,
    // fits, and so does -2147483648, the smallest int.
    const struct {
        const char* windSpeed;
        std::int32_t speed;
    } cases[] = {
        {"1e12", 7},
        {"-1e12", 7},
        {"2147483648", 7},
        {"inf", 7},
        {"-inf", 7},
        {"nan", 7},
        {"2147483520", 2147483520},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        util2dtest::DebugLogRecorder log{RV_GameSystem::gameSystemLogSink};
        ResetTreeSettings();
        // Set after the reset, which would put its own start value over the 7.
        WindSpeed = 7;
        WriteMiniData(c.windSpeed, [](datakit::KeyedTextWriter&) {});
        LoadMiniData();
        EXPECT_EQ(WindSpeed, c.speed) << c.windSpeed;
        const bool refused = c.speed == 7;
        EXPECT_EQ(log.Has("GS Warning: Refused WIND_SPEED out of range in file \"data\\base\\MINI_DATA.TXT\""), refused)
            << c.windSpeed;
        // Counting the lines as well shows that a refusal logs once and an accepted value logs
        // nothing.
        EXPECT_EQ(log.lines.size(), refused ? 1u : 0u) << c.windSpeed;
    }
}

TEST_F(TreeSettingsTest, KeysFillTheMapDistancesAndSwitchesAndTheLeanSpeedKeyIsAlsoTheWindHeading) {
    WriteMiniData("15", [](datakit::KeyedTextWriter&) {});
    LoadMiniData();
    EXPECT_EQ(WindHeading, 0) << "0.5 read as an integer";
    EXPECT_EQ(TreeSettings.speciesMap[27], 30);
    EXPECT_EQ(TreeSettings.speciesMap[3], 7);
    EXPECT_EQ(TreeSettings.speciesMap[4], 0) << "a missing key keeps the start value";
    EXPECT_FLOAT_EQ(TreeSettings.lodDistances[0], 900.0f) << "a negative distance squares like its absolute value";
    EXPECT_FLOAT_EQ(TreeSettings.lodDistances[1], 3600.0f);
    EXPECT_EQ(TreeSettings.lodBandCount, 4);
    EXPECT_TRUE(TreeSettings.randomHeading);
    EXPECT_FALSE(TreeSettings.animate);
    EXPECT_EQ(TreeSpeciesCount, kTreeSpecies);
    EXPECT_EQ(TreeAlphaSort, 1) << "no switch in the file: sorting stays on";
    EXPECT_EQ(TreeModel(0, 0), nullptr) << "and no species model is loaded";

    ResetTreeSettings();
    WriteMiniData(
        "15", [](datakit::KeyedTextWriter&) {}, "90");
    LoadMiniData();
    EXPECT_EQ(WindHeading, 90);
}

TEST_F(TreeSettingsTest, ASpeciesWithoutItsSwitchFollowsTheOneBeforeAndMissingNamesStayEmpty) {
    WriteMiniData("15", [](datakit::KeyedTextWriter& w) {
        w.Text("OAK_TREE_NAME", "oak").Text("OAK_C_TREE_NAME", "oakc");
        // Maple on with its own twist speed; maple B has no switch and follows it, keeping what the file does not
        // give; apple off takes the general values again; apple B follows apple.
        w.Int("MAPLE_TREE_ON", 1).Float("MAPLE_TREE_Y_DELTA", 7).Float("MAPLE_TREE_X_MAX", 8);
        w.Float("MAPLE_B_TREE_Y_DELTA", 9);
        w.Int("APPLE_TREE_ON", 0).Float("APPLE_TREE_Y_DELTA", 11);
        w.Float("APPLE_B_TREE_Y_DELTA", 12);
        // Species 18 keeps its doubled word in every key but its name.
        w.Text("SHRUBBY_TREE_NAME", "shrub").Int("SHRUBBY_TREE_TREE_ON", 1).Float("SHRUBBY_TREE_TREE_Y_DELTA", 4);
        w.Int("APPLE_DAMAGE_TREE_ON", 0).Int("NUMBER_OF_TREES_USED", 25);
    });
    LoadMiniData();
    // The table as the file leaves it, ahead of scaling. Apple and apple B keep the general values
    // here, so the comparison below fails if their 11 or 12 is taken.
    TreeSwayTable before = General();
    // Species 3 and 4 are on: what the file gives, the rest as they were (0).
    for (std::size_t i : {3u, 4u}) {
        before.twistSpeed[i] = before.twistMax[i] = before.twistMin[i] = 0.0f;
        before.leanSpeed[i] = before.leanMax[i] = before.leanMin[i] = 0.0f;
    }
    before.twistSpeed[3] = 7.0f;
    before.leanMax[3] = 8.0f;
    before.twistSpeed[4] = 9.0f;
    // Species 18 is on too, with only its twist speed given, so its other five ranges are 0.
    before.twistMax[18] = before.twistMin[18] = before.leanSpeed[18] = 0.0f;
    before.leanMax[18] = before.leanMin[18] = 0.0f;
    before.twistSpeed[18] = 4.0f;
    ExpectTable(Scaled(before, 1.0f), "switches");
    EXPECT_EQ(TreeSpeciesNames[0], "oak");
    EXPECT_EQ(TreeSpeciesNames[1], "") << "a missing name stays empty";
    EXPECT_EQ(TreeSpeciesNames[2], "oakc");
    EXPECT_EQ(TreeSpeciesNames[18], "shrub");
    EXPECT_EQ(TreeSpeciesCount, 25);
}

TEST_F(TreeSettingsTest, WithoutTheFileNothingIsReadButTheScalingStillDraws) {
    QN_Util::EngineRandDrawCount2 = 0;
    // No mini-data file has been written in this test. The ranges stay 0, and scaling leaves them
    // 0, but the generator moves on as far as it would with a file.
    LoadMiniData();
    EXPECT_EQ(WindSpeed, 1);
    EXPECT_EQ(TreeAlphaSort, 1);
    EXPECT_EQ(QN_Util::EngineRandDrawCount2, 6 * kTreeSpecies);
    ExpectTable(TreeSwayTable{}, "all zero");
}

TEST_F(TreeSettingsTest, FractionsComeFromTheEngineGeneratorInThousandths) {
    QN_Util::EngineRandDrawCount2 = 0;
    const float first = RandomFraction();
    // The seed goes back so that the same first draw can be taken from the generator directly; a
    // draw ending in 250 stands for 0.25.
    engine::RandomSeed(engine::kRandomDefaultSeed);
    EXPECT_FLOAT_EQ(first, static_cast<float>(engine::RandomNext() % 1000) * 0.001f);
    for (int k = 0; k < 2000; ++k) {
        const float r = RandomFraction();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
    // One draw before the loop and 2000 in it; the direct RandomNext call is not counted.
    EXPECT_EQ(QN_Util::EngineRandDrawCount2, 2001);
    EXPECT_EQ(ClampSpecies(-4), 0);
    EXPECT_EQ(ClampSpecies(40), 35);
    EXPECT_EQ(ClampSpecies(12), 12);
}

} // namespace
} // namespace worldtest
