#include "combat/Casualties.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/UnitActions.h"
#include "battle/records/WeaponInstance.h"
#include "combat/AnimationSelection.h"
#include "gamedata/AIOptionsC.h"
#include "tests/combat/FireFixture.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace combat::test {
namespace {

class Casualties : public FireTest {};

struct SaveCase {
    std::string name;
    std::int32_t armour;
    std::int32_t strength;
    std::int32_t draw;
    bool stopped;
};

TEST_F(Casualties, TheSaveRollTakesItsDrawAndStopsAboveX) {
    const std::vector<SaveCase> cases{
        {"half strength: x = 0, a draw of 0 gets through", 100, 50, 0, false},
        {"half strength: any draw above 0 stops it", 100, 50, 1, true},
        {"below half never gets through", 100, 49, 0, true},
        {"equal: x = 0.5", 100, 100, 500, false},
        {"equal: 0.501 stops it", 100, 100, 501, true},
        {"twice the armour always gets through", 100, 200, 999, false},
        {"no armour left saves nothing", 0, 50, 999, false},
        {"armour below 0 saves nothing", -5, 50, 999, false},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        log_.draws.clear();
        SeedForNextDraw(c.draw);
        EXPECT_EQ(save_roll(c.armour, c.strength), c.stopped);
        EXPECT_EQ(Tallies(), (std::vector<DrawTally>{DrawTally::Fire}));
    }
}

TEST_F(Casualties, ProtectionSaveDrawsOnlyWhenArmourOrCoverIsAboveZero) {
    battle::soldier& man = Target(100.0f, 100.0f);
    man.location_protection = {0, 5, 0};
    // Upper armour 0 and no cover: no draw, no save.
    EXPECT_FALSE(protection_save(man, hit_location::kUpper, 50, 0));
    EXPECT_TRUE(log_.draws.empty());
    // Middle armour 5 against cover -5: the draw is taken, and nothing is saved.
    SeedForNextDraw(999);
    EXPECT_FALSE(protection_save(man, hit_location::kMiddle, 50, -5));
    EXPECT_EQ(log_.draws.size(), 1u);
    // Fire hits at location 0 count as the middle.
    SeedForNextDraw(999);
    EXPECT_TRUE(protection_save(man, hit_location::kFire, 1, 0));
}

struct TableCase {
    std::int32_t draw;
    std::int32_t location;
    std::int32_t band;
    std::int32_t expected;
};

TEST_F(Casualties, LocationAndSeverityTables) {
    for (const TableCase& c : std::vector<TableCase>{
             {0, 0, 0, 2}, {99, 0, 0, 2}, {100, 0, 0, 3}, {699, 0, 0, 3}, {700, 0, 0, 4}, {999, 0, 0, 4}}) {
        SCOPED_TRACE(c.draw);
        SeedForNextDraw(c.draw);
        EXPECT_EQ(draw_hit_location(), c.expected);
    }
    const std::vector<TableCase> severities{
        {0, 3, 1, 1},   {399, 3, 1, 1}, {400, 3, 1, 2}, {699, 3, 1, 2}, {700, 3, 1, 3}, {99, 2, 1, 1},
        {100, 2, 1, 2}, {400, 2, 1, 3}, {499, 2, 0, 0}, {500, 2, 0, 1}, {899, 4, 0, 1}, {974, 4, 0, 2},
        {49, 2, 2, 1},  {50, 2, 2, 2},  {699, 4, 2, 2}, {700, 4, 2, 3}, {0, 0, 1, 1},   {999, 0, 1, 3},
    };
    for (const TableCase& c : severities) {
        SCOPED_TRACE(std::to_string(c.draw) + " at " + std::to_string(c.location) + " band " + std::to_string(c.band));
        SeedForNextDraw(c.draw);
        EXPECT_EQ(draw_severity(c.location, c.band), c.expected);
    }
}

TEST_F(Casualties, OutcomeBySeverityAndState) {
    battle::soldier& man = Target(100.0f, 100.0f);
    const std::vector<std::vector<std::int32_t>> outcomes{{0, 1, 2, 3, 3}, {0, 2, 3, 3, 3}, {0, 3, 3, 3, 3}};
    for (std::int32_t state = battle::kFit; state <= battle::kIncapacitated; ++state) {
        man.life_state = state;
        for (std::int32_t severity = 0; severity <= 4; ++severity) {
            EXPECT_EQ(hit_outcome(man, severity),
                      outcomes[static_cast<std::size_t>(state - 1)][static_cast<std::size_t>(severity)])
                << state << " " << severity;
        }
    }
    man.life_state = battle::kDead;
    EXPECT_EQ(hit_outcome(man, 3), 0);
}

struct HitCase {
    std::string name;
    std::int32_t lifeState;
    std::int32_t severity;
    bool enemyAttacker;
    std::int32_t rank;
    std::int32_t casualtyState;
    bool killerSet;
    std::int32_t menKilled;
    std::int32_t officersKilled;
    std::int32_t message;
};

TEST_F(Casualties, TakingAHit) {
    const std::vector<HitCase> cases{
        {"fit, severity 0: nothing", 1, 0, true, 0, battle::kNone, false, 0, 0, 0},
        {"fit, severity 1: wounded", 1, 1, true, 0, battle::kNone, false, 0, 0, 35},
        {"fit, severity 2: incapacitated, no kill counted", 1, 2, true, 0, 3, true, 0, 0, 36},
        {"incapacitated, severity 1: dead", 3, 1, true, 0, 4, true, 1, 0, 37},
        {"an officer killed", 1, 3, true, 5, 4, true, 0, 1, 37},
        {"own fire: no killer, no credit", 1, 3, false, 0, 4, false, 0, 0, 37},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle::soldier& man = Target(100.0f, 100.0f);
        // A nationality of the voice cues': every side hears his.
        man.identity.nationality = 1;
        battle::soldier& attacker = c.enemyAttacker ? Marksman(100.0f, 150.0f) : Man(1, 100.0f, 150.0f);
        man.life_state = c.lifeState;
        man.facts.ratings[0] = c.rank;
        battle::full_group& group = SideGroup(1);
        group.in_contact = 0;
        TakeMessages();
        log_.draws.clear();
        take_hit(man, hit_location::kMiddle, c.severity, &attacker);
        EXPECT_EQ(man.casualty_state, c.casualtyState);
        EXPECT_EQ(man.killer, c.killerSet ? attacker.identity.soldier_index : battle::kNone);
        EXPECT_EQ(attacker.facts.action_counts[3], c.menKilled);
        EXPECT_EQ(attacker.facts.action_counts[4], c.officersKilled);
        // The message about him, then his group's answer: contact, and for a man out of action its losses.
        const battle::SoldierIndex index = man.identity.soldier_index;
        const battle::GroupIndex groupIndex = group.group_index;
        const std::vector<std::string> expected = MessagesOf([&](battle::BattleMessageQueue& queue) {
            if (c.message == 0) {
                return;
            }
            queue.PostSoldierEvent(c.message, index);
            queue.PostGroupEvent(battle::battle_message::kGroupUnderFire, groupIndex);
            if (c.message != battle::battle_message::kWounded) {
                queue.PostGroupEvent(battle::battle_message::kGroupTakingLosses, groupIndex);
            }
        });
        EXPECT_EQ(expected.empty(), c.message == 0);
        EXPECT_EQ(TakeMessages(), expected);
        EXPECT_EQ(group.in_contact, c.message == 0 ? 0 : 1);
        // No carried explosive: no draw.
        EXPECT_TRUE(log_.draws.empty());
    }
}

// An incapacitated man goes down: while he falls, or once he lies where he fell, the hit that kills him makes him dead
// all the same, tells of it once and credits its shooter, and nothing takes him again.
TEST_F(Casualties, AManDownIsKilledOnceAndCreditedOnce) {
    struct Case {
        const char* name;
        std::int32_t action;
        std::int32_t status;
    };
    const Case cases[] = {
        {"still falling", battle::unit_action::kFalling, 1},
        {"lying where he fell", battle::unit_action::kIdle, battle::kDead},
    };
    // The machine of his side, which reads the lines about him.
    QN_Util::RefPtr<QN_AI::AIOptionsC> options{new QN_AI::AIOptionsC()};
    options->localSide = 1;
    const QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions{QN_AI::TheOptions, *options};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle::soldier& man = Target(100.0f, 100.0f);
        man.set_name("Sanders");
        // A nationality of the voice cues': every side hears his.
        man.identity.nationality = 1;
        // A comrade fights on: his group takes losses.
        Man(1, 110.0f, 100.0f);
        battle::soldier& first = Marksman(100.0f, 150.0f);
        battle::soldier& second = Marksman(120.0f, 150.0f);
        take_hit(man, hit_location::kMiddle, 2, &first);
        ASSERT_EQ(man.life_state, battle::kIncapacitated);
        man.action = c.action;
        man.status = c.status;
        TakeMessages();
        log_.draws.clear();
        const std::int32_t engineDraws = QN_Util::EngineRandDrawCount;

        take_hit(man, hit_location::kMiddle, 1, &second);
        EXPECT_EQ(man.life_state, battle::kDead);
        EXPECT_EQ(man.casualty_state, battle::kDead);
        EXPECT_EQ(man.killer, second.identity.soldier_index);
        const battle::SoldierIndex index = man.identity.soldier_index;
        const battle::GroupIndex group = man.identity.group_index;
        const std::vector<std::string> death = MessagesOf([&](battle::BattleMessageQueue& queue) {
            queue.PostSoldierEvent(battle::battle_message::kDead, index);
            queue.PostGroupEvent(battle::battle_message::kGroupTakingLosses, group);
        });
        ASSERT_FALSE(death.empty());
        EXPECT_EQ(TakeMessages(), death);
        // Already down, he does not fall again: nothing is drawn.
        EXPECT_TRUE(log_.draws.empty());
        EXPECT_EQ(QN_Util::EngineRandDrawCount, engineDraws);

        take_hit(man, hit_location::kMiddle, 3, &first);
        EXPECT_EQ(man.life_state, battle::kDead);
        EXPECT_EQ(man.killer, second.identity.soldier_index);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
        EXPECT_EQ(first.facts.action_counts[3], 0);
        EXPECT_EQ(second.facts.action_counts[3], 1);
    }
}

