/*
 * Turns a hit on a soldier into its consequences. Separate draws settle where it struck, whether
 * protection stopped it and how severe it was; take_hit then combines the severity with the man's
 * present state to get an outcome. A wound slows him and leaves him in play, while anything worse
 * takes him out of action, credits the attacker and tells his team. Afterwards, an explosive he
 * carries may go off. The draws come from shared sequences, so changing their number or order
 * changes later results.
 */
#include "combat/Casualties.h"

#include "battle/records/BattleLimits.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/MemberEvents.h"
#include "battle/records/Soldier.h"
#include "battle/records/WeaponInstance.h"
#include "combat/BattleUnits.h"
#include "combat/CombatDraws.h"
#include "combat/CombatGrids.h"
#include "combat/GroupReactions.h"
#include "combat/Shots.h"
#include "combat/SoldierMoves.h"
#include "combat/SoldierRatings.h"
#include "combat/WeaponData.h"

#include <array>

namespace combat {
namespace {

constexpr std::int32_t kNoEffect = 0;
constexpr std::int32_t kWoundedOutcome = 1;
constexpr std::int32_t kIncapacitatedOutcome = 2;
constexpr std::int32_t kDeadOutcome = 3;
constexpr std::int32_t kWoundAnimation = 204;
constexpr std::int32_t kWoundReaction = 206;
constexpr std::int32_t kWoundReactionValue = -10;
constexpr std::int32_t kSlowestLevel = 6;
constexpr std::int32_t kWoundSlowdown = 2;
constexpr std::int32_t kExplosiveKind = 4;
constexpr std::int32_t kGoesOffBelow = 500;

// Upper body 0, lower body 2, anything else (the middle, fire) 1.
std::size_t location_group(std::int32_t location) {
    if (location == hit_location::kUpper) {
        return 0;
    }
    return location == hit_location::kLower ? 2 : 1;
}

// Per mille thresholds of severities 0-3 by band and location group.
constexpr std::array<std::array<std::array<std::int32_t, 4>, 3>, 3> kSeverity{{
    {{{500, 700, 900, 1000}, {500, 800, 950, 1000}, {500, 900, 975, 1000}}},
    {{{0, 100, 400, 1000}, {0, 400, 700, 1000}, {0, 600, 900, 1000}}},
    {{{0, 50, 200, 1000}, {0, 100, 500, 1000}, {0, 200, 700, 1000}}},
}};

// The outcome of severities 0-3 for the fit, the wounded and the incapacitated.
constexpr std::array<std::array<std::int32_t, 4>, 3> kOutcome{{
    {kNoEffect, kWoundedOutcome, kIncapacitatedOutcome, kDeadOutcome},
    {kNoEffect, kIncapacitatedOutcome, kDeadOutcome, kDeadOutcome},
    {kNoEffect, kDeadOutcome, kDeadOutcome, kDeadOutcome},
}};

// Only a fit man gets here, because the wounded outcome stands in the first row of kOutcome alone.
void wound(battle::soldier& target) {
    ++target.hits_taken;
    target.life_state = battle::kWounded;
    target.animation_code = kWoundAnimation;
    target.queue_action(battle::kNone, kWoundReaction, kWoundReactionValue, 0);
    battle::post_soldier_event(battle::battle_message::kWounded, target.identity.soldier_index);
    const battle::full_group* group = battle::group_at(target.identity.group_index);
    // A wounded man of a berserk group keeps his pace.
    if (group == nullptr || group->orders.morale.state != battle::Berserk) {
        // A result outside 0-6 becomes 6: an ordered level of 4 gives 2, but 1 gives -1 and so 6.
        const std::int32_t level = target.ordered_speed_level - kWoundSlowdown;
        target.speed_level = level >= 0 && level <= kSlowestLevel ? level : kSlowestLevel;
    }
    queue_team_action(target, battle::member_event::kWounded);
}

void record_death_on_square(const battle::soldier& target) {
    if (CombatGrids* grids = battleGrids.Get(); grids != nullptr && grids->Exists()) {
        grids->squares.record_casualty(grid_unit_of(target), grids->cells.cols);
    }
}

void put_out_of_action(battle::soldier& target, std::int32_t outcome, battle::soldier* attacker) {
    // Read before his state changes below, because the team's reaction is told whether he was
    // still fighting.
    const bool wasFighting = battle::IsActive(target.life_state);
    credit_attacker(attacker, target, outcome == kDeadOutcome);
    if (outcome == kDeadOutcome) {
        // The square takes its snapshot before he falls and before he is marked dead, so it
        // records him as he was when hit. Incapacitation is not recorded there.
        record_death_on_square(target);
    }
    combat::fall_casualty(target);
    if (outcome == kIncapacitatedOutcome) {
        target.life_state = battle::kIncapacitated;
        target.casualty_state = battle::kIncapacitated;
        battle::post_soldier_event(battle::battle_message::kIncapacitated, target.identity.soldier_index);
    } else {
        // His fall leaves a man whom incapacitation already sent down as he lies, at 3: the death itself makes him
        // dead, or every later hit would kill him again.
        target.life_state = battle::kDead;
        target.casualty_state = battle::kDead;
        battle::post_soldier_event(battle::battle_message::kDead, target.identity.soldier_index);
    }
    target.speed_level = kSlowestLevel;
    queue_team_action(target, battle::member_event::kOutOfAction, wasFighting);
}

// The carried explosive of slot 0, else of slot 1, may go off when its bearer is hit: one draw whenever he
// carries one, and at most once per weapon.
void carried_explosive(battle::soldier& target, battle::soldier* attacker) {
    // Slot 1 is looked at only when slot 0 holds no carried explosive, so a man with one in each
    // risks just the first.
    std::int32_t slot = 0;
    std::int32_t row = battle::weapon_of_slot(target, slot);
    if (!is_carried_explosive(row)) {
        slot = 1;
        row = battle::weapon_of_slot(target, slot);
        if (!is_carried_explosive(row)) {
            return;
        }
    }
    // Drawn before the weapon's flags are checked, so a spent explosive still uses up a draw.
    const bool goesOff = general_draw() % 1000 < kGoesOffBelow;
    battle::weapon_instance* instance = battle::weapon_instance_at(target.weapons[static_cast<std::size_t>(slot)]);
    if (goesOff && instance != nullptr && (instance->flags & battle::weapon_instance::kOutOfUse) == 0) {
        // Start and target are both the bearer's position, so the blast happens where he is.
        // Without an attacker the shot belongs to nobody.
        create_shot(row, target.position, target.position, kExplosiveKind, false,
                    attacker != nullptr ? attacker->identity.soldier_index : battle::kNone);
        // Marked only when it has gone off; after a failed draw the explosive can still go off at
        // a later hit.
        instance->flags |= battle::weapon_instance::kOutOfUse;
    }
}

} // namespace

std::int32_t draw_hit_location() {
    // Of 1000 draws, 0-99 strike the upper body, 100-699 the middle and 700-999 the lower body:
    // 10, 60 and 30 percent.
    const std::int32_t d = general_draw() % 1000;
    if (d < 100) {
        return hit_location::kUpper;
    }
    return d < 700 ? hit_location::kMiddle : hit_location::kLower;
}

bool protection_save(const battle::soldier& target, std::int32_t location, std::int32_t strength, std::int32_t cover) {
    const std::int32_t armour = target.location_protection[location_group(location)];
    // With neither armour nor cover there is no roll and no draw. If just one of them is positive
    // the sum goes on to save_roll, even when it is 0 or less.
    if (armour <= 0 && cover <= 0) {
        return false;
    }
    return save_roll(armour + cover, strength);
}

bool save_roll(std::int32_t armour, std::int32_t strength) {
    // Drawn before the armour test, so each call uses exactly one fire draw.
    const float r = static_cast<float>((fire_draw() % 1000) * 0.001);
    // Armour brought to 0 or below (negative cover) saves nothing, and divides by nothing.
    if (armour <= 0) {
        return false;
    }
    const float a = static_cast<float>(armour);
    const float b = static_cast<float>(strength);
    // The save succeeds when r exceeds x. Strength 80 against armour 100 gives (1.6 - 1) * 0.5 =
    // 0.3, a save about 70 percent of the time. Both formulas give 0.5 at equal values; strength
    // below half the armour always fails to get through, and strength of twice the armour or more
    // always does, since r stays below 1.
    const float x = strength < armour ? (2.0f * b / a - 1.0f) * 0.5f : b / a * 0.5f;
    return r > x;
}

std::int32_t draw_severity(std::int32_t location, std::int32_t band) {
    const std::int32_t d = general_draw() % 1000;
    // Bands outside 0-2 use the nearest row.
    const auto& thresholds =
        kSeverity[static_cast<std::size_t>(band < 0 ? 0 : (band > 2 ? 2 : band))][location_group(location)];
    for (std::int32_t severity = 0; severity < 4; ++severity) {
        // The first threshold above the draw wins: band 1 on the upper body has 0, 100, 400, 1000,
        // so a draw of 250 gives severity 2, and severity 0 cannot occur. The final 1000 catches
        // every draw up to 999.
        if (d < thresholds[static_cast<std::size_t>(severity)]) {
            return severity;
        }
    }
    return 1;
}

std::int32_t hit_outcome(const battle::soldier& target, std::int32_t severity) {
    // The presence test must come first, because life_state - kFit picks the table row. For
    // example, a wounded man hit with severity 1 is incapacitated, and with severity 2 he dies.
    if (!battle::IsPresent(target.life_state) || severity <= 0) {
        return kNoEffect;
    }
    return kOutcome[static_cast<std::size_t>(target.life_state - battle::kFit)]
                   [static_cast<std::size_t>(severity > 3 ? 3 : severity)];
}

// Where the hit struck changes nothing once its severity is drawn.
void take_hit(battle::soldier& target, std::int32_t /*location*/, std::int32_t severity, battle::soldier* attacker) {
    const std::int32_t outcome = hit_outcome(target, severity);
    if (outcome == kNoEffect) {
        return;
    }
    if (outcome == kWoundedOutcome) {
        wound(target);
    } else {
        put_out_of_action(target, outcome, attacker);
    }
    // Reached only by hits that had an effect, and skipped for vehicles and riders.
    if (!target.is_vehicle() && target.riding == 0) {
        carried_explosive(target, attacker);
    }
}

void take_incapacitating_hit(battle::soldier& target) {
    // Bypasses hit_outcome, so his state is overwritten whatever it was; call it only for a man
    // who can still be put down. Nobody is credited and no carried explosive is tried.
    put_out_of_action(target, kIncapacitatedOutcome, nullptr);
}

void credit_attacker(battle::soldier* attacker, battle::soldier& victim, bool count) {
    if (attacker == nullptr || attacker->identity.side == victim.identity.side) {
        return;
    }
    // Noted for incapacitation as well as death, so a later enemy hit that kills him replaces the
    // name; the kill itself is counted only when count is set.
    victim.killer = attacker->identity.soldier_index;
    if (count) {
        count_kill(*attacker, victim);
    }
}

} // namespace combat
