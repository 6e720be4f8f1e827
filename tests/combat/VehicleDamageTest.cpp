/*
 * Tests how a hit becomes damage to a vehicle, from the place it strikes to the wreck it may
 * leave. An aspect and a component are drawn, the armour holds or gives way, further draws give
 * crew losses and a damage code, and applying these changes the record, crew, messages and shots.
 * The tests share one tank and the fixture's logs. Taking the draws or messages empties their log,
 * so what was logged before the measured call has to be taken first. Where the result hangs on
 * chance, the test works it out again from the logged values.
 */
#include "combat/VehicleDamage.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/ShellSoldier.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "combat/Shots.h"
#include "tests/combat/ShotsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace combat::test {
namespace {

using Strings = std::vector<std::string>;
using battle::team_record;

constexpr float kPi = std::numbers::pi_v<float>;

// The tallies of a draw log, in order.
std::string Tallies(const Strings& draws) {
    std::string out;
    for (const std::string& draw : draws) {
        // An entry opens with its tally letter and holds the drawn value from its third character
        // on, so it must not be empty here.
        out += draw.front();
    }
    return out;
}

// Counts the fit men aboard. The walk starts behind the vehicle object, so the vehicle itself is
// not counted, and a wounded man is missing from the count just as a dead one is.
std::int32_t CrewAlive(const battle::team_record& record) {
    std::int32_t alive = 0;
    for (const battle::soldier* member = record.vehicle_object->next_in_group; member != nullptr;
         member = member->next_in_group) {
        alive += member->life_state == battle::kFit ? 1 : 0;
    }
    return alive;
}

class VehicleDamageTest : public ShotsTest {
protected:
    VehicleDamageTest() : tank_(Tank(0, 100.0f, 100.0f)) {
        // Zeroes columns 104 to 137, as the end of the range is not included. A test then sets
        // just the hit weights (120 to 133) or stop chances (134 and 135) it needs, and the
        // vehicle's own table values cannot sway the result.
        std::fill(tank_.vehicle.slots.begin() + 104, tank_.vehicle.slots.begin() + 138, 0);
        tank_.vehicle_object->heading = 0.0f;
    }
    void Column(int column, std::int32_t value) { tank_.vehicle[static_cast<std::size_t>(column)] = value; }

