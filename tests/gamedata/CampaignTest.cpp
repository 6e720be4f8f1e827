/*
 * Drives campaigns from sample scenario files through loading, play, checksums and object streams,
 * and checks the state they report. The loading test builds its saved games first and then loads
 * them back through the global current campaign, while the other tests hold their own campaign.
 * Playing a battle records a result and may move the position, so later checks depend on the exact
 * sequence of levels given before them. The stream tests first compare a written campaign with the
 * one read back, then change single bytes and expect the whole parse to fail.
 */
#include "gamedata/Campaign.h"

#include "tools/datakit/formats/KeyedTextWriter.h"
#include "util/DataFileChecksums.h"
#include "util/ObjectStream.h"

#include "tests/gamedata/support/ScenarioFolder.h"
#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace gamedatatest {
namespace {

using QN_Util::ObjectStream;
using QN_Util::RefPtr;
using QN_Util::String;
using RV_GameSystem::Campaign;
using RV_GameSystem::CurrentCampaign;

// Adds the global current campaign to what a scenario test has to clean up.
class CampaignTest : public ScenarioFolderTest {
protected:
    // The global outlives the fixture, so without this reset a campaign loaded by one test would
    // still be current in the next.
    ~CampaignTest() override { CurrentCampaign.Reset(); }

