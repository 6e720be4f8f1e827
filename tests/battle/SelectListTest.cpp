/*
 * Checks SelectList, a set of group indices with one primary group and one selected soldier out of
 * that group. The first tests run without a battle, where the list keeps its indices but finds no
 * soldier. Those on SelectListBattleTest use eight groups of three, so an expected soldier can be
 * worked out from the group's number. Together they follow a selection through adding, removing,
 * merging, copying and streaming, and check that the primary group and the soldier fall back to a
 * default when a stored or given value does not fit.
 */
#include "battle/SelectList.h"

#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "tools/datakit/formats/ObjectStreamWriter.h"
#include "util/ObjectStream.h"

#include "tests/battle/records/support/LoadedBattle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace battletest {
namespace {

using QN_AI::SelectList;

// A view, not a copy: the string has to outlive the span.
std::span<const std::uint8_t> AsBytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::string BytesOf(const SelectList& selection) {
    QN_Util::ObjectStream stream;
    // The stream is given a heap copy, so the caller's selection is not handed over. The size
    // announced beforehand must agree with the bytes written.
    stream.AddObject(new SelectList(selection));
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(stream.Serialize(bytes));
    EXPECT_EQ(stream.GetSerializedSize(), static_cast<int>(bytes.size()));
    return {bytes.begin(), bytes.end()};
}

// Parses the bytes; null when the stream refuses them.
const SelectList* Parse(QN_Util::ObjectStream& stream, const std::string& bytes) {
    if (!stream.Parse(AsBytes(bytes))) {
        return nullptr;
    }
    // The object belongs with the stream it was read from, so callers keep that stream alive while
    // they use the pointer. The cast also gives null when the first object is of another class.
    return dynamic_cast<const SelectList*>(stream.GetObject(0));
}

// The order of the list matters: the first group added to an empty selection becomes the primary
// one, while the groups themselves are kept sorted.
SelectList Of(std::initializer_list<battle::GroupIndex> groups) {
    SelectList selection;
    for (const battle::GroupIndex group : groups) {
        selection.AddGroup(group);
    }
    return selection;
}

TEST(SelectListTest, EverySelectionAnswersTheOneRecordNamedSelectListUnderObject) {
    const SelectList first;
    const QN_Util::ClassInfo* record = first.GetClassInfo();
    // Compares addresses, so two selections must share one record, not merely hold equal ones.
    EXPECT_EQ(record, SelectList().GetClassInfo());
    EXPECT_STREQ(record->name, "SelectList");
    EXPECT_EQ(record->base, &QN_Util::Object::classInfo);
}

TEST(SelectListTest, WithoutABattleItHoldsIndicesAndPicksNoSoldier) {
    // The second 7 is dropped as a duplicate, which leaves two groups, and 7 stays primary
    // although 3 is smaller.
    SelectList selection = Of({7, 3, 7});
    EXPECT_EQ(selection.GetGroupCount(), 2);
    EXPECT_EQ(selection.GetPrimaryGroup(), 7);
    EXPECT_EQ(selection.GetSelectedSoldierIndex(), -1);
    EXPECT_EQ(selection.GetSelectedGroup(), nullptr);
    EXPECT_FALSE(selection.SetSelectedSoldier(0));
    EXPECT_TRUE(SelectList(-1).IsEmpty());
    EXPECT_EQ(SelectList(4).GetPrimaryGroup(), 4);
}

TEST(SelectListTest, ACountAbove280OrBeyondTheBytesLeftFailsTheStream) {
    // A negative count, one larger than the groups that follow, one just past the limit, and one
    // whose size overflows: 0x40000000 times four bytes is 2 to the power of 32, which wraps to 0
    // in 32-bit arithmetic.
    std::vector<std::int32_t> counts = {-1, 3, 281, 0x40000000};
    for (const std::int32_t count : counts) {
        datakit::ObjectStreamWriter bytes;
        bytes.Record("SelectList", "").Int(count);
        // Enough groups for any honest count up to 281, so only the bound refuses 281.
        for (int k = 0; k < (count == 281 ? 281 : 1); ++k) {
            bytes.Int(k);
        }
        // The primary group and the soldier end the record. For the count of 3 they are used up as
        // groups, and nothing is left for the two fields themselves.
        bytes.Int(1).Int(-1);
        QN_Util::ObjectStream stream;
        EXPECT_EQ(Parse(stream, bytes.Bytes()), nullptr) << count;
        EXPECT_EQ(stream.GetObjectCount(), 0) << count;
    }
}

TEST(SelectListTest, MergeTakesTheOthersPrimaryEvenNoneAndUnionAddsGroups) {
    SelectList kept = Of({4, 9});
    // Merging in an empty selection keeps the groups but takes over its primary of -1, and no
    // soldier is selected then.
    kept.Merge(SelectList());
    EXPECT_EQ(kept.GetGroups(), (std::set<battle::GroupIndex>{4, 9}));
    EXPECT_EQ(kept.GetPrimaryGroup(), -1);
    EXPECT_EQ(kept.GetSelectedSoldierIndex(), -1);

    // Union differs from Merge: the primary group comes from the first selection, here 8, even
    // though the second one has a primary of its own.
    const SelectList joined = SelectList::Union(Of({8}), Of({2, 5}));
    EXPECT_EQ(joined.GetGroups(), (std::set<battle::GroupIndex>{2, 5, 8}));
    EXPECT_EQ(joined.GetPrimaryGroup(), 8);
    EXPECT_EQ(joined.GetGroupAt(0), 2);
    // Positions count from 0 in ascending order, so three groups end at position 2. A position
    // outside that range on either side answers -1.
    EXPECT_EQ(joined.GetGroupAt(3), -1);
    EXPECT_EQ(joined.GetGroupAt(-1), -1);
}

// Groups 0-7 of a battle: group g's members are soldiers 3g, 3g+1 and 3g+2, all fit.
class SelectListBattleTest : public LoadedBattleTest {
protected:
    SelectListBattleTest() {
        for (int g = 0; g < 8; ++g) {
            const battle::GroupIndex group = Battle().new_group();
            for (int k = 0; k < 3; ++k) {
                // Joining in creation order makes soldier 3g the first member of group g, the one
                // picked by default: 21 for group 7, 9 for group 3.
                Join(group, Battle().new_soldier(kRifleman, false));
            }
        }
    }
};

TEST_F(SelectListBattleTest, SevenThreeFiveMakesSevenPrimaryAndStreamsInAscendingOrder) {
    const SelectList selection = Of({7, 3, 5});
    EXPECT_EQ(selection.GetPrimaryGroup(), 7);
    EXPECT_EQ(selection.GetSelectedSoldierIndex(), 21);
    EXPECT_EQ(selection.GetGroupAt(0), 3);
    EXPECT_EQ(selection.GetGroupAt(2), 7);
    // Soldier 16 is the second man of group 5, which is selected but not primary. Any selected
    // group counts here.
    EXPECT_TRUE(selection.ContainsSoldier(16));
    EXPECT_FALSE(selection.ContainsSoldier(0));
    EXPECT_FALSE(selection.ContainsSoldier(-1));

    // The layout is the count, the groups in ascending order, then the primary group and the
    // soldier. The order in which the groups were added survives only in the primary.
    const std::string expected =
        datakit::ObjectStreamWriter().Record("SelectList", "").Int(3).Int(3).Int(5).Int(7).Int(7).Int(21).Bytes();
    EXPECT_EQ(BytesOf(selection), expected);
    QN_Util::ObjectStream stream;
    const SelectList* read = Parse(stream, expected);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, selection);
}