// The debriefing counts each enemy lost; the soldiers' page shows each man's kills (men and officers). Every loss a
// man of the other side is credited with shows on the page once: a man finished off once down, and hit again after,
// is one loss and one kill. A loss no one is credited with (a hit from no one: support fire, a fire, a wreck's blast)
// counts in the debriefing alone.
TEST_F(Casualties, TheDebriefingCountsEachLossOnceAsThePageCreditsIt) {
    const auto pageKills = [](battle::Side side) {
        std::int32_t kills = 0;
        for (battle::SoldierIndex index = 0; index < battle::table_marks.soldiers; ++index) {
            const battle::soldier* member = battle::soldier_at(index);
            if (member != nullptr && member->identity.side == side && !member->is_vehicle()) {
                kills += member->facts.action_counts[3] + member->facts.action_counts[4];
            }
        }
        return kills;
    };
    battle::soldier& first = Marksman(100.0f, 150.0f);
    battle::soldier& second = Marksman(120.0f, 150.0f);
    battle::soldier& killedOutright = Target(100.0f, 100.0f);
    battle::soldier& finishedOff = Target(110.0f, 100.0f);
    take_hit(killedOutright, hit_location::kMiddle, 3, &first);
    take_hit(finishedOff, hit_location::kMiddle, 2, &first);
    // His fall is over before the next hit finds him.
    finishedOff.status = battle::kDead;
    take_hit(finishedOff, hit_location::kMiddle, 1, &second);
    take_hit(finishedOff, hit_location::kMiddle, 3, &first);
    EXPECT_EQ(Battle().count_soldiers(1, 0), 2);
    EXPECT_EQ(pageKills(0), 2);

    battle::soldier& shelled = Target(130.0f, 100.0f);
    take_hit(shelled, hit_location::kMiddle, 3, nullptr);
    EXPECT_EQ(Battle().count_soldiers(1, 0), 3);
    EXPECT_EQ(pageKills(0), 2);
}

