/*
 * Picks the weapon slot and ammunition kind a soldier fires with and stores them in the target
 * record and the forced fields. choose_weapon sends the request to the smoke, riding, close-range
 * or general chooser, then sets direct or indirect fire and the weapon class from the chosen row.
 * The rated choosers compare slots through rate_slot, and chosen weapons are stored through
 * store_choice, where select_kind may keep the round already loaded. The target's distance and
 * point must be set beforehand, since range, rating and sight depend on them. The questions at the
 * end change nothing.
 */
#include "combat/WeaponChoice.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "combat/SoldierSight.h"
#include "combat/WeaponData.h"
#include "combat/WeaponRatings.h"

#include <algorithm>
#include <array>

namespace combat {
namespace {

constexpr std::int32_t kCloseRange = 10;
// The order settles ties, since a later kind must rate strictly higher to replace an earlier one.
// Kind 3 is not rated at all.
constexpr std::array<std::int32_t, 4> kFiringKinds{0, 1, 2, 4};
constexpr std::int32_t kArmourPiercingKind = 2;

// Area fire takes precedence, so a vehicle target is rated in area mode when both flags are set.
std::int32_t rating_mode(bool area, bool targetIsVehicle) {
    return area ? target_mode::kArea : targetIsVehicle ? target_mode::kVehicles : target_mode::kSoldiers;
}

// An invalid table row becomes kNone, which lets callers reject empty and broken slots with one
// test for a negative row.
std::int32_t row_of_slot(const battle::soldier& member, std::int32_t slot) {
    const std::int32_t row = battle::weapon_of_slot(member, slot);
    return battle::valid_weapon_row(row) ? row : battle::kNone;
}

// Both ends are inclusive. The minimum belongs to the weapon alone, while the maximum also depends
// on the ammunition kind.
bool within_range(std::int32_t row, std::int32_t kind, std::int32_t distance) {
    return distance >= weapon_minimum_range(row) && distance <= weapon_maximum_range(row, kind);
}

bool fires_unseen(std::int32_t row) {
    return allows_indirect_fire(row);
}

bool sees_target_point(const battle::soldier& shooter) {
    return can_see_point(shooter, shooter.target_point);
}

// A kind the slot can fire at the record's distance.
bool usable_kind(const battle::soldier& shooter, std::int32_t slot, std::int32_t row, std::int32_t kind) {
    return shooter.ammunition_of_slot(slot, kind) > 0 && within_range(row, kind, shooter.target.distance);
}

// A rating must beat -1 to be taken, so setting a rating to -1 rules it out, and a slot still
// negative afterwards means that nothing qualified.
struct Candidate {
    std::int32_t slot = battle::kNone;
    std::int32_t kind = battle::kNone;
    std::int32_t rating = -1;
};

// Rates the slot's firing kinds into `best`; the first strictly higher rating wins, and one that needs sight of a
// point the shooter cannot see is dropped.
void rate_slot(const battle::soldier& shooter, std::int32_t slot, std::int32_t mode, bool excludeAntiArmour,
               Candidate& best) {
    const std::int32_t row = row_of_slot(shooter, slot);
    if (row < 0) {
        return;
    }
    // The best candidate carries over between calls, so ties go to the earlier slot too: if slots
    // 0 and 1 both rate 40, slot 0 is kept.
    for (const std::int32_t kind : kFiringKinds) {
        if (!usable_kind(shooter, slot, row, kind)) {
            continue;
        }
        std::int32_t rating = weapon_rating(row, shooter.target.distance, mode, kind);
        if (excludeAntiArmour && mode == target_mode::kSoldiers && is_anti_armour(row)) {
            rating = -1;
        }
        // Sight is checked only for a rating that would otherwise win, which spares the test for
        // candidates that lose anyway.
        if (rating > best.rating && !fires_unseen(row) && !sees_target_point(shooter)) {
            rating = -1;
        }
        if (rating > best.rating) {
            best = {slot, kind, rating};
        }
    }
}

void store_choice(battle::soldier& shooter, std::int32_t slot, std::int32_t kind) {
    // The kind that comes back may be the one already loaded rather than the one asked for, and it
    // is this kind that the shot must use.
    const std::int32_t loaded = select_kind(shooter, slot, kind);
    shooter.target.slot = slot;
    shooter.forced_slot = slot;
    shooter.target.kind = loaded;
    shooter.forced_kind = loaded;
}

bool smoke_slot_ready(const battle::soldier& shooter, std::int32_t slot) {
    const std::int32_t row = row_of_slot(shooter, slot);
    return row >= 0 && usable_kind(shooter, slot, row, battle::kSmokeKind) &&
           (fires_unseen(row) || sees_target_point(shooter));
}

// The slots 0-3 that the range questions look at.
template <class Visit>
void for_each_smoke_weapon(const battle::soldier& member, Visit visit) {
    // A slot counts here only with smoke rounds left, so both range questions ignore weapons
    // carrying other kinds alone.
    for (std::int32_t slot = 0; slot <= battle::kThrownSlot; ++slot) {
        const std::int32_t row = row_of_slot(member, slot);
        if (row >= 0 && member.ammunition_of_slot(slot, battle::kSmokeKind) > 0) {
            visit(row);
        }
    }
}

} // namespace

bool wants_close_weapon(const battle::soldier& shooter, bool area, bool targetIsVehicle) {
    return !area && !targetIsVehicle && shooter.target.distance <= kCloseRange;
}

bool choose_close_weapon(battle::soldier& shooter) {
    // Bare hands are stored first as the fallback and overwritten if slot 1 or 2 has a usable
    // weapon. Slot 1 wins over slot 2 whatever their ratings, because the search stops at the
    // first one that qualifies. The answer is true when bare hands remain, and false when a weapon
    // was stored.
    shooter.target.slot = shooter.forced_slot = battle::kBareHandsSlot;
    shooter.target.kind = shooter.forced_kind = 0;
    for (const std::int32_t slot : {1, 2}) {
        const std::int32_t row = row_of_slot(shooter, slot);
        if (row < 0 || !usable_at_close_range(row)) {
            continue;
        }
        Candidate best;
        rate_slot(shooter, slot, target_mode::kSoldiers, false, best);
        if (best.slot >= 0) {
            store_choice(shooter, best.slot, best.kind);
            return false;
        }
    }
    return true;
}

bool choose_infantry_weapon(battle::soldier& shooter, bool area, bool targetIsVehicle, bool grenadesAllowed) {
    const std::int32_t mode = rating_mode(area, targetIsVehicle);
    Candidate best;
    // Grenades sit in the last slot, so forbidding them just ends the search one slot earlier.
    const std::int32_t lastSlot = grenadesAllowed ? battle::kThrownSlot : battle::kThrownSlot - 1;
    for (std::int32_t slot = 0; slot <= lastSlot; ++slot) {
        rate_slot(shooter, slot, mode, true, best);
    }
    if (best.slot < 0) {
        return false;
    }
    store_choice(shooter, best.slot, best.kind);
    return true;
}

bool choose_vehicle_kind(battle::soldier& shooter, bool area, bool targetIsVehicle) {
    // A riding shooter uses slot 0 alone, so the rating decides only between its ammunition kinds.
    // Anti-armour weapons stay allowed against soldiers here, unlike in the infantry choice.
    if (battle::team_record_at(shooter.identity.team_record_index) == nullptr || row_of_slot(shooter, 0) < 0) {
        return false;
    }
    Candidate best;
    rate_slot(shooter, 0, rating_mode(area, targetIsVehicle), false, best);
    if (best.slot < 0) {
        return false;
    }
    store_choice(shooter, 0, best.kind);
    return true;
}

bool choose_smoke_weapon(battle::soldier& shooter, bool grenadesAllowed) {
    const std::int32_t lastSlot =
        shooter.riding != 0 ? 0 : (grenadesAllowed ? battle::kThrownSlot : battle::kThrownSlot - 1);
    // Smoke is not rated: the lowest slot that has smoke in range, and sight of the point where
    // the weapon needs it, is taken.
    for (std::int32_t slot = 0; slot <= lastSlot; ++slot) {
        if (smoke_slot_ready(shooter, slot)) {
            store_choice(shooter, slot, battle::kSmokeKind);
            return true;
        }
    }
    return false;
}

std::int32_t select_kind(battle::soldier& shooter, std::int32_t slot, std::int32_t kind) {
    if (slot < 0 || slot >= battle::kThrownSlot) {
        return kind;
    }
    battle::weapon_instance* instance = battle::weapon_instance_at(shooter.weapons[static_cast<std::size_t>(slot)]);
    if (instance == nullptr) {
        return kind;
    }
    // Smoke is loaded at once, whatever is in the weapon, and the kind it replaces is remembered.
    if (kind == battle::kSmokeKind) {
        instance->previous_kind = instance->loaded_kind;
        instance->loaded_kind = kind;
        instance->next_kind = kind;
        return kind;
    }
    const std::int32_t loaded = instance->loaded_kind;
    if (loaded == kind) {
        return kind;
    }
    // A loaded round that still reaches the target is fired first and the wanted kind queued: with
    // kind 0 loaded and in range, asking for 2 sets next_kind to 2 and returns 0. If kind 0 cannot
    // reach, 2 is loaded now and returned. The bounds test keeps an invalid loaded kind out of the
    // range lookup.
    if (loaded >= 0 && loaded < battle::kAmmunitionKinds &&
        within_range(instance->weapon_row, loaded, shooter.target.distance)) {
        instance->next_kind = kind;
        return loaded;
    }
    instance->previous_kind = loaded;
    instance->loaded_kind = kind;
    return kind;
}

bool set_fire_mode(battle::soldier& shooter, std::int32_t row) {
    switch (weapon_fire_mode(row)) {
        case fire_mode::kIndirectOnly:
            shooter.target.indirect = 1;
            return true;
        case fire_mode::kDirectOnly:
            shooter.target.indirect = 0;
            return true;
        case fire_mode::kEither:
            // A weapon capable of both fires directly when the shooter sees the point and
            // indirectly otherwise.
            shooter.target.indirect = sees_target_point(shooter) ? 0 : 1;
            return true;
        default:
            return false;
    }
}

bool choose_weapon(battle::soldier& shooter, bool area, bool targetIsVehicle, bool smoke, bool grenadesAllowed) {
    if (shooter.is_vehicle()) {
        return false;
    }
    bool chosen = false;
    if (smoke) {
        chosen = choose_smoke_weapon(shooter, grenadesAllowed);
    } else if (shooter.riding != 0) {
        chosen = choose_vehicle_kind(shooter, area, targetIsVehicle);
    } else if (wants_close_weapon(shooter, area, targetIsVehicle)) {
        // True from the close choice means bare hands and ends the search. False leads to a fresh
        // rating of the slots below the thrown one, whose result replaces the close weapon just
        // stored.
        chosen = choose_close_weapon(shooter) || choose_infantry_weapon(shooter, area, targetIsVehicle, false);
    } else {
        chosen = choose_infantry_weapon(shooter, area, targetIsVehicle, grenadesAllowed);
    }
    if (!chosen) {
        return false;
    }
    const std::int32_t row = battle::weapon_of_slot(shooter, shooter.target.slot);
    // The slot and kind are already stored by now, so a false answer does not mean the target
    // record is unchanged.
    if (!set_fire_mode(shooter, row)) {
        return false;
    }
    shooter.target.weapon_class = weapon_class_of(row);
    return true;
}

std::int32_t max_weapon_range(const battle::soldier& member) {
    // Zero is the answer for a member with no smoke to fire.
    std::int32_t longest = 0;
    for_each_smoke_weapon(
        member, [&](std::int32_t row) { longest = std::max(longest, weapon_maximum_range(row, battle::kSmokeKind)); });
    return longest;
}

bool has_weapon_in_range(const battle::soldier& member, std::int32_t distance) {
    bool inRange = false;
    for_each_smoke_weapon(
        member, [&](std::int32_t row) { inRange = inRange || within_range(row, battle::kSmokeKind, distance); });
    return inRange;
}

bool has_special_weapon(const battle::soldier& member) {
    for (const std::int32_t slot : {1, 2}) {
        const std::int32_t row = row_of_slot(member, slot);
        if (row < 0 || !is_special_close_range(row)) {
            continue;
        }
        const battle::weapon_instance* instance =
            battle::weapon_instance_at(member.weapons[static_cast<std::size_t>(slot)]);
        // The first special weapon found settles the answer: if slot 1 holds one that is empty,
        // slot 2 is not looked at. A loaded weapon counts even with no spare kind-2 rounds.
        return member.ammunition[static_cast<std::size_t>(slot)][kArmourPiercingKind] > 0 ||
               (instance != nullptr && instance->is_loaded());
    }
    return false;
}

} // namespace combat
