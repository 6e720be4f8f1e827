/*
 * Checks three queries of the running battle: the soldier nearest to a point, the groups inside a
 * box dragged over the map, and the linked list of visible soldiers sorted by camera distance. The
 * fixture makes real groups and teams through the shared battle helpers, then overwrites
 * positions, kinds and states by hand so that distances are exact. Box selection also depends on
 * two globals, the group type table and the installed options. A test therefore sets up the type
 * rows before it selects, and the fixture keeps an options record installed for as long as a test
 * wants one.
 */
#include "battle/SelectList.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"

#include "tests/battle/records/support/TestBattle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using battle::soldier;

class BattleQueriesTest : public battletest::BattleTest {
protected:
    // A group of one man (or one vehicle) at (x, z).
    soldier& Unit(float x, float z, std::int32_t kind = 0) {
        battle::full_group& group = NewGroup(0);
        NewTeam(group, 1, battletest::kRifleman, 0.0f);
        soldier& member = *group.first_soldier;
        member.position = {x, 0.0f, z};
        member.kind = kind;
        return member;
    }

    // Group type rows 0 and 1 as an infantry and a vehicle group.
    void SetTypes() {
        RV_GameSystem::Group_data_base.records[0].slots[battle::group_type_slot::kGroupClass] = 2;
        RV_GameSystem::Group_data_base.records[1].slots[battle::group_type_slot::kGroupClass] = 9;
    }

    // NewTeam is given x alone, so z is written into the men afterwards. The centre is set by hand
    // to the same point, because box selection looks at the centre for vehicle groups.
    battle::full_group& Group(battle::Side side, std::int32_t type, float x, float z, int men = 2) {
        battle::full_group& group = NewGroup(side);
        group.type_index = type;
        NewTeam(group, men, battletest::kRifleman, x);
        for (soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
            member->position.z = z;
        }
        group.centre = {x, 0.0f, z};
        return group;
    }

    // Declared before useOptions_ on purpose: members are destroyed in reverse order, so the
    // installation ends while the record still exists.
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC()};
    // Held in an optional so that a test can end the installation early with reset().
    std::optional<QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)>> useOptions_{std::in_place, QN_AI::TheOptions,
                                                                                   *options_};
};

