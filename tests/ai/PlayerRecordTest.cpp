/*
 * Checks a player's group lists and the points that pay for them: how buying moves groups from the
 * available list into the force, how the force is capped, how nationality is chosen, and how
 * players survive being saved and read back. Types 0 to 3 get set costs in the shared game tables,
 * so the expected points can be worked out by hand. The tests then fill a slot's lists, run one
 * operation and compare the lists entry by entry. The saving tests write real files by relative
 * name and read them through the manager, which either replaces both slots or leaves them alone.
 */
#include "gamedata/DatabaseLookups.h"
#include "util/ObjectStream.h"

#include "tools/datakit/scenarios/SavedPlayers.h"

#include "tests/ai/PlayerFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace aitest {
namespace {

using RVI::CPlayer;
using RVI::GroupList;
using Entries = std::vector<GroupList::Entry>;

// Copies in list order, so a comparison checks the order of the entries as well as their counts.
// An entry reads as type, count, reserve count.
Entries EntriesOf(const GroupList& list) {
    Entries entries;
    for (int k = 0; k < list.GetCount(); ++k) {
        entries.push_back(list.GetEntry(k));
    }
    return entries;
}

// Gives types 0 to 3 the same cost of 10, so a test states only the costs that matter to it. A
// later Cost on the same type does not disturb the restore, because the base fixture saves only
// the first value it replaces.
class PlayerRecordTest : public PlayerTest {
protected:
    PlayerRecordTest() {
        for (std::int32_t type = 0; type < 4; ++type) {
            SetTypeSlot(type, RV_GameSystem::group_slot::kCost, 10);
        }
    }
    void Cost(std::int32_t type, std::int32_t cost) { SetTypeSlot(type, RV_GameSystem::group_slot::kCost, cost); }