TEST_F(SelectListBattleTest, StoredPrimaryOrSoldierThatDoesNotFitLeavesTheDefaults) {
    struct Case {
        const char* what;
        std::int32_t primary;
        std::int32_t soldier;
        std::int32_t wantPrimary;
        std::int32_t wantSoldier;
    };
    // The primary is settled first and the soldier is then checked against it. With primary 6
    // refused, the smallest group, 3, takes over; soldier 17 belongs to group 5, so he is refused
    // too and 9 is chosen.
    const Case cases[] = {
        {"as written", 5, 17, 5, 17},
        {"primary outside the set", 6, 17, 3, 9},
        {"soldier of another group", 5, 9, 5, 15},
        {"soldier beyond the table", 5, 280, 5, 15},
        {"negative soldier", 5, -7, 5, 15},
    };
    for (const Case& c : cases) {
        const std::string bytes = datakit::ObjectStreamWriter()
                                      .Record("SelectList", "")
                                      .Int(2)
                                      .Int(3)
                                      .Int(5)
                                      .Int(c.primary)
                                      .Int(c.soldier)
                                      .Bytes();
        QN_Util::ObjectStream stream;
        const SelectList* read = Parse(stream, bytes);
        ASSERT_NE(read, nullptr) << c.what;
        EXPECT_EQ(read->GetPrimaryGroup(), c.wantPrimary) << c.what;
        EXPECT_EQ(read->GetSelectedSoldierIndex(), c.wantSoldier) << c.what;
    }
    QN_Util::ObjectStream empty;
    // Group 4 and its soldier 12 exist in the battle, but an empty set can have neither as its
    // choice.
    const SelectList* none =
        Parse(empty, datakit::ObjectStreamWriter().Record("SelectList", "").Int(0).Int(4).Int(12).Bytes());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetPrimaryGroup(), -1);
    EXPECT_EQ(none->GetSelectedSoldierIndex(), -1);
}

