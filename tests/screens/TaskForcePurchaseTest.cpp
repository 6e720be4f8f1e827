/*
 * Checks the purchase rules on plain lists, with no screen open: buying and returning groups, the
 * size a force must have to go, and the paging of a list. The fixture replaces the costs in the
 * global group table, so it is restored after each test. Each purchase case builds its lists from
 * entries, plays a row of clicks through BuyGroup and ReturnGroup, and compares the lists and
 * points left at the end. The table must be set before a click, since the expected points follow
 * from its costs.
 */
#include "screens/TaskForcePurchase.h"

#include "gamedata/TypeTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace screens {
namespace {

using RVI::GroupList;
using Entries = std::vector<GroupList::Entry>;
using RV_GameSystem::Group_data_base;

// Types run from 0 to 5, so costs run from 0 to 50 and type 5 is the dearest a case can use.
constexpr std::int32_t kTypeCount = 6;
// Type t costs 10 t points.
constexpr std::int32_t kCostStep = 10;

// Copies the lines in list order, so a comparison also fails when the right groups stand on the
// wrong lines.
Entries EntriesOf(const GroupList& list) {
    Entries entries;
    for (int i = 0; i < list.GetCount(); ++i) {
        entries.push_back(list.GetEntry(i));
    }
    return entries;
}

// Adds groups one at a time through the list's own calls, so {2, 3, 0} becomes three AddGroup
// calls for type 2. An entry with both counts at zero adds nothing.
GroupList ListOf(const Entries& entries) {
    GroupList list;
    for (const GroupList::Entry& entry : entries) {
        for (std::int32_t i = 0; i < entry.count; ++i) {
            list.AddGroup(entry.groupType);
        }
        for (std::int32_t i = 0; i < entry.reserveCount; ++i) {
            list.AddReserveGroup(entry.groupType);
        }
    }
    return list;
}

// A click on a line of one of the lists: buy from the available list, or return from the chosen one.
struct Click {
    enum Kind { kBuy, kReturn } kind;
    // Counted from 0 in the list as it stands at that click, after the earlier clicks have moved
    // groups.
    std::int32_t line;
    // The expected return value: false for a click that must change nothing.
    bool moves;
};

struct PurchaseCase {
    std::string name;
    Entries available;
    // The force as the clicks find it; groups held before the purchase must be listed here too.
    Entries chosen;
    std::int32_t points;
    // The slot's force before the purchase.
    Entries heldBefore;
    std::vector<Click> clicks;
    Entries availableAfter;
    Entries chosenAfter;
    std::int32_t pointsAfter;
};

class TaskForcePurchaseTest : public testing::Test {
protected:
    void SetUp() override {
        // The table is shared by the whole program, so a full copy is kept before the count and
        // costs are overwritten. Fields other than the cost keep their values.
        saved_ = std::make_unique<RV_GameSystem::GroupDataBase>(Group_data_base);
        Group_data_base.count = kTypeCount;
        for (std::int32_t type = 0; type < kTypeCount; ++type) {
            Group_data_base.records[static_cast<std::size_t>(type)][RV_GameSystem::group_slot::kCost] =
                kCostStep * type;
        }
    }
    void TearDown() override { Group_data_base = *saved_; }

private:
    std::unique_ptr<RV_GameSystem::GroupDataBase> saved_;
};

// Buying spends a group's points unless it is a reserve group; returning refunds only what was bought here, and a
// group held before the purchase goes back as a reserve, free to take again.
TEST_F(TaskForcePurchaseTest, BuyingAndReturningMoveGroupsPointsAndReserves) {
    // In the case of two bought over one held, type 2 costs 20: two buys take 40 points to 0 and
    // the force from one group to three. The first two returns leave at least the held one and
    // refund 20 each; the third gives up the held group, which becomes the reserve in {2, 2, 1},
    // and the points stay at 40.
    const std::vector<PurchaseCase> cases = {
        {"a buy spends the cost", {{2, 3, 0}}, {}, 50, {}, {{Click::kBuy, 0, true}}, {{2, 2, 0}}, {{2, 1, 0}}, 30},
        {"points below the cost buy nothing", {{3, 1, 0}}, {}, 29, {}, {{Click::kBuy, 0, false}}, {{3, 1, 0}}, {}, 29},
        {"a reserve group is free", {{3, 0, 1}}, {}, 0, {{3, 1, 0}}, {{Click::kBuy, 0, true}}, {}, {{3, 1, 0}}, 0},
        {"a line below the list buys nothing", {{1, 1, 0}}, {}, 50, {}, {{Click::kBuy, 1, false}}, {{1, 1, 0}}, {}, 50},
        {"a held group returns as a reserve with no refund, and is bought again for nothing",
         {},
         {{4, 1, 0}},
         0,
         {{4, 1, 0}},
         {{Click::kReturn, 0, true}, {Click::kBuy, 0, true}},
         {},
         {{4, 1, 0}},
         0},
        {"two bought over one held: two refunds, then a reserve",
         {{2, 2, 0}},
         {{2, 1, 0}},
         40,
         {{2, 1, 0}},
         {{Click::kBuy, 0, true},
          {Click::kBuy, 0, true},
          {Click::kReturn, 0, true},
          {Click::kReturn, 0, true},
          {Click::kReturn, 0, true}},
         {{2, 2, 1}},
         {},
         40},
        {"the last buyable group's line goes and the lines below move up",
         {{1, 1, 0}, {2, 1, 0}, {5, 2, 0}},
         {},
         100,
         {},
         {{Click::kBuy, 0, true}, {Click::kBuy, 0, true}},
         {{5, 2, 0}},
         {{1, 1, 0}, {2, 1, 0}},
         70},
        {"a line below the force returns nothing",
         {},
         {{1, 1, 0}},
         0,
         {},
         {{Click::kReturn, 3, false}},
         {},
         {{1, 1, 0}},
         0},
    };
    for (const PurchaseCase& test : cases) {
        TaskForces forces;
        forces.available = {GroupList(), ListOf(test.available)};
        forces.chosen = {GroupList(), ListOf(test.chosen)};
        forces.points = {0, test.points};
        // Fixed for all clicks of a case, as refunds are judged against the force before the
        // purchase and not against the changing one.
        const GroupList before = ListOf(test.heldBefore);
        for (const Click& click : test.clicks) {
            const bool moved = click.kind == Click::kBuy ? BuyGroup(forces, 1, click.line)
                                                         : ReturnGroup(forces, 1, click.line, &before);
            EXPECT_EQ(moved, click.moves) << test.name;
        }
        EXPECT_EQ(EntriesOf(forces.available[1]), test.availableAfter) << test.name;
        EXPECT_EQ(EntriesOf(forces.chosen[1]), test.chosenAfter) << test.name;
        EXPECT_EQ(forces.points[1], test.pointsAfter) << test.name;
        EXPECT_TRUE(forces.available[0].IsEmpty() && forces.chosen[0].IsEmpty()) << test.name << ": the other slot";
    }
}

// A slot the forces do not hold moves nothing.
TEST_F(TaskForcePurchaseTest, ASlotOutsideTheForcesMovesNothing) {
    TaskForces forces;
    forces.available = {ListOf({{1, 1, 0}})};
    forces.chosen = {ListOf({{1, 1, 0}})};
    forces.points = {100};
    // Each vector holds one slot, so 1 is the first index past the end.
    for (const std::int32_t slot : {-1, 1, 2}) {
        EXPECT_FALSE(BuyGroup(forces, slot, 0)) << slot;
        EXPECT_FALSE(ReturnGroup(forces, slot, 0, nullptr)) << slot;
    }
    EXPECT_EQ(forces.points[0], 100);
}

// Groups are summed over all lines, so 12 and 8 make 20 and may go while 21 may not. Reserves
// don't count: a lone reserve is no force.
TEST_F(TaskForcePurchaseTest, AForceGoesWithOneToTwentyGroups) {
    struct Case {
        Entries chosen;
        bool goes;
    };
    const std::vector<Case> cases = {
        {{}, false}, {{{1, 0, 1}}, false}, {{{1, 1, 0}}, true}, {{{1, 12, 0}, {2, 8, 0}}, true}, {{{1, 21, 0}}, false}};
    for (const Case& test : cases) {
        EXPECT_EQ(ForceCanGo(ListOf(test.chosen)), test.goes) << EntriesOf(ListOf(test.chosen)).size();
    }
}

// Paging keeps the last line of the old page on the new one and never leaves the list.
TEST_F(TaskForcePurchaseTest, PagingKeepsALineAndStaysWithinTheList) {
    struct Case {
        std::int32_t top;
        std::int32_t lines;
        std::int32_t up;
        std::int32_t down;
        std::int32_t within;
    };
    constexpr std::int32_t kRows = 22;
    // With 22 rows a page moves 21 lines, and the last top is lines less 22. From 21 of 60, down
    // would reach 42 but stops at 38. From 30 of 25, past the last top of 3, PageDown stays at 30;
    // it is TopWithin that pulls it back to 3.
    const std::vector<Case> cases = {
        {0, 10, 0, 0, 0},    {0, 22, 0, 0, 0},     {0, 23, 0, 1, 0},   {0, 60, 0, 21, 0},
        {21, 60, 0, 38, 21}, {38, 60, 17, 38, 38}, {30, 25, 9, 30, 3}, {5, 0, 0, 5, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(PageUp(test.top, kRows), test.up) << test.top << " of " << test.lines;
        EXPECT_EQ(PageDown(test.top, kRows, test.lines), test.down) << test.top << " of " << test.lines;
        EXPECT_EQ(TopWithin(test.top, kRows, test.lines), test.within) << test.top << " of " << test.lines;
    }
}

} // namespace
} // namespace screens
