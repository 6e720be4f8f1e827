#include "ai/PlayerManager.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "gamedata/GameSystemLog.h"
#include "tools/battlerun/HeadlessGame.h"
#include "tools/datakit/OptionsFile.h"

#include "tests/support/FixtureFolder.h"
#include "tests/util/2d/DebugLogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace battlerun {
namespace {

// A copy of the data set for the test to change, and the game without a window on it.
class SingleBattleTest : public testing::Test {
protected:
    SingleBattleTest() { std::filesystem::copy(TAVO_DATA_DIR, data_, std::filesystem::copy_options::recursive); }

    // Hill 108 Small with each change made: the text found replaced by the one given.
    void WriteBattle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& changes) const {
        const std::filesystem::path battles = data_ / "game/battles";
        std::ifstream small(battles / "hill 108 small.btl", std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(small), std::istreambuf_iterator<char>()};
        for (const auto& [from, to] : changes) {
            ASSERT_NE(bytes.find(from), std::string::npos) << from;
            bytes.replace(bytes.find(from), from.size(), to);
        }
        std::ofstream(battles / (name + ".btl"), std::ios::binary) << bytes;
    }

    void Start() {
        std::string message;
        ASSERT_TRUE(game_.Start(data_.string(), message)) << message;
    }

    testsupport::FixtureFolder folder_;
    const std::filesystem::path data_ = folder_.PathOf("data");
    HeadlessGame game_;
};

// The runner's battle reads its file once: each warning of it, a section reader's failure among them, reaches the game
// system's log once, and the runner has the same warnings in words from the battle it plays.
TEST_F(SingleBattleTest, EachWarningOfTheBattleFileIsLoggedOnce) {
    WriteBattle("odd", {{"NUM_VLOCS = 2", "NUM_VLOCS = 3"},
                        {"GROUP_ID_1 = 2", "GROUP_ID_1 = 999"},
                        {"[BRIEFING_TEXT]", "[BRIEFINGS]"}});
    Start();
    util2dtest::DebugLogRecorder log(RV_GameSystem::gameSystemLogSink);
    std::string message;
    ASSERT_TRUE(game_.CreateBattle("odd", message)) << message;

    const std::string file = "game\\battles\\odd.btl";
    const std::vector<std::string> lines = {
        "GS Warning: [GROUPS_0] GROUP_ID_1 names group type 999, which no group record has: it is skipped in file \"" +
            file + "\"",
        "GS Warning: Failed to load victory locations in file \"" + file,
        "GS Warning: Failed to load briefing text in file \"" + file,
    };
    for (const std::string& line : lines) {
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), line), 1) << line << "\n"
                                                                           << testing::PrintToString(log.lines);
    }
    const RV_GameSystem::Battle* battle = RV_GameSystem::CurrentCampaign->GetCurrentBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->GetLoadWarnings(),
              (std::vector<std::string>{
                  "[GROUPS_0] GROUP_ID_1 names group type 999, which no group record has: it is skipped",
                  "failed to load victory locations: it has no [VLOC_2] section of the 3 locations NUM_VLOCS gives",
                  "failed to load briefing text: it has no [BRIEFING_TEXT] section"}));
    EXPECT_EQ(battle->GetVictoryLocationCount(), 2);
}

// An options file holding side 1, and the runner's battle, which plays side 0: the battle messages take the side the
// players were made with, so the player hears of his own barrage and not of the enemy's.
TEST_F(SingleBattleTest, TheBattleMessagesPlayThePlayersSideWhateverTheOptionsHeld) {
    datakit::OptionsFields options;
    options.localSide = 1;
    std::ofstream(data_ / "options.sav", std::ios::binary) << datakit::OptionsFile(options);
    Start();
    ASSERT_EQ(QN_AI::TheOptions.Get()->localSide, 1) << "the options file is read";
    std::string message;
    ASSERT_TRUE(game_.CreateBattle("Hill 108 Small", message)) << message;
    ASSERT_EQ(RVI::thePlayerManager->GetLocalSide(), 0);

    battle::BattleMessageQueue& messages = battle::scenario_instance->messages;
    messages.ClearMessages();
    QN_Util::String text;
    battle::GroupIndex group = battle::kNone;
    std::int32_t importance = 0;
    ASSERT_TRUE(messages.PostSideEvent(battle::battle_message::kArtilleryCalledIn, 0));
    EXPECT_TRUE(messages.PopMessage(text, group, importance)) << "side 0's own barrage is told";
    ASSERT_TRUE(messages.PostSideEvent(battle::battle_message::kArtilleryCalledIn, 1));
    EXPECT_FALSE(messages.PopMessage(text, group, importance)) << "the enemy's call is not: " << text.ToChars();
    EXPECT_EQ(QN_AI::TheOptions.Get()->localSide, 0);
}

} // namespace
} // namespace battlerun