TEST_F(BattleQueriesTest, TheNearestManOrVehicleIsFoundWithinTheRadius) {
    struct Case {
        const char* name;
        // Distance in x of a man and of a tank from the point; negative for none.
        float man;
        float tank;
        const char* found;
    };
    // Reach is exclusive and wider for a tank: with radius 1.25 a man at 1.25 is missed, yet a
    // tank at 2.4 is found and one at 2.5 is not. The choice between two in reach goes by plain
    // distance, so a man at 1.0 beats a tank at 1.5. On a tie the tank wins, although the man was
    // created first.
    const Case cases[] = {
        {"man at 1.0 before a tank at 1.5", 1.0f, 1.5f, "man"}, {"tank at 1.0 before a man at 1.2", 1.2f, 1.0f, "tank"},
        {"tank and man level: the tank", 1.0f, 1.0f, "tank"},   {"tank at 2.4 and no man", -1.0f, 2.4f, "tank"},
        {"tank at 2.5 is out of reach", -1.0f, 2.5f, "none"},   {"man at 1.25 is out of reach", 1.25f, -1.0f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one battle. Killing the units of the cases before takes them out of the
        // search.
        for (soldier* earlier = Battle().soldier_list; earlier != nullptr; earlier = earlier->next_in_battle) {
            earlier->life_state = battle::kDead;
        }
        // Man and tank stand on opposite sides of the point, so just their distances compete.
        const soldier* man = c.man >= 0.0f ? &Unit(50.0f + c.man, 50.0f) : nullptr;
        const soldier* tank = c.tank >= 0.0f ? &Unit(50.0f - c.tank, 50.0f, 1) : nullptr;
        const soldier* found = Battle().find_soldier_near({50.0f, 0.0f, 50.0f}, 1.25f);
        // Null is tested first because man or tank may be null as well. "?" would mean a unit from
        // an earlier case was returned.
        const std::string name = found == nullptr ? "none" : found == man ? "man" : found == tank ? "tank" : "?";
        EXPECT_EQ(name, c.found);
    }
}

TEST_F(BattleQueriesTest, TheFirstOfTheNearestInListOrderIsTakenAndRidersAndTheDeadAreNot) {
    // Both men are 0.5 from the point, so list order decides until the first one dies.
    soldier& first = Unit(10.5f, 10.0f);
    soldier& second = Unit(9.5f, 10.0f);
    EXPECT_EQ(Battle().find_soldier_near({10.0f, 0.0f, 10.0f}, 1.0f), &first);
    first.life_state = battle::kDead;
    EXPECT_EQ(Battle().find_soldier_near({10.0f, 0.0f, 10.0f}, 1.0f), &second);
    second.riding = 1;
    EXPECT_EQ(Battle().find_soldier_near({10.0f, 0.0f, 10.0f}, 1.0f), nullptr);
    // Only z is truncated: 0.9 across in z counts as 0.
    second.riding = 0;
    second.position = {10.0f, 0.0f, 10.9f};
    EXPECT_EQ(Battle().find_soldier_near({10.0f, 0.0f, 10.0f}, 0.5f), &second);
}

TEST_F(BattleQueriesTest, ABoxSelectsTheLocalSidesGroupsDrawnEitherWay) {
    SetTypes();
    const battle::full_group& inside = Group(0, 0, 10.0f, 10.0f);
    const battle::full_group& vehicles = Group(0, 1, 40.0f, 40.0f);
    // Stands well inside the box, but with no man fit it must not be selected.
    battle::full_group& fallen = Group(0, 0, 20.0f, 20.0f);
    for (soldier* member = fallen.first_soldier; member != nullptr; member = member->next_in_group) {
        member->life_state = battle::kIncapacitated;
    }
    const battle::full_group& enemy = Group(1, 0, 12.0f, 12.0f);
    battle::full_group& routed = Group(0, 0, 14.0f, 14.0f);
    routed.group_state = 1;
    // A vehicle group only counts by its centre.
    battle::full_group& centreOutside = Group(0, 1, 30.0f, 30.0f);
    // The men stay at 30, inside the box; just the centre moves out to 80.
    centreOutside.centre = {80.0f, 0.0f, 80.0f};
    Group(0, 0, 60.0f, 60.0f);

    // The same square from 5 to 50 given forwards, backwards and with x alone reversed, so the
    // bounds have to be sorted separately for x and z.
    const std::vector<std::pair<engine::Vector3, engine::Vector3>> corners{
        {{5, 0, 5}, {50, 0, 50}}, {{50, 0, 50}, {5, 0, 5}}, {{50, 0, 5}, {5, 0, 50}}};
    for (const auto& [a, b] : corners) {
        QN_AI::SelectList selection;
        ASSERT_TRUE(Battle().select_groups_in_box(a, b, selection, true));
        EXPECT_EQ(selection.GetGroups(), (std::set<battle::GroupIndex>{inside.group_index, vehicles.group_index}));
        EXPECT_EQ(selection.GetPrimaryGroup(), inside.group_index);
    }
    (void)enemy;
}

// The options name this machine's side; without an options record it plays none and a box selects nothing.
TEST_F(BattleQueriesTest, TheOptionsLocalSideIsSelectedAndWithoutOptionsNone) {
    SetTypes();
    const battle::full_group& own = Group(0, 0, 10.0f, 10.0f);
    const battle::full_group& other = Group(1, 0, 12.0f, 12.0f);
    // Lies outside the box and is selected beforehand, which tells a replaced selection from one
    // left alone.
    const battle::full_group& kept = Group(0, 0, 100.0f, 100.0f);
    struct Case {
        const char* name;
        bool options;
        battle::Side localSide;
        std::set<battle::GroupIndex> selected;
    };
    // The case without options must stay last, since reset() is not undone for a later one.
    const Case cases[] = {
        {"side 0", true, 0, {own.group_index}},
        {"side 1", true, 1, {other.group_index}},
        {"no options", false, 0, {kept.group_index}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options_->localSide = c.localSide;
        if (!c.options) {
            useOptions_.reset();
        }
        QN_AI::SelectList selection(kept.group_index);
        // The options flag doubles as the expected result: a group is found exactly in the cases
        // that have a record.
        EXPECT_EQ(Battle().select_groups_in_box({0, 0, 0}, {20, 0, 20}, selection, true), c.options);
        EXPECT_EQ(selection.GetGroups(), c.selected);
    }
}

TEST_F(BattleQueriesTest, WithoutReplaceOnlyNewGroupsCountAndNoneLeavesTheSelection) {
    SetTypes();
    const battle::full_group& a = Group(0, 0, 10.0f, 10.0f);
    const battle::full_group& b = Group(0, 0, 100.0f, 100.0f);
    QN_AI::SelectList selection(b.group_index);
    // The box below holds just this group. It is selected already, so nothing new is found and the
    // call returns false.
    selection.AddGroup(a.group_index);
    const QN_AI::SelectList before = selection;
    EXPECT_FALSE(Battle().select_groups_in_box({0, 0, 0}, {20, 0, 20}, selection, false));
    EXPECT_EQ(selection, before);
    EXPECT_FALSE(Battle().select_groups_in_box({200, 0, 200}, {300, 0, 300}, selection, true));
    EXPECT_EQ(selection, before);
    // With replace the box's groups take the selection's place.
    EXPECT_TRUE(Battle().select_groups_in_box({0, 0, 0}, {20, 0, 20}, selection, true));
    EXPECT_EQ(selection.GetGroups(), std::set<battle::GroupIndex>{a.group_index});
}

TEST_F(BattleQueriesTest, TheContactListRunsFromTheFarthestSoldierSeen) {
    struct Entry {
        float distance;
        bool visible;
        bool riding;
    };
    // The two farthest, 60 and 70, drop out as unseen and riding. That leaves 50, 40, 40, 30,
    // which are men 1, 2, 5 and 0.
    const std::vector<Entry> entries{{30, true, false},  {50, true, false}, {40, true, false},
                                     {60, false, false}, {70, true, true},  {40, true, false}};
    std::vector<soldier*> men;
    for (const Entry& e : entries) {
        soldier& member = Unit(0.0f, 0.0f);
        member.camera_distance = e.distance;
        member.visible = e.visible ? 1 : 0;
        member.riding = e.riding ? 1 : 0;
        men.push_back(&member);
    }
    Battle().build_flagged_soldier_list();
    std::vector<soldier*> listed;
    for (soldier* member = Battle().flagged_soldiers; member != nullptr; member = member->next_flagged) {
        listed.push_back(member);
    }
    // Equal distances keep list order.
    EXPECT_EQ(listed, (std::vector<soldier*>{men[1], men[2], men[5], men[0]}));
}

} // namespace
