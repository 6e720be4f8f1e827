/*
 * Checks how a soldier's name is drawn from a nation's list file and how names already drawn are
 * avoided. Each test writes lists, restarts the random generator from its default seed so that the
 * draws are known, and compares both the name and the number of draws it took. The marks of used
 * positions are kept outside the fixture and outlast a restart of the generator; only
 * ResetUsedNames clears them, so tests call the two separately to tell their effects apart.
 */
#include "gamedata/SoldierNames.h"

#include "engine/world/toolkits/Random.h"
#include "tools/datakit/scenarios/SampleDatabases.h"
#include "util/RandomDraws.h"

#include "engine/core/base/Engine.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/gamedata/support/DataFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace gamedatatest {
namespace {

using namespace RV_GameSystem;

// The engine's generator from its default seed draws 1373023817, 253234266, 2145093567, 898975974, 266244007:
// positions 3, 1, 1, 1, 2 of a list of three.
class SoldierNamesTest : public DataFolderTest {
protected:
    // The marks are cleared first because those of an earlier test would cost extra draws here.
    // Only nations 0 and 4 get a list.
    SoldierNamesTest() {
        ResetUsedNames();
        WriteList(0, {"Adams", "Baker", "Carter"});
        WriteList(4, {"Albrecht", "Brandt", "Dietrich"});
    }
    // The generator lives in a started engine.
    void SetUp() override {
        enginetest::ResetScriptedDevice();
        engine::EngineSetDevice(enginetest::ScriptedDeviceRecord());
        ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice(engine::RandomPluginAttach));
    }
    // The engine is shut down while its device is still set; only then is the device taken away.
    void TearDown() override {
        enginetest::ShutDownEngine();
        engine::EngineSetDevice(nullptr);
    }

    void WriteList(int nation, const std::vector<std::string>& names) const {
        WriteData(datakit::NameListFileName(nation), datakit::NameListFile(names));
    }
    // The name drawn and the number of draws it took.
    static std::pair<std::string, std::int32_t> Pick(std::int32_t nation) {
        // The counter is a running total, so the draws of one pick are the difference around the
        // call.
        const std::int32_t before = QN_Util::EngineRandDrawCount;
        SoldierName name{};
        // The buffer is filled with letters so that the name ends correctly only if PickRandomName
        // writes the terminator itself.
        name.fill('x');
        PickRandomName(nation, name);
        return {std::string(name.data()), QN_Util::EngineRandDrawCount - before};
    }
    // Rewinds the draws but keeps the marks of used names.
    static void Restart() { engine::RandomSeed(engine::kRandomDefaultSeed); }
};

// The first four draws give positions 3, 1, 1, 1. The third pick finds position 1 marked, draws
// once more, gets 1 again and keeps it, so a pick takes two draws at most.
TEST_F(SoldierNamesTest, ADrawnNameIsAvoidedOnceForItsNation) {
    EXPECT_EQ(Pick(0), (std::pair<std::string, std::int32_t>{"Carter", 1}));
    EXPECT_EQ(Pick(0), (std::pair<std::string, std::int32_t>{"Adams", 1}));
    EXPECT_EQ(Pick(0), (std::pair<std::string, std::int32_t>{"Adams", 2}))
        << "position 1 was drawn: the second draw hits it again and is taken";
    Restart();
    EXPECT_EQ(Pick(4), (std::pair<std::string, std::int32_t>{"Dietrich", 1}))
        << "the nations share the bytes, not the bits";
    Restart();
    EXPECT_EQ(Pick(0).second, 2) << "position 3 is still marked for nation 0";
    ResetUsedNames();
    Restart();
    EXPECT_EQ(Pick(0).second, 1);
}

// The marks are not cleared between nations, yet each gets position 3 again: had they shared
// nation 4's mark, the second draw would have given "Albrecht".
TEST_F(SoldierNamesTest, EveryOtherNationDrawsFromTheGermanList) {
    for (const std::int32_t nation : {4, 7, 99, -3}) {
        Restart();
        EXPECT_EQ(Pick(nation).first, "Dietrich") << nation;
    }
}