    battle::team_record& tank_;
};

// One weight column gets 10 and the rest stay at zero, so the component is certain whatever is
// drawn. Column 133 gives component 2 from the top and column 122 gives component 2 from the rear,
// so the top reads other columns than the rear.
TEST_F(VehicleDamageTest, TheAspectDrawsTheTopFirstAndTheComponentLast) {
    struct Case {
        engine::Vector3 direction;
        float heading;
        // Hit weights: column and value.
        int weightColumn;
        std::int32_t aspect, component;
        // FG is a draw for the top and one for the component. FFG has a second F between them,
        // taken for the aspect once the top is ruled out.
        const char* tallies;
    };
    const std::vector<Case> cases{
        // Support fire from straight above always finds the top (t = 1); the top weights give component 2.
        {{0.0f, -50.0f, 0.0f}, 0.0f, 133, 3, 2, "FG"},
        // From 10 units above or less never: travelling the way the tank faces, it strikes the rear.
        {{0.0f, -10.0f, 1.0f}, 0.0f, 122, 2, 2, "FFG"},
        {{0.0f, 0.0f, -1.0f}, kPi, 121, 0, 1, "FFG"},
        // Weights that sum to nothing still take their draw and give the critical component.
        {{0.0f, 0.0f, -1.0f}, kPi, 0, 0, 5, "FFG"},
    };
    for (const Case& c : cases) {
        // Without this, the 10 that the third row puts in column 121 would still be there for the
        // last row, which needs weights that sum to zero to reach component 5.
        std::fill(tank_.vehicle.slots.begin() + 120, tank_.vehicle.slots.begin() + 134, 0);
        if (c.weightColumn != 0) {
            Column(c.weightColumn, 10);
        }
        // No row expects -1, so an output the call leaves unwritten is noticed.
        std::int32_t component = -1;
        std::int32_t aspect = -1;
        draw_hit_aspect(tank_, c.direction, c.heading, component, aspect);
        EXPECT_EQ(aspect, c.aspect) << c.weightColumn;
        EXPECT_EQ(component, c.component) << c.weightColumn;
        EXPECT_EQ(Tallies(TakeDraws()), c.tallies) << c.weightColumn;
    }
}

// Armour and cover count together: 5 and -5 come to 0, which cannot hold even strength 1.
// Component 4 with kind 2 is held at strength 999 without armour, draw or sound. Against armour
// 100, strength 40 rings with sound 703 and strength 10 with 705.
TEST_F(VehicleDamageTest, ArmourHoldsByTheSaveAndRingsOutWhenItDoes) {
    struct Case {
        std::int32_t component, kind, strength, cover, armour;
        bool held;
        const char* sound;
        const char* tallies;
    };
    const std::vector<Case> cases{
        {4, 2, 999, 0, 0, true, "", ""},
        {0, 1, 40, 0, 100, true, "sound 703 far at 100,100", "F"},
        {0, 1, 10, 0, 100, true, "sound 705 at 100,100", "F"},
        {0, 1, 100, 0, 50, false, "", "F"},
        // Armour and cover that come to nothing save nothing, though the draw is taken.
        {2, 1, 1, -5, 5, false, "", "F"},
    };
    for (const Case& c : cases) {
        SetArmour(tank_, c.armour);
        // Unlike the draws, the sounds are not emptied by reading them, so each row has to start
        // with an empty list.
        effects_.calls.clear();
        EXPECT_EQ(armour_holds(tank_, c.component, 0, c.kind, c.strength, c.cover), c.held) << c.strength;
        // An empty sound in a row means no call at all, which is an empty list and not a list with
        // one empty string.
        EXPECT_EQ(effects_.calls, c.sound[0] != '\0' ? Strings{c.sound} : Strings{}) << c.strength;
        EXPECT_EQ(Tallies(TakeDraws()), c.tallies) << c.strength;
    }
}

// The first draw decides whether the crew is in danger. Three more follow, and each with a
// remainder by 100 below 30 costs a man. Remainders of 12, 45 and 29 make 2: a tank loses 2 men, a
// half-track 4. With a count of 1 the half-track loses nobody.
TEST_F(VehicleDamageTest, AStoppedHitCostsAHalfTrackAllItsCrewOrNone) {
    // 100 in column 135 stops the hit whose last argument is 1 after a single draw. Column 134 is
    // still zero from the constructor, so the calls below, with 0, go on to the crew draws.
    Column(134 + 1, 100);
    EXPECT_EQ(draw_minor_damage(tank_, 0, 1), 0);
    EXPECT_EQ(Tallies(TakeDraws()), "G");
    for (const std::int32_t crewClass : {team_record::kTankCrewClass, team_record::kHalfTrackCrewClass}) {
        tank_.crew_class = crewClass;
        for (int round = 0; round < 20; ++round) {
            const std::int32_t losses = draw_minor_damage(tank_, 0, 0);
            const Strings draws = TakeDraws();
            // Has to end the test on a mismatch, because the parsing below counts on these
            // entries, each with a value.
            ASSERT_EQ(Tallies(draws), "GGGG");
            std::int32_t count = 0;
            // Starts at 1 because entry 0 is the draw that could have stopped the hit.
            for (std::size_t i = 1; i < draws.size(); ++i) {
                count += std::stoi(draws[i].substr(2)) % 100 < 30 ? 1 : 0;
            }
            EXPECT_EQ(losses, crewClass == team_record::kHalfTrackCrewClass ? (count < 2 ? 0 : 4) : count);
        }
    }
}

// Of a hit that got through, too: the crew-loss row of component 0 gives 1-3 losses for draws 100-899.
TEST_F(VehicleDamageTest, APenetratingHitCostsAHalfTrackAllItsCrewOrNone) {
    for (const std::int32_t crewClass : {team_record::kTankCrewClass, team_record::kHalfTrackCrewClass}) {
        tank_.crew_class = crewClass;
        for (int round = 0; round < 20; ++round) {
            std::int32_t losses = -1;
            std::int32_t code = -1;
            draw_penetration_damage(tank_, 0, losses, code);
            const Strings draws = TakeDraws();
            ASSERT_EQ(Tallies(draws), "GG");
            // The first draw alone settles the losses: a remainder of 450 gives 1, 650 gives 2,
            // 850 gives 3 and 950 gives 4. For a half-track, 450 then costs nobody and 650 costs
            // all 4. The second draw does not enter the losses.
            const std::int32_t d = std::stoi(draws[0].substr(2)) % 1000;
            const std::int32_t drawn = d < 100 ? 0 : d < 500 ? 1 : d < 800 ? 2 : d < 900 ? 3 : 4;
            EXPECT_EQ(losses, crewClass == team_record::kHalfTrackCrewClass ? (drawn < 2 ? 0 : 4) : drawn) << d;
        }
    }
}

// Component 5 is expected to give 4 losses and code 10, though both draws are still made. The test
// hands the two results on to apply_damage and follows them through crew, record, tallies, shots
// and messages.
TEST_F(VehicleDamageTest, ACriticalPenetrationKillsTheCrewAndWrecksWithItsExplosion) {
    battle::soldier& gunner = Man(1, 0.0f, 0.0f);
    // The tallies are compared as absolute numbers below, so they must start at zero.
    gunner.facts.action_counts = {};
    SetGroupClass(*battle::group_at(tank_.group_index), 14);
    // A nationality of the voice cues': every side hears its end.
    tank_.nationality = 1;
    std::int32_t losses = 0;
    std::int32_t code = 0;
    draw_penetration_damage(tank_, 5, losses, code);
    EXPECT_EQ(losses, 4);
    EXPECT_EQ(code, 10);
    EXPECT_EQ(Tallies(TakeDraws()), "GG");

    // Read before the call, because apply_damage brings this column down to zero.
    const std::int32_t crew = tank_.vehicle[battle::team_record::kCrewCountColumn];
    apply_damage(tank_, 5, 0, losses, code, &gunner);
    // Every member of the crew falls, each credited to the gunner.
    EXPECT_EQ(CrewAlive(tank_), 0);
    EXPECT_EQ(gunner.facts.action_counts[3] + gunner.facts.action_counts[4], crew);
    EXPECT_EQ(tank_.vehicle[battle::team_record::kCrewCountColumn], 0);
    EXPECT_EQ(tank_.destroyed, 1);
    EXPECT_EQ(tank_.vehicle_object->life_state, 4);
    // Class 14 scores in the third vehicle tally; the men count as well.
    EXPECT_EQ(gunner.facts.action_counts[2], 1);
    ASSERT_EQ(shot_list.size(), 1u);
    EXPECT_EQ(shot_list.front().weapon_row, battle::kWreckShotRow);
    EXPECT_EQ(shot_list.front().kind, 1);
    // Gets the expected text by posting the same event to a queue, so the wording is not fixed in
    // the test.
    const std::vector<std::string> destroyed = MessagesOf([&](battle::BattleMessageQueue& queue) {
        queue.PostVehicleEvent(battle::battle_message::kVehicleDestroyed, tank_.index);
    });
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_FALSE(destroyed.empty());
    ASSERT_FALSE(messages.empty());
    // Only the last message is compared, so what is posted before it does not matter. The two
    // assertions above keep back() from running on an empty list.
    EXPECT_EQ(messages.back(), destroyed.back());
}

// The crew column and the men aboard are separate numbers: a row sets the column, while five fit
// men are aboard. With 2 in the column and 2 losses the column runs out and all five fall, hence
// -5. The last row asks for 5 losses with 4 left and expects neither a draw nor a casualty.
TEST_F(VehicleDamageTest, CrewLossesByCountAndCrewClass) {
    constexpr std::int32_t kTank = team_record::kTankCrewClass;
    constexpr std::int32_t kHalfTrack = team_record::kHalfTrackCrewClass;
    constexpr std::int32_t kGunOrTruck = team_record::kGunOrTruckCrewClass;
    struct Case {
        std::int32_t crewClass, crewLeft, losses;
        std::int32_t alive;
        bool knockedOut, destroyed;
        const char* tallies;
    };
    const std::vector<Case> cases{
        // Losses reaching the crew left destroy the vehicle, without the explosion; the two killed, the three others
        // aboard go down with it.
        {kTank, 2, 2, -5, false, true, ""},
        // A tank that loses one to three of its crew, short of the whole crew, is knocked out; each loss one draw.
        {kTank, 4, 1, -1, true, false, "G"},
        {kTank, 4, 3, -3, true, false, "GGG"},
        // A half-track loses all its crew or none: the whole crew wrecks it.
        {kHalfTrack, 4, 4, -5, false, true, ""},
        // Nothing knocks out the others for a loss short of the whole crew.
        {kHalfTrack, 4, 1, -1, false, false, "G"},
        {kGunOrTruck, 4, 2, -2, false, false, "GG"},
        {kTank, 4, 5, 0, false, false, ""},
    };
    for (const Case& c : cases) {
        // Taken anew for each row, since the rows that expect -5 need a full crew aboard.
        battle::team_record& record = Tank(0, 50.0f, 50.0f);
        record.crew_class = c.crewClass;
        const std::int32_t before = CrewAlive(record);
        record.vehicle[battle::team_record::kCrewCountColumn] = c.crewLeft;
        // Drops what was logged while the tank was set up, so the tallies are those of
        // apply_damage alone.
        TakeDraws();
        apply_damage(record, 0, 0, c.losses, 0, nullptr);
        EXPECT_EQ(CrewAlive(record) - before, c.alive) << c.crewClass << " " << c.losses;
        EXPECT_EQ(record.knocked_out != 0, c.knockedOut) << c.crewClass << " " << c.losses;
        EXPECT_EQ(record.destroyed != 0, c.destroyed) << c.crewClass << " " << c.losses;
        EXPECT_EQ(Tallies(TakeDraws()), c.tallies) << c.crewClass << " " << c.losses;
        EXPECT_TRUE(shot_list.empty());
        // Knocked out stops short of destroyed: the vehicle object gets life state 3 and not the 4
        // of a wreck, and the group gets kVehicleDestroyed where a wreck leaves kDestroyed.
        if (c.knockedOut) {
            EXPECT_EQ(record.vehicle_object->life_state, 3);
            EXPECT_EQ(battle::group_at(record.group_index)->group_state, battle::full_group::kVehicleDestroyed);
        }
    }
}

// Code 1 reaches mount 0 and code 8 reaches mount 7, so the index is the code less one. The weapon
// column for (1, 3) belongs to mount 7, as 1 x 4 + 3. Code 9 immobilises.
TEST_F(VehicleDamageTest, DamageCodesPutMountsOutOfUseAndImmobilise) {
    const battle::WeaponInstanceIndex hullGun = Battle().new_weapon_instance();
    ASSERT_NE(battle::weapon_instance_at(hullGun), nullptr);
    tank_.vehicle[static_cast<std::size_t>(battle::team_record::mount_weapon_column(0, 0))] = hullGun;
    tank_.vehicle[static_cast<std::size_t>(battle::team_record::mount_weapon_column(1, 3))] = battle::kNone;
    apply_damage(tank_, 0, 0, 0, 1, nullptr);
    EXPECT_EQ(tank_.mount_damaged[0], 1);
    EXPECT_NE(battle::weapon_instance_at(hullGun)->flags & battle::weapon_instance::kOutOfUse, 0);
    // A mount without a weapon only marks the record damaged.
    apply_damage(tank_, 0, 0, 0, 8, nullptr);
    EXPECT_EQ(tank_.mount_damaged[7], 0);
    apply_damage(tank_, 0, 0, 0, 9, nullptr);
    EXPECT_EQ(tank_.immobilized, 1);
    EXPECT_EQ(tank_.destroyed, 0);
    // Three calls leave two messages. The whole list is compared, so an extra message or another
    // order fails too.
    EXPECT_EQ(TakeMessages(), MessagesOf([&](battle::BattleMessageQueue& queue) {
                  queue.PostVehicleEvent(battle::battle_message::kVehicleDamaged, tank_.index);
                  queue.PostVehicleEvent(battle::battle_message::kVehicleImmobilized, tank_.index);
              }));
    // The immobilised reaction (action 24) is started.
    const auto& queued = tank_.vehicle_object->pending_actions;
    EXPECT_TRUE(std::any_of(queued.begin(), queued.end(), [](const battle::PendingAction& entry) {
        return entry.type == 24 && entry.animation == battle::kNone && entry.value == 0;
    }));
}

// SetVehicleDestroyed marks the vehicle as knocked out and leaves destroyed at 0, so it does not
// make a wreck.
TEST_F(VehicleDamageTest, TheDevelopersSwitchesActOnTheClickedVehicle) {
    shell::Soldier& clicked = *battle::shell_handle(tank_.vehicle_object);
    grids_.ToggleVehicleFlag(clicked);
    EXPECT_EQ(tank_.vehicle_object->vehicle_flag, 1);
    EXPECT_FALSE(grids_.VehicleImmobilised(clicked));
    grids_.SetVehicleImmobilised(clicked);
    EXPECT_TRUE(grids_.VehicleImmobilised(clicked));
    grids_.SetVehicleDestroyed(clicked);
    EXPECT_EQ(tank_.knocked_out, 1);
    EXPECT_EQ(tank_.destroyed, 0);
    // A man on foot has no vehicle record to switch.
    battle::soldier& man = Man(0, 10.0f, 10.0f);
    grids_.SetVehicleDestroyed(*battle::shell_handle(&man));
    EXPECT_FALSE(grids_.VehicleImmobilised(*battle::shell_handle(&man)));
}

// The group class picks one of three tallies, and wreck returns whether there was one to credit.
// The classes form no ranges: 16 and 18 score, but 17 between them does not. A tally of -1 in a
// row means no credit.
TEST_F(VehicleDamageTest, AWreckIsCreditedByItsGroupClass) {
    struct Case {
        std::int32_t groupClass, tally;
    };
    for (const Case c : std::vector<Case>{{8, 0}, {18, 0}, {13, 1}, {19, 1}, {16, 2}, {20, 2}, {5, -1}, {17, -1}}) {
        battle::team_record& record = Tank(0, 50.0f, 50.0f);
        SetGroupClass(*battle::group_at(record.group_index), c.groupClass);
        battle::soldier& gunner = Man(1, 0.0f, 0.0f);
        gunner.facts.action_counts = {};
        // Otherwise the explosion of the row before would still be in the list and spoil the
        // count.
        free_shots();
        EXPECT_EQ(wreck(record, &gunner, true), c.tally >= 0) << c.groupClass;
        for (int tally = 0; tally < 3; ++tally) {
            EXPECT_EQ(gunner.facts.action_counts[static_cast<std::size_t>(tally)], tally == c.tally ? 1 : 0)
                << c.groupClass;
        }
        // No credit, no explosion.
        EXPECT_EQ(shot_list.size(), c.tally >= 0 ? 1u : 0u) << c.groupClass;
    }
}

// A shell still in flight lands on a wreck: it is lost once, credited once, blows up once, and its crew, gone down
// with it, are not told of again.
TEST_F(VehicleDamageTest, AVehicleIsWreckedOnce) {
    battle::soldier& gunner = Man(1, 0.0f, 0.0f);
    gunner.facts.action_counts = {};
    SetGroupClass(*battle::group_at(tank_.group_index), 14);
    tank_.nationality = 1;
    // With no losses given, the code alone wrecks the vehicle. The men who go down with it are not
    // credited to the gunner, so tallies 3 and 4 stay at 0 below.
    apply_damage(tank_, 0, 0, 0, vehicle_damage::kDestroyed, &gunner);
    EXPECT_EQ(tank_.destroyed, 1);
    EXPECT_EQ(gunner.facts.action_counts[2], 1);
    EXPECT_EQ(shot_list.size(), 1u);
    const std::vector<std::string> wrecked = TakeMessages();
    ASSERT_FALSE(wrecked.empty());

    TakeDraws();
    // The hit is repeated in two forms, by code alone and with the whole crew as losses, because
    // each could touch the tallies or the men again.
    apply_damage(tank_, 0, 0, 0, vehicle_damage::kDestroyed, &gunner);
    apply_damage(tank_, 0, 0, vehicle_damage::kAllCrew, vehicle_damage::kDestroyed, &gunner);
    EXPECT_EQ(gunner.facts.action_counts[2], 1);
    EXPECT_EQ(gunner.facts.action_counts[3] + gunner.facts.action_counts[4], 0);
    EXPECT_EQ(shot_list.size(), 1u);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_TRUE(TakeDraws().empty());
}

// Follows a wreck through to the end of the battle. This crew is all that side 0 has in the fight,
// so bringing it down takes fighting_soldiers(0) to 0, turns check_sides from false to true and
// makes side 0 the loser.
TEST_F(VehicleDamageTest, AWreckTakesItsMenOutOfTheFightAndDecidesTheirSide) {
    battle::soldier& gunner = Man(1, 0.0f, 0.0f);
    gunner.facts.action_counts = {};
    battle::full_group& group = *battle::group_at(tank_.group_index);
    const std::int32_t crew = tank_.vehicle[battle::team_record::kCrewCountColumn];
    // Three men are taken from the list below, and a shorter crew would lead to a null pointer.
    ASSERT_GE(crew, 3);
    EXPECT_EQ(Battle().fighting_soldiers(0), crew);
    // The riders fight on in a damaged vehicle.
    EXPECT_FALSE(Battle().check_sides());

    battle::soldier* wounded = tank_.vehicle_object->next_in_group;
    battle::soldier* down = wounded->next_in_group;
    battle::soldier* dead = down->next_in_group;
    // The wounded man must sink to incapacitated, the man already there must stay, and the dead
    // man must not be brought back up to it.
    wounded->life_state = battle::kWounded;
    down->life_state = battle::kIncapacitated;
    dead->life_state = battle::kDead;
    TakeDraws();
    wreck(tank_, &gunner, false);

    for (const battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        EXPECT_EQ(member->life_state, member == dead ? battle::kDead : battle::kIncapacitated)
            << member->identity.soldier_index;
    }
    for (const battle::team* member = group.first_team; member != nullptr; member = member->next_in_group) {
        EXPECT_EQ(member->team_state, battle::team::kOutOfAction);
    }
    EXPECT_EQ(group.group_state, battle::full_group::kDestroyed);
    // Hit from no one, and the same on every machine.
    EXPECT_EQ(gunner.facts.action_counts[3] + gunner.facts.action_counts[4], 0);
    EXPECT_TRUE(TakeDraws().empty());
    EXPECT_EQ(Battle().fighting_soldiers(0), 0);
    EXPECT_TRUE(Battle().check_sides());
    EXPECT_EQ(Battle().losing_side, 0);
}

} // namespace
} // namespace combat::test