TEST_F(Casualties, AWoundedManSlowsByTwoLevelsUnlessOutsideTheScale) {
    for (const auto& [ordered, level] : std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 2}, {2, 0}, {1, 6}}) {
        battle::soldier& man = Target(100.0f, 100.0f);
        man.ordered_speed_level = ordered;
        take_hit(man, hit_location::kMiddle, 1, nullptr);
        EXPECT_EQ(man.life_state, battle::kWounded);
        EXPECT_EQ(man.hits_taken, 1);
        EXPECT_EQ(man.speed_level, level) << ordered;
    }
}

// The wound's reaction is an inserted action: when its request comes, it plays a wound of the posture he is in, also
// for a man who crossed a wall before (an inserted action too).
TEST_F(Casualties, AWoundedMansReactionPlaysAWoundOfHisPosture) {
    struct Case {
        const char* name;
        std::int32_t posture;
        std::int32_t insertedBefore;
        std::int32_t firstWound;
        std::int32_t lastWound;
    };
    for (const Case& c : {Case{"prone", battle::posture::kProne, battle::kNone, 87, 96},
                          Case{"crouching", battle::posture::kCrouching, battle::kNone, 67, 74},
                          Case{"upright", battle::posture::kStanding, battle::kNone, 77, 86},
                          Case{"upright, over a wall before", battle::posture::kStanding, 53, 77, 86}}) {
        SCOPED_TRACE(c.name);
        battle::soldier& man = Target(100.0f, 100.0f);
        man.animation.posture = c.posture;
        man.animation_code = c.insertedBefore;
        take_hit(man, hit_location::kMiddle, 1, nullptr);
        const std::int32_t queued = man.find_queued_animation(206);
        ASSERT_NE(queued, battle::kNone) << "the reaction queued";
        const battle::PendingAction& reaction = man.pending_actions[static_cast<std::size_t>(queued)];
        EXPECT_EQ(reaction.type, battle::kNone);
        EXPECT_EQ(reaction.value, -10);
        const std::int32_t offset = animation_offset_for_action(man, reaction.animation);
        EXPECT_GE(offset, c.firstWound);
        EXPECT_LE(offset, c.lastWound);
    }
}

