#include "tests/support/CommandOutput.h"
#include "tests/support/FixtureFolder.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tests/tools/battlerun/RunnerProcess.h"
#include "tools/datakit/scenarios/SavedGames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using testsupport::CommandOutput;
using testsupport::ShellQuoted;

std::string KitSave(const std::string& name) {
    for (const datakit::SavedGameFile& file : datakit::SavedGames()) {
        if (file.name == name) {
            return file.bytes;
        }
    }
    ADD_FAILURE() << "no kit save " << name;
    return {};
}

// A data set of the test's own, its save folders holding the kit's saved games under names of their own.
class SavedGameRunTest : public testing::Test {
protected:
    SavedGameRunTest() {
        testsupport::OwnDataSet(folder_.PathOf("data"));
        Save("operations/advance.sav", "saved-operation.sav");
        Save("campaigns/normandy.sav", "saved-campaign.sav");
        Save("operations/seven.sav", "saved-seven-bytes.sav");
        Save("operations/no options.sav", "saved-no-options.sav");
    }

    void Save(const std::string& path, const std::string& kitName) const {
        folder_.WriteFile("data/game/save/" + path, KitSave(kitName));
    }

    CommandOutput Run(const std::string& switches, const std::string& arguments) const {
        return testsupport::RunCommand(ShellQuoted(TAVO_BATTLERUN) + " " + switches + " " +
                                       ShellQuoted(folder_.PathOf("data")) + " " + arguments);
    }

    testsupport::FixtureFolder folder_;
};

// The saved operation (Advance after its small battle) goes on to its medium battle with its two carried squads, whose
// men keep their names; the squad leaders were saved as riflemen, so the build gives each squad a leader of its own.
// One seed gives the same battle twice.
TEST_F(SavedGameRunTest, TheNextBattleFieldsTheCarriedMenAlikeFromOneSeed) {
    const CommandOutput first = Run("--saved", "advance 20 10 - 7");
    const CommandOutput second = Run("--saved", "advance 20 10 - 7");
    ASSERT_EQ(first.status, 0) << first.text;
    EXPECT_EQ(first.text, second.text);
    EXPECT_NE(first.text.find("BattleRun: the saved game \"advance\" carries over 16 men; 14 are fielded: Man 0.1, "
                              "Man 0.2, Man 0.3, Man 0.4, Man 1.6, Man 1.7, Recruit Baker, Man 2.1"),
              std::string::npos)
        << first.text;
    EXPECT_EQ(testsupport::DigestLines(first.text).size(), 4U) << first.text;
    const CommandOutput other = Run("--saved", "advance 20 10 - 8");
    EXPECT_NE(testsupport::DigestLines(first.text), testsupport::DigestLines(other.text)) << "the seed counts";
}

TEST_F(SavedGameRunTest, ASavedGameThatCannotGoOnIsRefusedWithItsReason) {
    folder_.WriteFile("force.txt", "force 0 1x1\n0 start\n");
    struct Case {
        std::string switches;
        std::string arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"--saved", "nowhere 10 5", 1, "no saved game \"nowhere\" in game\\save\\operations or game\\save\\campaigns"},
        {"--saved", "'../../etc/passwd' 10 5", 1, "no saved game \"../../etc/passwd\""},
        {"--saved", "seven 10 5", 1, "the saved game game\\save\\operations\\seven.sav does not read"},
        {"--saved", "'no options' 10 5", 1, "the saved game game\\save\\operations\\no options.sav does not read"},
        {"--saved", "advance 10 5 " + ShellQuoted(folder_.PathOf("force.txt")), 2, "no force lines with --saved"},
        {"--saved", "advance 10 5 - 7 host", 2, "--saved, --replay and --record-replay are for single play"},
        {"--record-replay ''", "'Hill 108 Small' 10 5", 2, "--record-replay takes a file"},
        {"--replay " + ShellQuoted(folder_.PathOf("data/game/save/operations/seven.sav")), "'Hill 108 Small' 10 5", 1,
         "seven.sav does not read"},
        {"--replay " + ShellQuoted(folder_.PathOf("none.rpl")), "'Hill 108 Small' 10 5", 1, "none.rpl does not read"},
    };
    for (const Case& c : cases) {
        const CommandOutput result = Run(c.switches, c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments << ": " << result.text;
        EXPECT_NE(result.text.find(c.message), std::string::npos) << c.arguments << ": " << result.text;
        EXPECT_EQ(result.text.find("BattleRun: step"), std::string::npos) << c.arguments;
    }
    // A campaign's save, found in the other folder, whose last battle kept nobody.
    const CommandOutput campaign = Run("--saved", "normandy 10 5");
    EXPECT_EQ(campaign.status, 0) << campaign.text;
    EXPECT_NE(campaign.text.find("BattleRun: the saved game \"normandy\" carries over 0 men; 0 are fielded"),
              std::string::npos)
        << campaign.text;
}

// A battle's orders saved as a replay run again alike.
TEST_F(SavedGameRunTest, ARecordedReplayRunsAgainAlike) {
    const std::string orders = ShellQuoted(std::string(TAVO_DATA_DIR) + "/orders/hill 108 small.txt");
    const std::string replay = ShellQuoted(folder_.PathOf("small.rpl"));
    const CommandOutput recorded = Run("--record-replay " + replay, "'Hill 108 Small' 40 40 " + orders + " 3");
    ASSERT_EQ(recorded.status, 0) << recorded.text;
    const CommandOutput first = Run("--replay " + replay, "'Hill 108 Small' 40 10 - 3");
    const CommandOutput second = Run("--replay " + replay, "'Hill 108 Small' 40 10 - 3");
    const CommandOutput plain = Run("", "'Hill 108 Small' 40 10 - 3");
    ASSERT_EQ(first.status, 0) << first.text;
    EXPECT_EQ(testsupport::DigestLines(first.text).size(), 8U) << first.text;
    EXPECT_EQ(first.text, second.text);
    EXPECT_NE(testsupport::DigestLines(first.text), testsupport::DigestLines(plain.text)) << "the replay's orders run";
}

// A replay that cannot be written (a folder that is not there, a folder in its place) is refused before the battle is
// played. The check loses nothing of a file that is there and leaves none of its own behind.
TEST_F(SavedGameRunTest, AReplayThatCannotBeWrittenIsRefusedBeforeTheBattle) {
    for (const std::string& target : {folder_.PathOf("no/such/folder.rpl"), folder_.PathOf("data")}) {
        const CommandOutput unwritable = Run("--record-replay " + ShellQuoted(target), "'Hill 108 Small' 10 5");
        EXPECT_EQ(unwritable.status, 1) << unwritable.text;
        EXPECT_NE(unwritable.text.find("tavo-battlerun: the replay cannot be written to " + target), std::string::npos)
            << unwritable.text;
        EXPECT_EQ(unwritable.text.find("BattleRun: step"), std::string::npos) << unwritable.text;
    }
    folder_.WriteFile("kept.rpl", "an older replay");
    for (const char* name : {"kept.rpl", "new.rpl"}) {
        const CommandOutput refused =
            Run("--record-replay " + ShellQuoted(folder_.PathOf(name)), "'No Such Hill' 10 5");
        EXPECT_EQ(refused.status, 1) << refused.text;
        EXPECT_NE(refused.text.find("no battle \"No Such Hill\""), std::string::npos) << refused.text;
    }
    std::ifstream kept(folder_.PathOf("kept.rpl"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "an older replay");
    EXPECT_FALSE(std::filesystem::exists(folder_.PathOf("new.rpl")));
}

} // namespace
