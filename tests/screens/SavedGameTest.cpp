/*
 * Checks that saved games load into the running game, that saving that game gives the same bytes
 * again, and that refused files and failed saves leave what was there before. Most tests put bytes
 * in a save folder, let ReadAll turn them into the current campaign, options, player slots and
 * carried groups, and then look at that state or write it with SaveCurrentGame. The state is
 * global, so the fixture sets it up for each test and takes it down after. The carried groups are
 * a raw linked list, and a test that reads several files must release it between them.
 */
#include "screens/SavedGame.h"

#include "ai/PlayerManager.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "platform/fs/FileSystem.h"
#include "util/FileBytes.h"
#include "util/ObjectStream.h"

#include "tools/datakit/formats/ObjectStreamWriter.h"
#include "tools/datakit/scenarios/SavedGames.h"

#include "tests/battle/records/support/LoadedBattle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace screenstest {
namespace {

using QN_Util::String;

// Both folders end in a separator because file names are appended to them directly.
constexpr const char* kOperations = "game\\save\\operations\\";
constexpr const char* kCampaigns = "game\\save\\campaigns\\";

std::string KitSave(const std::string& name) {
    for (const datakit::SavedGameFile& file : datakit::SavedGames()) {
        if (file.name == name) {
            return file.bytes;
        }
    }
    // The failure is not fatal, so the test goes on with an empty string; the callers' substr(0,
    // 8) is still valid on that.
    ADD_FAILURE() << "no kit save " << name;
    return {};
}

std::string BytesOf(const String& path) {
    // A file that cannot be read gives the same empty string as an empty file, so compare the
    // result only with contents that are not empty.
    const auto bytes = QN_Util::ReadFileBytes(path.ToChars());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The game's three readers over one saved game, as mission selection, the strategic map and the next battle's set-up
// take it; a player manager with its two default slots and the data set's tables loaded.
class SavedGameTest : public battletest::LoadedBattleTest {
protected:
    SavedGameTest() {
        // The result is kept so that the destructor removes the options only if this fixture
        // installed them.
        installed_ = QN_AI::TheOptions.Install(options_);
        Players().CreatePlayers();
    }
    ~SavedGameTest() override {
        battle::release_carried_groups(Battle().carry_over_groups);
        // Cleared by hand so that the scenario does not go on pointing at the released groups.
        Battle().carry_over_groups = nullptr;
        if (installed_) {
            QN_AI::TheOptions.Remove(options_);
        }
        RV_GameSystem::CurrentCampaign.Reset();
    }

    static RVI::CPlayerManager& Players() { return *RVI::thePlayerManager; }

    // The saved game written under the save folder of its kind; answers its path.
    String Put(const char* folder, const std::string& name, const std::string& bytes) const {
        const String path = String(folder) + name.c_str();
        EXPECT_TRUE(QN_Util::ReplaceFileBytes(path.ToChars(),
                                              {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
        return path;
    }

    // The refusal cases fill this by position: loaded, campaign, options, players, groups.
    struct Read {
        bool loaded = false;
        bool campaign = false;
        bool options = false;
        std::int32_t players = 0;
        int groups = 0;
    };
    // Every reader over the file; the campaign, options, players and carried groups found become the game's.
    Read ReadAll(const String& path) {
        // A failed load does not end the read: the readers still run on the stream, which lets the
        // tests check that each finds nothing in a refused file. The player manager opens the file
        // itself by path, while the others share this stream.
        Read read;
        QN_Util::ObjectStream stream;
        read.loaded = stream.LoadFile(path);
        RV_GameSystem::CurrentCampaign = RV_GameSystem::FindCampaignInStream(stream);
        read.campaign = RV_GameSystem::CurrentCampaign.Get() != nullptr;
        read.options = options_.CopyFromStream(stream);
        read.players = Players().ReadPlayers(path);
        // Overwrites the list's head without releasing the old groups, so the caller must have
        // released them first.
        Battle().carry_over_groups = battle::read_carried_groups(stream);
        for (const battle::full_group* group = Battle().carry_over_groups; group != nullptr;
             group = group->next_in_battle) {
            ++read.groups;
        }
        return read;
    }

    // Walks the first carried group only and needs the list to be non-empty.
    static std::vector<std::string> CarriedNames() {
        std::vector<std::string> names;
        for (const battle::soldier* man = Battle().carry_over_groups->first_soldier; man != nullptr;
             man = man->next_in_group) {
            names.push_back(man->name());
        }
        return names;
    }

    // Declared before options_, which binds to the object held here. Members outlive the
    // destructor's body, so the options still exist when they are removed there.
    QN_Util::RefPtr<QN_AI::AIOptionsC> optionsHeld_{new QN_AI::AIOptionsC};
    QN_AI::AIOptionsC& options_ = *optionsHeld_;
    bool installed_ = false;
};

TEST_F(SavedGameTest, ASavedGameReadsBackWholeAndIsWrittenAgainByteForByte) {
    const struct {
        const char* file;
        const char* folder;
        std::map<std::int32_t, std::int32_t> results;
        std::int32_t operation;
        std::int32_t battle;
        int groups;
        const char* saveName;
    } cases[] = {
        {"saved-operation.sav", kOperations, {{9, 1}}, 0, 1, 2, "default"},
        {"saved-campaign.sav", kCampaigns, {{3, 0}, {7, 4}, {12, 1}}, 1, 1, 0, "default 2"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.file);
        const std::string bytes = KitSave(test.file);
        const Read read = ReadAll(Put(test.folder, test.file, bytes));
        EXPECT_TRUE(read.loaded && read.campaign && read.options);
        EXPECT_EQ(read.players, 2);
        EXPECT_EQ(read.groups, test.groups);
        const RV_GameSystem::Campaign& campaign = *RV_GameSystem::CurrentCampaign;
        EXPECT_EQ(campaign.GetResults(), test.results);
        EXPECT_EQ(campaign.GetCurrentOperationIndex(), test.operation);
        EXPECT_EQ(campaign.GetOperation(test.operation)->GetCurrentBattleIndex(), test.battle);
        EXPECT_FALSE(campaign.IsFirstBattle());
        EXPECT_TRUE(campaign.IsValid()) << "mission selection's Next takes it on";
        // The name comes from the game choice inside the file, not from the file's own name:
        // saved-operation.sav holds "default".
        EXPECT_EQ(options_.saveName, String(test.saveName));
        EXPECT_EQ(options_.GetSaveFolder(), String(test.folder));

        // Written under a second name, so the bytes compared come from the state that was read and
        // not from the file put there.
        ASSERT_TRUE(screens::SaveCurrentGame(String(test.folder) + "again.sav"));
        EXPECT_EQ(BytesOf(String(test.folder) + "again.sav"), bytes);
        battle::release_carried_groups(Battle().carry_over_groups);
        Battle().carry_over_groups = nullptr;
    }
}

TEST_F(SavedGameTest, TheDroppedGroupIsNotSavedAndItsFitMenServeInTheGroupTheyFilled) {
    ReadAll(Put(kOperations, "default.sav", KitSave("saved-operation.sav")));
    ASSERT_NE(Battle().carry_over_groups, nullptr);
    EXPECT_EQ(Battle().carry_over_groups->group_index, 0);
    EXPECT_EQ(Battle().carry_over_groups->next_in_battle->group_index, 2) << "squad 1 was dropped";
    const std::vector<std::string> names = CarriedNames();
    // Fatal, because the lines below index the list at 5 and 6.
    ASSERT_EQ(names.size(), 8U);
    EXPECT_EQ(names[5], "Man 1.6");
    EXPECT_EQ(names[6], "Man 1.7");
}

TEST_F(SavedGameTest, ARefusedFileGivesNothingAndTheSaveNameHeldStays) {
    // Keeps the first eight bytes of a good save and follows them with a single record, so that
    // the record alone decides the outcome.
    const std::string unknownClass = KitSave("saved-operation.sav").substr(0, 8) +
                                     datakit::ObjectStreamWriter().Record("NoSuchClass", "").Int(0).Bytes();
    const std::string outside =
        KitSave("saved-operation.sav").substr(0, 8) + datakit::ScenarioOptionsRecord({0, 1, "Hill 108", "..\\evil"});
    // The readers succeed or fail separately: without a game choice the campaign, both players and
    // both groups are still found. The save name that leads out of its folder still counts as
    // options found, yet the name held before is kept.
    const struct {
        const char* what;
        std::string bytes;
        Read expected;
    } cases[] = {
        {"no game choice", KitSave("saved-no-options.sav"), {true, true, false, 2, 2}},
        {"seven bytes", KitSave("saved-seven-bytes.sav"), {false, false, false, -1, 0}},
        {"version 10", KitSave("saved-version-10.sav"), {false, false, false, -1, 0}},
        {"a class that is not registered", unknownClass, {false, false, false, -1, 0}},
        {"a save name leading out of its folder", outside, {true, false, true, -1, 0}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        options_.SetDefaults();
        // Set again for each case, as a name no file here holds, so a name taken from a file would
        // show.
        options_.saveName = "mine";
        const Read read = ReadAll(Put(kOperations, "refused.sav", test.bytes));
        EXPECT_EQ(read.loaded, test.expected.loaded);
        EXPECT_EQ(read.campaign, test.expected.campaign);
        EXPECT_EQ(read.options, test.expected.options);
        EXPECT_EQ(read.players, test.expected.players);
        EXPECT_EQ(read.groups, test.expected.groups);
        EXPECT_EQ(options_.saveName, String("mine"));
        EXPECT_EQ(Players().GetPlayerCount(), RVI::CPlayerManager::kSlots) << "the slots held stay";
        battle::release_carried_groups(Battle().carry_over_groups);
        Battle().carry_over_groups = nullptr;
    }
}

TEST_F(SavedGameTest, AFailedSaveIsReportedAndKeepsTheEarlierFileWhole) {
    const std::string earlier = "the earlier save";
    const struct {
        const char* what;
        // Changes the first carried group in memory after a good read, so the save fails on the
        // game's state and not on its path.
        void (*spoil)(battle::full_group& group);
    } cases[] = {
        {"a carried man out of action", [](battle::full_group& group) { group.first_soldier->out_of_action = 1; }},
        {"a group short of its men", [](battle::full_group& group) { ++group.initial_strength; }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        ReadAll(Put(kOperations, "default.sav", KitSave("saved-operation.sav")));
        const String path = Put(kOperations, "kept.sav", earlier);
        test.spoil(*Battle().carry_over_groups);
        EXPECT_FALSE(screens::SaveCurrentGame(path));
        EXPECT_EQ(BytesOf(path), earlier);
        // A failed save must not leave its temporary file beside the target either.
        EXPECT_FALSE(platform::fs::FileExists((path + ".tmp").ToChars()));
        battle::release_carried_groups(Battle().carry_over_groups);
        Battle().carry_over_groups = nullptr;
    }
    // The loop has released the spoiled groups, so they play no part in this failure.
    EXPECT_FALSE(screens::SaveCurrentGame("game\\save\\nowhere\\lost.sav")) << "a folder that is not there";
}

// The lowest free number wins: with "default", "default 2" and "default 4" taken, the answer is
// "default 3". Only .sav files count, so default.txt leaves "default" free, and game type 2 is not
// affected by a name used in the operations folder.
TEST_F(SavedGameTest, ANewGameSavesUnderTheFirstDefaultNameItsKindDoesNotUse) {
    const struct {
        std::int32_t gameType;
        std::vector<const char*> saved;
        const char* name;
    } cases[] = {
        {1, {}, "default"},
        {1, {"default.sav"}, "default 2"},
        {1, {"default.sav", "default 2.sav", "default 4.sav"}, "default 3"},
        {1, {"default 2.sav", "default.txt"}, "default"},
        {2, {"default.sav"}, "default"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        for (const char* saved : test.saved) {
            Put(kOperations, saved, "saved");
        }
        // The type must be set before the name is asked for, since it decides which folder's names
        // count as taken.
        options_.gameType = test.gameType;
        options_.saveName = screens::NewGameSaveName(options_);
        EXPECT_EQ(options_.saveName, String(test.name));
        EXPECT_TRUE(screens::SaveCurrentGame()) << "the save folder is made";
        EXPECT_TRUE(platform::fs::FileExists(options_.GetSavePath().ToChars()));
        // The next case starts from empty save folders.
        for (const char* folder : {kOperations, kCampaigns}) {
            // The listing gives bare file names, so the folder is put in front again. Files left
            // behind would take names from the next case.
            for (const std::string& file : platform::fs::ListFiles(folder, "*")) {
                platform::fs::RemoveFile(std::string(folder) + file);
            }
        }
    }
}

} // namespace
} // namespace screenstest