TEST_F(Casualties, OnlyABerserkGroupsWoundedKeepTheirPace) {
    struct Case {
        battle::GroupMorale state;
        std::int32_t level;
    };
    for (const Case c : {Case{battle::Normal, 2}, Case{battle::Broken, 2}, Case{battle::Berserk, 5},
                         Case{battle::Routed, 2}, Case{battle::Surrendered, 2}}) {
        SCOPED_TRACE(c.state);
        battle::soldier& man = Target(100.0f, 100.0f);
        battle::group_at(man.identity.group_index)->orders.morale.state = c.state;
        man.speed_level = 5;
        man.ordered_speed_level = 4;
        take_hit(man, hit_location::kMiddle, 1, nullptr);
        EXPECT_EQ(man.life_state, battle::kWounded);
        EXPECT_EQ(man.speed_level, c.level);
    }
}

TEST_F(Casualties, ACarriedExplosiveGoesOffOnlyOnce) {
    constexpr std::int32_t kCharge = 6;
    Gun(kCharge, {.weaponClass = 12, .range = 10, .id = 1021});
    battle::soldier& man = Target(100.0f, 100.0f);
    Give(man, 1, kCharge, 0, 1);
    const battle::weapon_instance& charge = *battle::weapon_instance_at(man.weapons[1]);

    // A draw of 500 or more leaves it; below 500 sets it off; once off, it stays spent.
    SeedForNextDraw(500);
    take_hit(man, hit_location::kMiddle, 1, nullptr);
    EXPECT_EQ(charge.flags & battle::weapon_instance::kOutOfUse, 0);
    SeedForNextDraw(499);
    take_hit(man, hit_location::kMiddle, 1, nullptr);
    EXPECT_NE(charge.flags & battle::weapon_instance::kOutOfUse, 0);
    SeedForNextDraw(0);
    take_hit(man, hit_location::kMiddle, 1, nullptr);
    // Three hits with outcomes (wounded, incapacitated, dead), one draw each; a dead man (his fall, which the
    // battle's link stands in for here, leaves him at 4) takes no more.
    EXPECT_EQ(Tallies(), (std::vector<DrawTally>{DrawTally::General, DrawTally::General, DrawTally::General}));
    man.life_state = battle::kDead;
    take_hit(man, hit_location::kMiddle, 1, nullptr);
    EXPECT_EQ(log_.draws.size(), 3u);
}

} // namespace
} // namespace combat::test