    // Saves the campaign as a saved game does, beside another object, under the save folder of its game type.
    void SaveGame(Campaign& campaign, const std::string& path) const {
        ObjectStream stream;
        // The world goes in ahead of the campaign, so loading the saved game has to find the
        // campaign among other objects and cannot just take the first one.
        const RefPtr<RV_GameSystem::World> other(new RV_GameSystem::World("models\\world\\Putot.wld"));
        stream.AddObject(other.Get());
        EXPECT_TRUE(RV_GameSystem::AddObjectToStream(stream, &campaign));
        // Adding the same campaign twice or adding null is refused, and the stream can still be
        // saved afterwards.
        EXPECT_FALSE(RV_GameSystem::AddObjectToStream(stream, &campaign));
        EXPECT_FALSE(RV_GameSystem::AddObjectToStream(stream, nullptr));
        EXPECT_TRUE(stream.SaveFile(String(path.c_str())));
    }
};

TEST_F(CampaignTest, LoadingByGameTypeFillsTheCurrentCampaign) {
    // Written in lower case but loaded below as "Mine", so the lookup must ignore case. The
    // reported file name uses the spelling asked for, not the one on disk.
    fixture_.WriteFile("game/save/custombattles/mine.btl", datakit::BattleFile(datakit::SampleBattle("Mine", 4)));
    RefPtr<Campaign> saved = Campaign::Load(kNormandyCampaign, 2);
    ASSERT_TRUE(saved);
    // Level 0 moves on from the small battle to the medium one, so the "turn two" case can tell a
    // restored position from a fresh start.
    saved->Advance(0);
    SaveGame(*saved, "game\\save\\campaigns\\turn two.sav");
    RefPtr<Campaign> savedOperation = Campaign::LoadFromOperation(kCounterAttackOperation, 1);
    ASSERT_TRUE(savedOperation);
    SaveGame(*savedOperation, "game\\save\\operations\\counter.sav");

    const struct {
        std::int32_t gameType;
        bool savedGame;
        const char* name;
        // For a saved campaign or operation this is the scenario file it was started from, not the
        // .sav file. A saved battle is a .btl file itself and reports its own path.
        const char* fileName;
        std::int32_t operations;
        std::int32_t battles;
        const char* battle;
    } cases[] = {
        {0, false, "Hill 108 Small", kSmallBattle, 1, 1, kSmallBattle},
        {0, true, "Mine", "game\\save\\custombattles\\Mine.btl", 1, 1, "game\\save\\custombattles\\Mine.btl"},
        {1, false, "Advance", kAdvanceOperation, 1, 3, kSmallBattle},
        {2, false, "Normandy", kNormandyCampaign, 2, 6, kSmallBattle},
        {2, true, "turn two", kNormandyCampaign, 2, 6, kMediumBattle},
        {1, true, "counter", kCounterAttackOperation, 1, 3, kLargeBattle},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The result goes into the global, replacing the campaign of the previous case.
        CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(test.gameType, test.savedGame, test.name);
        ASSERT_TRUE(CurrentCampaign);
        EXPECT_EQ(CurrentCampaign->GetFileName(), String(test.fileName));
        EXPECT_EQ(CurrentCampaign->GetKind(), test.gameType);
        EXPECT_EQ(CurrentCampaign->GetOperationCount(), test.operations);
        EXPECT_EQ(CurrentCampaign->GetBattleCount(), test.battles);
        EXPECT_EQ(CurrentCampaign->GetBattleFileName(), String(test.battle));
        EXPECT_EQ(CurrentCampaign->GetWorldName(), String("Hill 108"));
    }
    // Relies on the order of the table: the last case, "counter", is still current here. A
    // campaign's own file comes first in its name list.
    EXPECT_EQ(CurrentCampaign->GetNameList().front(), String(kCounterAttackOperation));

    // A name has to be a bare file name: parent folders, subfolders and drive prefixes give null
    // even when the last part names an existing battle. "None" is well formed but has no file.
    for (const char* name : {"", "..", "..\\Hill 108 Small", "sub\\Hill 108 Small", "C:Hill 108 Small", "None"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(RV_GameSystem::LoadCampaignByGameType(0, false, name));
    }
    // Game types run from 0 to 2, and a file of one type is not accepted as another.
    EXPECT_FALSE(RV_GameSystem::LoadCampaignByGameType(3, false, "Hill 108 Small"));
    EXPECT_FALSE(RV_GameSystem::LoadCampaignByGameType(-1, true, "turn two"));
    EXPECT_FALSE(RV_GameSystem::LoadCampaignFile(2, "game\\operations\\Advance.op"));
}

TEST_F(CampaignTest, ABattleFilePlaysAsACampaignOfOneBattle) {
    const RefPtr<Campaign> campaign = Campaign::LoadFromBattle(kSmallBattle, 0);
    ASSERT_TRUE(campaign);
    EXPECT_TRUE(campaign->HasSingleOperation());
    EXPECT_TRUE(campaign->HasSingleBattle());
    // The one battle file stands in for the campaign, its operation and its battle, so the same
    // path appears three times.
    EXPECT_EQ(campaign->GetNameList(), (std::vector<String>{kSmallBattle, kSmallBattle, kSmallBattle}));
    // Exclusive-or cannot show how often the file was counted: once and three times give the same
    // value.
    const std::uint8_t small = QN_Util::ComputeFileXorChecksum(kSmallBattle);
    EXPECT_EQ(campaign->GetChecksum(), small);
    EXPECT_EQ(Campaign::GetBattleChecksum(kSmallBattle), small);
    EXPECT_EQ(RV_GameSystem::GetScenarioChecksum(0, kSmallBattle), small);
    EXPECT_EQ(Campaign::GetOperationChecksum(kAdvanceOperation),
              QN_Util::ComputeFileXorChecksum(kAdvanceOperation) ^ small ^
                  QN_Util::ComputeFileXorChecksum(kMediumBattle) ^ QN_Util::ComputeFileXorChecksum(kLargeBattle));
    // Two operations of the same three battles: the battles cancel out, the files of the tree remain.
    EXPECT_EQ(Campaign::GetCampaignChecksum(kNormandyCampaign),
              QN_Util::ComputeFileXorChecksum(kNormandyCampaign) ^ QN_Util::ComputeFileXorChecksum(kAdvanceOperation) ^
                  QN_Util::ComputeFileXorChecksum(kCounterAttackOperation));
    // A file that cannot be loaded and a game type out of range both give 0 instead of an error.
    EXPECT_EQ(Campaign::GetCampaignChecksum("game\\campaigns\\None.cpn"), 0);
    EXPECT_EQ(RV_GameSystem::GetScenarioChecksum(4, kSmallBattle), 0);

    // A file whose bytes exclusive-or to 0 has the checksum 0, like one that does not load.
    std::string bytes = datakit::BattleFile(datakit::SampleBattle("Zero", 2));
    std::uint8_t sum = 0;
    for (const char c : bytes) {
        sum ^= static_cast<std::uint8_t>(c);
    }
    // The last byte cancels everything before it. With a sum of 0x41, '#' and ' ' (0x23 and 0x20)
    // change it to 0x42, so appending 0x42 brings the total to 0.
    bytes += "# " + std::string(1, static_cast<char>(sum ^ '#' ^ ' '));
    const std::string zero = WriteScenario("game\\battles\\Zero.btl", bytes);
    // Shows that the added tail does not stop the file from loading. Otherwise the 0 below could
    // just mean a failed load.
    ASSERT_TRUE(Campaign::LoadFromBattle(zero.c_str(), 0));
    EXPECT_EQ(Campaign::GetBattleChecksum(zero.c_str()), 0);
}

TEST_F(CampaignTest, OperationsThatAreMissingAreSkippedAndOnesThatFailRejectAll) {
    const struct {
        const char* what;
        std::string bytes;
        // Operations expected after loading, where 0 means that the load gives null. A gap in the
        // numbering or an empty entry only lowers the count, but a named operation that fails to
        // load rejects the whole campaign.
        std::int32_t operations;
    } cases[] = {
        {"operation 1 missing",
         datakit::KeyedTextWriter()
             .Section("OPERATIONS")
             .Int("NUMBER_OF_OPERATIONS", 3)
             .Text("OPERATION_0", kAdvanceOperation)
             .Text("OPERATION_2", kCounterAttackOperation)
             .Bytes(),
         2},
        {"operation 1 empty", datakit::CampaignFile({kAdvanceOperation, "", kAdvanceOperation}), 2},
        {"operation 1 does not load", datakit::CampaignFile({kAdvanceOperation, "game\\operations\\None.op"}), 0},
        {"operation 1 outside its folder",
         datakit::CampaignFile({kAdvanceOperation, "game\\campaigns\\..\\Advance.op"}), 0},
        {"no operations", datakit::CampaignFile({}), 0},
        {"only empty ones", datakit::CampaignFile({""}), 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case reuses the same path, so every load has to read the file again.
        const std::string path = WriteScenario("game\\campaigns\\Test.cpn", test.bytes);
        const RefPtr<Campaign> campaign = Campaign::Load(path.c_str(), 2);
        ASSERT_EQ(static_cast<bool>(campaign), test.operations > 0);
        if (campaign) {
            EXPECT_EQ(campaign->GetOperationCount(), test.operations);
        }
    }
    EXPECT_FALSE(Campaign::Load("game\\operations\\Advance.op", 2));
}

TEST_F(CampaignTest, AdvanceWalksACampaignToItsEndAndRecordsTheResults) {
    const RefPtr<Campaign> campaign = Campaign::Load(kNormandyCampaign, 2);
    ASSERT_TRUE(campaign);
    EXPECT_TRUE(campaign->IsFirstBattle());
    EXPECT_TRUE(campaign->IsFirstBattleOfOperation());
    // -1 means no result yet. The sample battles share key 9.
    EXPECT_EQ(campaign->GetBattleResult(9), -1);
    EXPECT_FALSE(campaign->HasBattleResult(9));

    // Level, then the operation and battle that follow.
    const struct {
        RV_GameSystem::ResultLevel level;
        std::int32_t operation;
        std::int32_t battle;
        const char* file;
    } steps[] = {
        {1, 0, 1, kMediumBattle}, {9, 0, 1, kMediumBattle}, {0, 0, 2, kLargeBattle},
        {0, 1, 0, kLargeBattle},  {0, 1, 1, kMediumBattle}, {0, -1, -1, ""},
    };
    // Level 1 moves on like level 0, while 9 lies outside the levels and leaves the position
    // alone. The end comes after battle 1 of the second operation although it lists three battles,
    // so progress is not a plain count through the list.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.level);
        campaign->Advance(step.level);
        EXPECT_EQ(campaign->GetCurrentOperationIndex(), step.operation);
        EXPECT_EQ(campaign->GetBattleFileName(), String(step.file));
        // After the end the operation index is -1 and there is no operation to ask for its battle.
        if (step.operation >= 0) {
            EXPECT_EQ(campaign->GetOperation(step.operation)->GetCurrentBattleIndex(), step.battle);
        }
    }
    EXPECT_FALSE(campaign->IsFirstBattle());
    EXPECT_TRUE(campaign->IsFinished());
    EXPECT_FALSE(campaign->IsFirstBattleOfOperation());
    // With no current battle, the getters fall back to -1, empty or zero values, so callers may
    // still use them on a finished campaign.
    EXPECT_EQ(campaign->GetBattleKey(), -1);
    EXPECT_EQ(campaign->GetOperationFileName(), String());
    EXPECT_EQ(campaign->GetWorldFilePath(), String());
    // Compares addresses: the returned reference must be the shared empty list, not merely a list
    // that is equal.
    EXPECT_EQ(&campaign->GetReserveList(0), &RV_GameSystem::Battle::EmptyGroupList());
    EXPECT_EQ(campaign->GetVictoryLocationCount(), 0);
    EXPECT_EQ(campaign->GetVictoryLocationPosition(0), RV_GameSystem::MapCell{});
    EXPECT_EQ(campaign->GetBriefingText(0), String());
    // Every sample battle is on one world: one result, the latest.
    EXPECT_EQ(campaign->GetResults(), (std::map<std::int32_t, std::int32_t>{{9, 0}}));
    campaign->Advance(3);
    EXPECT_EQ(campaign->GetBattleResult(-1), 3) << "once over, results go under key -1";
    EXPECT_EQ(campaign->GetBattleResult(9), 0);
}

TEST_F(CampaignTest, AWrittenCampaignReadsBackEqual) {
    const RefPtr<Campaign> campaign = Campaign::Load(kNormandyCampaign, 2);
    ASSERT_TRUE(campaign);
    // Level 2 repeats the first battle and level 0 then moves on, which is why the battle index
    // checked below is 1 and not 2.
    campaign->Advance(2);
    campaign->Advance(0);
    const std::vector<std::uint8_t> bytes = BytesOf(*campaign);
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(campaign->GetSerializedSize()));
    ObjectStream stream;
    ASSERT_TRUE(stream.Parse(bytes));
    // A plain pointer to an object held by the stream, so the stream has to stay alive for the
    // checks that follow.
    const Campaign* read = RV_GameSystem::FindCampaignInStream(stream);
    ASSERT_NE(read, nullptr);
    // Writing the read campaign again also covers state that has no getter.
    EXPECT_EQ(BytesOf(*stream.GetObject(0)), bytes);
    EXPECT_EQ(read->GetCurrentOperationIndex(), 0);
    EXPECT_EQ(read->GetOperation(0)->GetCurrentBattleIndex(), 1);
    EXPECT_FALSE(read->IsFirstBattle());
    EXPECT_FALSE(read->IsFirstBattleOfOperation());
    EXPECT_EQ(read->GetResults(), campaign->GetResults());
    EXPECT_EQ(read->GetNameList(), campaign->GetNameList());
    EXPECT_EQ(read->GetChecksum(), campaign->GetChecksum());

    ObjectStream empty;
    EXPECT_EQ(RV_GameSystem::FindCampaignInStream(empty), nullptr);
}

TEST_F(CampaignTest, ResultsComeOutInKeyOrderAndBrokenStreamsFail) {
    const RefPtr<Campaign> campaign = Campaign::LoadFromBattle(kSmallBattle, 0);
    ASSERT_TRUE(campaign);
    // Ends the one-battle campaign with level 4 under key 9. The result recorded next therefore
    // goes under key -1, although it sorts first in the bytes.
    campaign->Advance(4);
    campaign->RecordResult(1);
    const std::vector<std::uint8_t> bytes = BytesOf(*campaign);
    // After the battle's record: current operation, flag, two results with key -1 first, then 9.
    const std::vector<std::uint8_t> tail = {0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                            1,    0,    0,    0,    9, 0, 0, 0, 4, 0,    0,    0};
    // Compared from the back, because the length of the battle's record before the tail is not
    // fixed here. Numbers are four bytes, low byte first, and the flag is one byte.
    ASSERT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size())));

    // Offset of the current operation. Its four bytes and the flag put the result count at current
    // + 5. Changing that count from 2 to 3 asks for 24 bytes of results where only 16 remain, and
    // 0xFE as the first byte here turns -1 into -2.
    const std::size_t current = bytes.size() - tail.size();
    const struct {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    } cases[] = {
        {"current operation past the list", current, 1},
        {"current operation below -1", current, 0xFE},
        {"a result level outside 0-4", bytes.size() - 4, 5},
        {"a result count beyond the bytes left", current + 5, 3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // A fresh copy for each case, so exactly one byte is wrong at a time.
        std::vector<std::uint8_t> broken = bytes;
        broken[test.offset] = test.value;
        ObjectStream stream;
        EXPECT_FALSE(stream.Parse(broken));
        // A failed parse must not leave a partly read campaign to be found in the stream.
        EXPECT_EQ(RV_GameSystem::FindCampaignInStream(stream), nullptr);
    }
}

} // namespace
} // namespace gamedatatest