TEST_F(SoldierNamesTest, PositionsFromTheThousandthOnAreNeverRemembered) {
    std::vector<std::string> names;
    for (int k = 1; k <= 1200; ++k) {
        names.push_back("Name" + std::to_string(k));
    }
    WriteList(1, names);
    // Draws give positions 618, 667, 1168.
    EXPECT_EQ(Pick(1).first, "Name618");
    // The position is the draw modulo the list's length, plus one: 253234266 modulo 1200 is 666,
    // which gives 667.
    EXPECT_EQ(Pick(1).first, "Name667");
    EXPECT_EQ(Pick(1).first, "Name1168");
    // With no draw skipped the pick hits the marked 618 and needs a second draw. After two skipped
    // draws it lands on 1168, which left no mark, and one draw is enough.
    for (const auto& [skip, draws] : std::vector<std::pair<int, std::int32_t>>{{0, 2}, {2, 1}}) {
        Restart();
        for (int k = 0; k < skip; ++k) {
            engine::RandomNext();
        }
        EXPECT_EQ(Pick(1).second, draws) << "after " << skip << " draws";
    }
}

// The draw's range is the count in the first line, not the number of names that follow. A count of
// 3 with one name draws position 3, finds nothing there and gives "Unknown" after one draw;
// without a positive count nothing is drawn.
TEST_F(SoldierNamesTest, ListsWithoutUsableNamesGiveUnknown) {
    struct Case {
        const char* what;
        std::string file;
        std::int32_t draws;
    };
    const Case cases[] = {
        {"count 0", "0\r\nAdams\r\n", 0},
        {"negative count", "-4\r\nAdams\r\n", 0},
        {"no count", "Adams\r\nBaker\r\n", 0},
        {"count beyond the lines", "3\r\nAdams\r\n", 1},
        {"a blank line ends the reading", "3\r\nAdams\r\n\r\nCarter\r\n", 1},
    };
    for (const Case& list : cases) {
        WriteData("cdnames.txt", list.file);
        // Without this, position 3 marked by one case could cost the next a second draw.
        ResetUsedNames();
        Restart();
        EXPECT_EQ(Pick(2), (std::pair<std::string, std::int32_t>{"Unknown", list.draws})) << list.what;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(Pick(3), (std::pair<std::string, std::int32_t>{"Unknown", 0})) << "no list at all";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[TAVO Application Error] Unable to open data\\base\\frnames.txt\n");
}

TEST_F(SoldierNamesTest, ANameIsItsLinesFirstFieldCutTo25Characters) {
    WriteData("usnames.txt", "1\r\nMontgomery-Featherstonehaugh the Younger\tnote\r\n");
    EXPECT_EQ(Pick(0).first, "Montgomery-Featherstoneha");
    // The new list takes effect at the next pick, although the mark on position 1 remains; the
    // redraw can only give position 1 again.
    WriteData("usnames.txt", "1\nDoe\tJohn\n");
    EXPECT_EQ(Pick(0).first, "Doe") << "one name: every soldier of the nation gets it";
}

// The data set's lists are long enough that a squad of twelve, drawn as a battle draws its groups (four squads a
// nation, the memory of names cleared at start-up), seldom holds a name twice; each list names a man once.
TEST_F(SoldierNamesTest, TheDataSetsSquadsSeldomRepeatAName) {
    constexpr int kBattles = 15;
    constexpr int kSquadsABattle = 4;
    constexpr std::size_t kSquad = 12;
    // 15 battles of four squads make 60 squads, so at most 6 may hold a repeat.
    constexpr int kSquadsWithARepeatAtMost = kBattles * kSquadsABattle / 10;
    for (int nation = 0; nation < 5; ++nation) {
        const std::vector<std::string> list = datakit::SampleNames(nation);
        EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size()) << nation;
        WriteList(nation, list);
        Restart();
        int squadsWithARepeat = 0;
        for (int battle = 0; battle < kBattles; ++battle) {
            // Cleared for each battle and not for each squad, so the marks build up over the 48
            // picks of its four squads.
            ResetUsedNames();
            for (int squad = 0; squad < kSquadsABattle; ++squad) {
                std::set<std::string> names;
                for (std::size_t man = 0; man < kSquad; ++man) {
                    names.insert(Pick(nation).first);
                }
                squadsWithARepeat += names.size() < kSquad ? 1 : 0;
            }
        }
        EXPECT_LE(squadsWithARepeat, kSquadsWithARepeatAtMost) << "nation " << nation;
    }
}

} // namespace
} // namespace gamedatatest