TEST_F(SelectListBattleTest, RemovingThePrimaryHandsItToTheSmallestGroupLeft) {
    SelectList selection = Of({7, 3, 5});
    // Group 5 is not primary, so removing it leaves both the primary group and the soldier alone.
    ASSERT_TRUE(selection.RemoveGroup(5));
    EXPECT_EQ(selection.GetPrimaryGroup(), 7);
    EXPECT_EQ(selection.GetSelectedSoldierIndex(), 21);
    ASSERT_TRUE(selection.RemoveGroup(7));
    EXPECT_EQ(selection.GetPrimaryGroup(), 3);
    EXPECT_EQ(selection.GetSelectedSoldierIndex(), 9);
    EXPECT_FALSE(selection.RemoveGroup(7));
    // One group is left, so position 1 lies past the end and nothing is removed.
    EXPECT_FALSE(selection.RemoveGroupAt(1));
    ASSERT_TRUE(selection.RemoveGroupAt(0));
    EXPECT_EQ(selection.GetPrimaryGroup(), -1);
    EXPECT_EQ(selection.GetSelectedSoldierIndex(), 9) << "the soldier stays until a new primary group";
}

TEST_F(SelectListBattleTest, SettersRefuseWhatIsNotInTheSelectionOrItsPrimaryGroup) {
    SelectList selection = Of({2, 4});
    EXPECT_FALSE(selection.SetPrimaryGroup(6));
    EXPECT_EQ(selection.GetPrimaryGroup(), 2);
    // With group 2 primary, soldiers 6 to 8 are allowed. Soldier 12 is in the selection but in
    // group 4, 24 is the first slot without a soldier, and the others lie outside the table.
    for (const std::int32_t refused : {-1, 12, 280, 24, -100}) {
        EXPECT_FALSE(selection.SetSelectedSoldier(refused)) << refused;
        EXPECT_EQ(selection.GetSelectedSoldierIndex(), 6) << refused;
    }
    EXPECT_TRUE(selection.SetSelectedSoldier(8));
    // A new primary group drops soldier 8, who is not one of its men, and picks its own first
    // member, 12.
    EXPECT_TRUE(selection.SetPrimaryGroup(4));
    EXPECT_EQ(selection.GetSelectedSoldierIndex(), 12);
    EXPECT_EQ(selection.GetSelectedSoldier(), battle::soldier_at(12));
    EXPECT_EQ(selection.GetSelectedGroup(), battle::group_at(4));
}