    // The order of the objects is their order in the stream. The result is false when the file
    // could not be written, so callers assert it before reading back.
    static bool Save(const char* name, std::vector<QN_Util::Object*> objects) {
        QN_Util::ObjectStream stream;
        for (QN_Util::Object* object : objects) {
            stream.AddObject(object);
        }
        return stream.SaveFile(QN_Util::String(name));
    }
};

TEST_F(PlayerRecordTest, BuyingWalksTheAvailableListInPasses) {
    struct Case {
        const char* name;
        std::int32_t points;
        Entries available;
        std::int32_t pointsLeft;
        Entries force;
    };
    // The first two cases hold the same groups in opposite order, which shows that list order and
    // not price decides: 100 - 60 leaves 40, too little for the 50, while 100 - 50 leaves 50, too
    // little for the 60. In the third, 90 points pay for three groups at 30, and the one from the
    // reserve arrives in the force as an ordinary group.
    const std::vector<Case> cases = {
        {"60 then 50: the 60, and nothing costs 40", 100, {{1, 1, 0}, {2, 1, 0}}, 40, {{1, 1, 0}}},
        {"50 then 60: the 50, and the 60 is too dear", 100, {{2, 1, 0}, {1, 1, 0}}, 50, {{2, 1, 0}}},
        {"a reserve first, three passes", 90, {{3, 2, 1}}, 0, {{3, 3, 0}}},
        {"no points: the side's default type", 0, {{1, 1, 0}}, 0, {}},
    };
    Cost(1, 60);
    Cost(2, 50);
    Cost(3, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer& player = Player(1);
        // The same slot serves every case, so what the last one bought must go first.
        player.ClearGroupLists();
        for (const GroupList::Entry& entry : c.available) {
            for (int n = 0; n < entry.count; ++n) {
                player.GetAvailable().AddGroup(entry.groupType);
            }
            for (int n = 0; n < entry.reserveCount; ++n) {
                player.GetAvailable().AddReserveGroup(entry.groupType);
            }
        }
        player.SetPoints(c.points);
        player.BuyForces();
        EXPECT_EQ(player.GetPoints(), c.pointsLeft);
        if (c.force.empty()) {
            // Nothing was bought, yet the force gets one group of type id 12001 if the loaded
            // table has it; the lookup lets the case hold for a table without it too.
            EXPECT_EQ(player.GetForce().GetTotal(), RV_GameSystem::FindGroupIndex(12001) >= 0 ? 1 : 0);
        } else {
            EXPECT_EQ(EntriesOf(player.GetForce()), c.force);
        }
    }
}

// A list handed over in a stream is taken as it comes: a type outside the table costs nothing but can never be
// bought.
TEST_F(PlayerRecordTest, BuyingPassesOverTypesOutsideTheTableAndEnds) {
    Cost(1, 60);
    Cost(2, 30);
    const std::int32_t outside = RV_GameSystem::Group_data_base.count;
    datakit::PlayerRecordSample sent;
    // The table's count is one past its last index and -1 is below the first, so both ends are
    // tried. Each stands ahead of a type that can be bought, which shows that buying goes on past
    // it.
    sent.available = {{outside, 1, 0}, {1, 1, 0}, {-1, 2, 0}, {2, 2, 0}};
    const std::string record = datakit::PlayerRecord(sent);
    QN_Util::ObjectStream stream;
    ASSERT_TRUE(stream.Parse({reinterpret_cast<const std::uint8_t*>(record.data()), record.size()}));
    Manager().CopyAvailableGroups(1, static_cast<CPlayer*>(stream.GetObject(0))->GetAvailable());
    CPlayer& player = Player(1);
    player.SetPoints(130);
    player.BuyForces();
    EXPECT_EQ(EntriesOf(player.GetForce()), (Entries{{1, 1, 0}, {2, 2, 0}}));
    // 130 - 60 - 30 - 30 leaves 10. The unbuyable entries below stay in the list with their counts
    // intact.
    EXPECT_EQ(player.GetPoints(), 10);
    EXPECT_EQ(EntriesOf(player.GetAvailable()), (Entries{{outside, 1, 0}, {-1, 2, 0}}));
}

TEST_F(PlayerRecordTest, BuyingNeverTakesTheForceAboveTwentyGroups) {
    CPlayer& player = Player(1);
    for (int n = 0; n < 18; ++n) {
        player.GetForce().AddGroup(0);
    }
    for (int n = 0; n < 5; ++n) {
        player.GetAvailable().AddGroup(1);
    }
    // Enough for all five groups at 10 each, so the cap stops the buying and not the price: 18 + 2
    // is 20, and only those two are paid for, 1000 - 20 = 980.
    player.SetPoints(1000);
    player.BuyForces();
    EXPECT_EQ(player.GetForce().GetTotal(), 20);
    EXPECT_EQ(player.GetPoints(), 980);
}

TEST_F(PlayerRecordTest, ForceGroupsAreAddedOnlyUpToTwenty) {
    GroupList five;
    for (int n = 0; n < 5; ++n) {
        five.AddGroup(2);
    }
    // The five go in together or not at all: 16 + 5 would be 21, so the force stays at 16 and is
    // not filled up to 20, while 15 + 5 just fits.
    for (const auto& [held, total] : std::vector<std::pair<int, int>>{{16, 16}, {15, 20}}) {
        CPlayer& player = Player(0);
        player.ClearGroupLists();
        for (int n = 0; n < held; ++n) {
            player.GetForce().AddGroup(0);
        }
        player.AddForceGroups(five);
        EXPECT_EQ(player.GetForce().GetTotal(), total) << held;
    }
}

TEST_F(PlayerRecordTest, NationalityIsTheCheapestTypesCategory) {
    CPlayer& player = Player(0);
    player.ClearGroupLists();
    // With no groups to judge by, the side decides: side 1 gives 4, the others tried here give 0.
    for (const auto& [side, nationality] : std::vector<std::pair<int, int>>{{1, 4}, {0, 0}, {2, 0}}) {
        player.SetSide(side);
        player.ComputeNationality();
        EXPECT_EQ(player.GetNationality(), nationality) << "empty lists, side " << side;
    }
    // Type 2 now costs 5 against type 1's 10. It is added second, so its category can win only by
    // price and not by place in the list.
    Cost(2, 5);
    player.GetAvailable().AddGroup(1);
    player.GetAvailable().AddGroup(2);
    player.ComputeNationality();
    EXPECT_EQ(player.GetNationality(), Record(2)[RV_GameSystem::group_slot::kCategory]);
}

TEST_F(PlayerRecordTest, APlayerWrittenAndReadBackKeepsItsRecord) {
    CPlayer& player = Player(1);
    player.SetPlayerName(QN_Util::String("Rommel"));
    player.GetForce().AddGroup(1);
    player.GetForce().AddReserveGroup(1);
    player.GetAvailable().AddGroup(3);
    player.SetPoints(77);
    player.ComputeNationality();
    const std::int32_t nationality = player.GetNationality();
    // Both slots are saved although only slot 1 is checked, because a file without the two whole
    // slots is refused.
    ASSERT_TRUE(Save("Players.sav", {&Player(0), &player}));
    // Fresh players replace the filled ones, so the values checked below can only have come from
    // the file.
    Manager().CreatePlayers();
    ASSERT_EQ(Manager().ReadPlayers(QN_Util::String("Players.sav")), 2);
    CPlayer& read = Player(1);
    EXPECT_EQ(read.GetSlot(), 1);
    EXPECT_EQ(read.GetPlayerName(), QN_Util::String("Rommel"));
    EXPECT_EQ(read.GetSide(), 1);
    EXPECT_EQ(read.GetNationality(), nationality);
    // The group and the reserve group of type 1 share one entry, with a count of 1 each.
    EXPECT_EQ(EntriesOf(read.GetForce()), (Entries{{1, 1, 1}}));
    EXPECT_EQ(EntriesOf(read.GetAvailable()), (Entries{{3, 1, 0}}));
    EXPECT_EQ(read.GetPoints(), 77);
    EXPECT_TRUE(read.IsActive());
    EXPECT_EQ(read.GetInput(), CPlayer::kSetUpDoneInput);
    // -1 is the answer when neither side has a score, which is distinct from a draw.
    EXPECT_EQ(Manager().GetBattleResult(1), -1);
}

// The kit's saved players: only the two whole slots are taken; any other file keeps the slots as they were.
TEST_F(PlayerRecordTest, ASavedGameWithoutTheTwoSlotsWholeChangesNothing) {
    for (const datakit::SavedPlayersFile& file : datakit::SavedPlayersFiles()) {
        SCOPED_TRACE(file.name);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before ReadPlayers opens the file.
        std::ofstream(file.name, std::ios::binary) << file.bytes;
        Manager().CreatePlayers();
        // Marks the slot, so that an untouched player can be told from one that was read or made
        // anew.
        Manager().SetPlayerName(0, QN_Util::String("Kept"));
        // The name picks the expectation: any other file added to the kit is expected to be
        // refused.
        const bool whole = file.name == "players-two.sav";
        EXPECT_EQ(Manager().ReadPlayers(QN_Util::String(file.name.c_str())), whole ? 2 : -1);
        // Stops here if a slot is gone, since the checks below dereference both.
        ASSERT_EQ(Manager().GetPlayerCount(), 2);
        EXPECT_EQ(Manager().GetPlayerName(0), QN_Util::String(whole ? "Montgomery" : "Kept"));
        if (whole) {
            EXPECT_EQ(EntriesOf(Player(0).GetForce()), (Entries{{0, 2, 0}, {4, 1, 1}}));
            EXPECT_EQ(EntriesOf(Player(1).GetAvailable()), (Entries{{6, 1, 0}, {7, 2, 1}, {10, 1, 0}}));
            EXPECT_EQ(Player(1).GetPoints(), 400);
            EXPECT_EQ(Player(1).GetSide(), 1);
        }
    }
    std::ofstream("Garbage.sav") << "not a saved game at all";
    Manager().CreatePlayers();
    Manager().SetPlayerName(0, QN_Util::String("Kept"));
    // A file that exists but cannot be used gives -1, a file that is not there gives 0; neither
    // touches the slots.
    EXPECT_EQ(Manager().ReadPlayers(QN_Util::String("Garbage.sav")), -1);
    EXPECT_EQ(Manager().ReadPlayers(QN_Util::String("Missing.sav")), 0);
    EXPECT_EQ(Manager().GetPlayerName(0), QN_Util::String("Kept"));
}

} // namespace
} // namespace aitest
