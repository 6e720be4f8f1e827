/*
 * Exercises linked lists whose links live inside the soldiers, one link for each of four slots, so
 * a soldier can stand in several lists at once. Reset gives a list its slot, Append and Remove
 * rewrite that slot's links, and Walk follows them so that a test can compare the order. The first
 * two tests use local lists; the last fills the shared heads through BuildSideList.
 */
#include "gamedata/SoldierSideList.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace gamedatatest {
namespace {

using RV_GameSystem::SideListMember;
using RV_GameSystem::SoldierSideList;

// A battle's soldier as far as the side lists see it: its links and its side.
struct TestSoldier : SideListMember {
    std::int32_t side = 0;
};

// Collects addresses, so a comparison tells which soldiers are linked, not merely equal ones. Only
// a null link ends the loop.
std::vector<const SideListMember*> Walk(const SoldierSideList& list) {
    std::vector<const SideListMember*> soldiers;
    for (const SideListMember* soldier = list.first; soldier != nullptr; soldier = list.Next(*soldier)) {
        soldiers.push_back(soldier);
    }
    return soldiers;
}

// The battle set-up's rebuild: the head of the side, then every soldier of that side in the battle's order.
void BuildSideList(std::int32_t side, std::vector<TestSoldier>& battle) {
    SoldierSideList* list = RV_GameSystem::GetSideSoldierList(side);
    // A failed assertion here leaves this helper but not the calling test.
    ASSERT_NE(list, nullptr);
    list->Reset(side);
    // The links point at the vector's own elements, so it must not reallocate while the list is in
    // use.
    for (TestSoldier& soldier : battle) {
        if (soldier.side == side) {
            list->Append(soldier);
        }
    }
}

class SoldierSideListTest : public testing::Test {
protected:
    // The heads are global and would otherwise carry pointers to this test's soldiers into the
    // next one.
    ~SoldierSideListTest() override { RV_GameSystem::ClearSideSoldierLists(); }

    std::array<TestSoldier, 4> soldiers_{};
};

TEST_F(SoldierSideListTest, AppendAndRemoveKeepEachSoldierOnceInOrder) {
    SoldierSideList list;
    list.Reset(1);
    TestSoldier& a = soldiers_[0];
    TestSoldier& b = soldiers_[1];
    TestSoldier& c = soldiers_[2];
    // A stale link is overwritten on the way in.
    a.sideListLinks[1] = &c;
    EXPECT_TRUE(list.Append(a));
    EXPECT_EQ(a.sideListLinks[1], nullptr);
    EXPECT_TRUE(list.Append(b));
    EXPECT_TRUE(list.Append(c));
    // Linking b again behind c would make a ring of b and c that Walk could never leave.
    EXPECT_FALSE(list.Append(b)) << "a soldier stands in a list once";
    EXPECT_EQ(Walk(list), (std::vector<const SideListMember*>{&a, &b, &c}));

    // The cases share one list and build on each other, so their order matters: a b c, then a c,
    // then a, then empty.
    const struct {
        const char* what;
        TestSoldier* removed;
        std::vector<const SideListMember*> left;
    } cases[] = {
        {"not in the list", &soldiers_[3], {&a, &b, &c}},
        {"the middle", &b, {&a, &c}},
        {"the tail", &c, {&a}},
        {"the only one", &a, {}},
        {"from the empty list", &a, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        list.Remove(*test.removed);
        EXPECT_EQ(Walk(list), test.left);
        EXPECT_EQ(test.removed->sideListLinks[1], nullptr);
    }
    // The list is empty again here. Appending b and then a allows removing a first soldier that
    // has a successor, which no case above does.
    list.Append(b);
    list.Append(a);
    list.Remove(b);
    EXPECT_EQ(list.first, &a) << "removing the first makes its successor first";
    EXPECT_FALSE(list.Contains(b));
}

TEST_F(SoldierSideListTest, ListsOfOtherSlotsDoNotDisturbEachOther) {
    SoldierSideList zero;
    SoldierSideList three;
    zero.Reset(0);
    three.Reset(3);
    for (TestSoldier& soldier : soldiers_) {
        zero.Append(soldier);
        three.Append(soldier);
    }
    zero.Remove(soldiers_[1]);
    // Taking out soldier 1 changes links of slot 0 only; the slot 3 links still lead through all
    // four.
    EXPECT_EQ(Walk(zero).size(), 3U);
    EXPECT_EQ(Walk(three),
              (std::vector<const SideListMember*>{&soldiers_[0], &soldiers_[1], &soldiers_[2], &soldiers_[3]}));
    // A copy, like a new soldier, stands in no list.
    const TestSoldier copy = soldiers_[0];
    EXPECT_EQ(copy.sideListLinks, (std::array<SideListMember*, 4>{}));
    TestSoldier assigned;
    assigned = soldiers_[2];
    EXPECT_EQ(assigned.sideListLinks, (std::array<SideListMember*, 4>{}));
    // Slots run from 0 to 3, and a refused Reset keeps the old slot.
    EXPECT_FALSE(zero.Reset(4));
    EXPECT_FALSE(zero.Reset(-1));
    EXPECT_EQ(zero.slot, 0);
}

TEST_F(SoldierSideListTest, SideListsHoldTheBattlesSoldiersBySide) {
    std::vector<TestSoldier> battle(7);
    const std::array<std::int32_t, 7> sides = {1, 0, 0, 1, 1, 0, 1};
    for (std::size_t k = 0; k < battle.size(); ++k) {
        battle[k].side = sides[k];
    }
    BuildSideList(0, battle);
    BuildSideList(1, battle);
    EXPECT_EQ(Walk(RV_GameSystem::SideSoldierLists[0]),
              (std::vector<const SideListMember*>{&battle[1], &battle[2], &battle[5]}));
    EXPECT_EQ(Walk(RV_GameSystem::SideSoldierLists[1]),
              (std::vector<const SideListMember*>{&battle[0], &battle[3], &battle[4], &battle[6]}));
    EXPECT_EQ(RV_GameSystem::SideSoldierLists[1].slot, 1);
    // Sides 2 and 3 have heads that were never filled, so they give an empty list rather than
    // null.
    for (const std::int32_t side : {2, 3}) {
        EXPECT_TRUE(Walk(*RV_GameSystem::GetSideSoldierList(side)).empty());
    }
    // An enemy side outside the four heads means no enemies.
    for (const std::int32_t side : {-1, 4, 100}) {
        EXPECT_EQ(RV_GameSystem::GetSideSoldierList(side), nullptr) << side;
    }
    // Freeing the battle leaves no head pointing at its soldiers.
    RV_GameSystem::ClearSideSoldierLists();
    for (const SoldierSideList& list : RV_GameSystem::SideSoldierLists) {
        EXPECT_EQ(list.first, nullptr);
        EXPECT_EQ(list.slot, 0);
    }
}

} // namespace
} // namespace gamedatatest