TEST_F(SelectListBattleTest, APrimaryGroupWithoutMembersOrOutsideTheTablePicksNoOne) {
    const battle::GroupIndex bare = Battle().new_group();
    EXPECT_EQ(SelectList(bare).GetSelectedSoldierIndex(), -1);
    EXPECT_EQ(SelectList(-5).GetSelectedGroup(), nullptr);
    // The constructor keeps an index beyond the group table; it is the lookup that answers null.
    SelectList outside(300);
    EXPECT_EQ(outside.GetSelectedGroup(), nullptr);
}

TEST_F(SelectListBattleTest, ATankGroupPassesOverTheTankAndFallsBackOnTheMemberAfterIt) {
    const battle::GroupIndex tank = Battle().new_group();
    const battle::SoldierIndex hull = Join(tank, Battle().new_soldier(kSherman, true));
    std::vector<battle::SoldierIndex> crew;
    for (int k = 0; k < 3; ++k) {
        crew.push_back(Join(tank, Battle().new_soldier(kCrewman, false)));
    }
    // The tank is made fit on purpose: it comes first in the group and would be picked if vehicles
    // were not passed over.
    battle::soldier_at(hull)->life_state = battle::kFit;

    battle::soldier_at(crew[0])->life_state = battle::kDead;
    EXPECT_EQ(SelectList(tank).GetSelectedSoldierIndex(), crew[1]);

    // No crewman is fit now. The choice falls back on the member right after the tank, who is
    // incapacitated here.
    for (const battle::SoldierIndex member : crew) {
        battle::soldier_at(member)->life_state = member == crew[0] ? battle::kIncapacitated : battle::kDead;
    }
    EXPECT_EQ(SelectList(tank).GetSelectedSoldierIndex(), crew[0]);

    const battle::GroupIndex lone = Battle().new_group();
    Join(lone, Battle().new_soldier(kSherman, true));
    EXPECT_EQ(SelectList(lone).GetSelectedSoldierIndex(), -1) << "a vehicle without a member after it";
}

TEST_F(LoadedBattleTest, ATankGroupOfTheDataSetSelectsItsFirstCrewman) {
    const battle::GroupIndex index = Battle().new_group();
    battle::full_group* tank = battle::group_at(index);
    // Here the data set, not the test, decides the order of the members: the vehicle comes first
    // and its crew follows in the group's chain.
    ASSERT_TRUE(tank->setup_from_type(kPanzerGroup));
    ASSERT_NE(tank->first_soldier, nullptr);
    ASSERT_TRUE(tank->first_soldier->is_vehicle());
    const battle::soldier* crewman = tank->first_soldier->next_in_group;
    ASSERT_NE(crewman, nullptr);
    EXPECT_EQ(SelectList(index).GetSelectedSoldierIndex(), crewman->identity.soldier_index);
}

TEST_F(SelectListBattleTest, CopiesAreIndependentAndAssignmentTakesTheOthersChoice) {
    SelectList original = Of({1, 6});
    // Soldier 5 is the last man of group 1 and not its default, 3. A copy that chose afresh
    // instead of carrying the choice over would be noticed.
    ASSERT_TRUE(original.SetSelectedSoldier(5));
    SelectList copy(original);
    copy.RemoveGroup(1);
    EXPECT_EQ(original.GetGroupCount(), 2);
    EXPECT_EQ(original.GetSelectedSoldierIndex(), 5);

    SelectList assigned = Of({0});
    assigned = original;
    EXPECT_EQ(assigned, original);
    const SelectList& same = assigned;
    // Assigning a selection to itself must keep its contents; clearing the target before copying
    // would lose them.
    assigned = same;
    EXPECT_EQ(assigned, original);
}

} // namespace
} // namespace battletest
