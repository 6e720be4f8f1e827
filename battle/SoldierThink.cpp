/*
 * Runs a soldier's periodic thought: upkeep first, then the morale test when due, then his orders
 * and posture checks. The prelude has to come first, because it stores the `square_threat` that
 * the morale test subtracts and may refill his ammunition before he acts. Resupply moves rounds
 * from fallen men of his side straight between the ammunition tables, so the total is unchanged.
 * Morale flows from strength, leadership and chance into a new level, and set_morale_level derives
 * the dependent values from it. Timers on the soldier and his group pace the slower parts.
 */
#include "battle/MoraleTables.h"
#include "battle/SoldierThinking.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/SoldierSetup.h"
#include "battle/records/ThinkClock.h"
#include "battle/records/WeaponInstance.h"
#include "gamedata/AIOptionsC.h"
#include "util/CheckedTruncation.h"
#include "util/RandomDraws.h"

#include "combat/GridPoints.h"
#include "combat/GroupOrders.h"
#include <algorithm>
#include <cstdlib>

namespace battle {
namespace {

constexpr std::uint32_t kEngagedPeriod = 120000;
constexpr std::uint32_t kResupplyPeriod = 120000;
constexpr std::uint32_t kMoralePeriod = 10000;
constexpr std::int32_t kResupplyReach = 9;
constexpr std::int32_t kMoraleSpread = 200;
constexpr std::int32_t kPerMille = 1000;
constexpr std::int32_t kCarriedSlots = 3;
// Either flag on the receiver's weapon is enough to leave that slot out of a resupply.
constexpr std::uint8_t kNoResupply = weapon_instance::kNotResupplied | weapon_instance::kOutOfUse;

std::size_t at(std::int32_t index) {
    return static_cast<std::size_t>(index);
}

// Both positions truncated to whole units first, as far as an int reaches; their differences taken wide.
std::int64_t whole_unit_distance(const engine::Vector3& a, const engine::Vector3& b) {
    const std::int64_t dx = std::int64_t{QN_Util::SaturatedTruncation(a.x)} - QN_Util::SaturatedTruncation(b.x);
    const std::int64_t dz = std::int64_t{QN_Util::SaturatedTruncation(a.z)} - QN_Util::SaturatedTruncation(b.z);
    return std::max(std::abs(dx), std::abs(dz));
}

// Kinds 0, 1, 2 and 4: smoke is not what runs low.
std::int32_t fighting_stock(const soldier& member, std::int32_t slot) {
    const auto& kinds = member.ammunition[at(slot)];
    return kinds[0] + kinds[1] + kinds[2] + kinds[4];
}

bool is_resupply_order(std::int32_t kind) {
    return kind == Defend || kind == Ambush || kind == Hide;
}

// The source gives, kind by kind, what the receiver lacks of his full load, no more than it holds.
bool take_from(soldier& receiver, std::int32_t receiverSlot, soldier& source, std::int32_t sourceSlot) {
    bool took = false;
    for (std::int32_t kind = 0; kind < kAmmunitionKinds; ++kind) {
        std::int32_t& held = source.ammunition[at(sourceSlot)][at(kind)];
        std::int32_t& own = receiver.ammunition[at(receiverSlot)][at(kind)];
        // A man holding more than his full load gives a negative `wanted`, so nothing moves. With
        // a full load of 60, 45 held and 10 on the source, 15 are wanted and 10 change hands.
        const std::int32_t wanted = receiver.unit_row[full_load_column(receiverSlot, kind)] - own;
        const std::int32_t given = std::min(wanted, held);
        if (given > 0) {
            own += given;
            held -= given;
            took = true;
        }
    }
    return took;
}

bool resupply_from(soldier& receiver, soldier& source) {
    bool took = false;
    for (std::int32_t slot = 0; slot < kCarriedSlots; ++slot) {
        const weapon_instance* own = weapon_instance_at(receiver.weapons[at(slot)]);
        if (own == nullptr || (own->flags & kNoResupply) != 0) {
            continue;
        }
        // Slots need not correspond: what counts is the same weapon row, and several matching
        // source slots may each contribute until the load is full.
        for (std::int32_t from = 0; from < kCarriedSlots; ++from) {
            const weapon_instance* theirs = weapon_instance_at(source.weapons[at(from)]);
            if (theirs != nullptr && theirs->weapon_row == own->weapon_row) {
                // The call stands before `|| took`; the other way round, the first success would
                // short-circuit every later transfer. The return below follows the same order.
                took = take_from(receiver, slot, source, from) || took;
            }
        }
    }
    // Thrown items need no matching weapon, so this slot is exchanged outside the loop.
    return take_from(receiver, kThrownSlot, source, kThrownSlot) || took;
}

bool fixed_morale() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    const bool training = scenario_instance != nullptr && scenario_instance->training_game != 0;
    return training || (options != nullptr && options->fixedMorale);
}

} // namespace

void soldier::think() {
    if (IsActive(life_state)) {
        think_prelude(*this);
        if (out_of_action == 0 && out_of_play == 0) {
            if (timer_due(orders.morale.timer)) {
                morale_test(*this);
            }
            order_step();
            periodic_checks(*this);
        }
    }
    // The mark is cleared even for a man who is riding or no longer active, so it never outlasts
    // one thought. His state is tested again because the steps above may have changed it.
    if (crowded != 0) {
        if (IsActive(life_state) && riding == 0) {
            step_aside(*this);
        }
        crowded = 0;
    }
}

bool soldier::set_morale_level(std::int32_t level) {
    // An invalid level is refused before anything is written, so level, strength and delay always
    // change together.
    if (!morale_table::ValidLevel(level)) {
        return false;
    }
    morale_level = level;
    // The old state must be saved before the next line overwrites it.
    orders.morale.previous_state = orders.morale.state;
    orders.morale.state = level;
    // Integer per mille: a factor of 800 on a rating of 500 gives a strength of 400.
    morale_strength = morale_table::morale_factor(level) * facts.ratings[2] / kPerMille;
    delay_factor = morale_table::fire_delay_factor(level);
    return true;
}

void think_prelude(soldier& member) {
    member.square_threat = combat::square_threat(member);
    watch_ammunition(member);
    if (timer_due(member.engaged_timer)) {
        member.engaged_by = 0;
        restart_timer(member.engaged_timer, kEngagedPeriod);
    }
    // The flag belongs to the group, so whichever member thinks first after the timer runs out
    // clears it for all. Unlike the engaged timer above, this one is not restarted here.
    if (full_group* group = group_at(member.identity.group_index);
        group != nullptr && timer_due(group->under_fire_timer)) {
        group->under_fire = 0;
    }
}

void watch_ammunition(soldier& member) {
    const std::int32_t slot = member.preferred_slot;
    if (slot < 0 || slot >= kCarriedSlots) {
        return;
    }
    weapon_instance* weapon = weapon_instance_at(member.weapons[at(slot)]);
    // An estimate of 0 or less switches the watch off for this weapon, including its resupply
    // attempts.
    if (weapon == nullptr || weapon->stock_estimate <= 0) {
        return;
    }
    const std::int32_t threshold = weapon->stock_estimate;
    std::int32_t stock = fighting_stock(member, slot);
    // Resupply comes before the marks are set, so a man who refills in time posts nothing. With a
    // threshold of 30, a stock of 30 already counts as low; gaining 20 makes 50 and clears the low
    // mark, while a gain that leaves him at 30 or below keeps it and prevents a repeated message.
    if ((weapon->low_mark != 0 || stock <= threshold) && resupply_from_fallen(member)) {
        stock = fighting_stock(member, slot);
        if (stock > threshold) {
            weapon->low_mark = 0;
        }
        if (stock > 0 || weapon->is_loaded()) {
            weapon->out_mark = 0;
        }
    }
    const auto post = [&](std::int32_t type) {
        if (scenario_instance != nullptr) {
            scenario_instance->messages.PostSoldierEvent(type, member.identity.soldier_index);
        }
    };
    if (weapon->low_mark == 0 && stock <= threshold) {
        weapon->low_mark = 1;
        post(battle_message::kLowOnAmmo);
    }
    // An empty stock alone is not enough: while the weapon is still loaded, he does not count as
    // out.
    if (weapon->out_mark == 0 && stock == 0 && !weapon->is_loaded()) {
        weapon->out_mark = 1;
        post(battle_message::kOutOfAmmo);
    }
}

bool resupply_from_fallen(soldier& member) {
    full_group* group = group_at(member.identity.group_index);
    if (group == nullptr || !is_resupply_order(combat::current_order_kind(*group, false)) || member.kind != 0 ||
        member.riding != 0 || !timer_due(member.resupply_timer)) {
        return false;
    }
    bool took = false;
    for (int index = 0; index < table_marks.soldiers; ++index) {
        soldier* source = soldier_table[at(index)];
        if (source == nullptr || source == &member || IsActive(source->life_state) || source->kind != 0 ||
            source->riding != 0 || source->identity.side != member.identity.side ||
            whole_unit_distance(source->position, member.position) > kResupplyReach) {
            continue;
        }
        took = resupply_from(member, *source) || took;
    }
    // Restarted even when nothing was found, so the search through the whole soldier table runs at
    // most once per period for each man. The early return above leaves the timer alone, so a
    // change of orders can still trigger a search at once.
    restart_timer(member.resupply_timer, kResupplyPeriod);
    return took;
}

std::int32_t leadership_bonus(const soldier& member) {
    std::int32_t bestRank = -1;
    for (int index = 0; index < table_marks.soldiers; ++index) {
        const soldier* leader = soldier_table[at(index)];
        if (leader == nullptr || !IsActive(leader->life_state) || leader->kind != 0 ||
            leader->identity.side != member.identity.side) {
            continue;
        }
        const std::int32_t rank = leader->facts.ratings[0];
        // Rank is compared before distance, and only a leader within the radius of his own rank
        // counts; a higher one too far away does not hide a lower one in reach. The soldier
        // himself is not excluded.
        if (rank > bestRank && larger_axis_distance(leader->position, member.position) <=
                                   static_cast<float>(morale_table::leadership_radius(rank))) {
            bestRank = rank;
        }
    }
    return bestRank < 0 ? 0 : morale_table::leadership_bonus(bestRank);
}

// Strength 400 with bonus 250 is led to 500, and a type factor of 900 makes 450. If r2 leaves 50,
// the threat is 100 and r1 leaves 30, the value is 450 + 50 - 100 - 30 = 370. The product is taken
// in 64 bits, and a bonus of 0 or less leaves the strength as it is.
std::int32_t morale_test_value(std::int32_t strength, std::int32_t bonus, std::int32_t typeFactor, std::int32_t threat,
                               std::int32_t r1, std::int32_t r2) {
    const std::int64_t led = bonus > 0 ? std::int64_t{strength} * (bonus + kPerMille) / kPerMille : strength;
    return static_cast<std::int32_t>(led * typeFactor / kPerMille) + r2 % kMoraleSpread - threat - r1 % kMoraleSpread;
}

void morale_test(soldier& member) {
    const full_group* group = group_at(member.identity.group_index);
    // A group state other than Normal or Broken suspends the individual test for its members.
    const bool groupRules =
        group != nullptr && group->orders.morale.state != Normal && group->orders.morale.state != Broken;
    if (!groupRules && member.kind == 0 && !fixed_morale()) {
        const std::int32_t bonus = leadership_bonus(member);
        const std::int32_t typeCode = group != nullptr ? group_type_code(group->type_index) : kNone;
        // Two separate statements fix the order of the draws; as arguments of one call their order
        // would be unspecified.
        const std::int32_t r1 = QN_Util::CountedCRand();
        const std::int32_t r2 = QN_Util::CountedCRand();
        const std::int32_t v = morale_test_value(
            member.morale_strength, bonus, morale_table::group_type_factor(typeCode), member.square_threat, r1, r2);
        std::int32_t level = member.morale_level;
        // Higher levels are worse, and each test moves him one step at most. With strength 400, a
        // value of 370 exceeds 200 and may improve him, while 0 to 200 changes nothing. The third
        // random draw happens only in the improving case.
        if (v < 0) {
            level = std::min(level + 1, morale_table::kWorstLevel);
        } else if (v > member.morale_strength / 2) {
            std::int32_t chance = morale_table::improve_chance(member.morale_level);
            if (member.riding != 0 && member.morale_level <= 2) {
                chance /= 2;
            }
            if (QN_Util::CountedCRand() % kPerMille < chance) {
                level = std::max(level - 1, morale_table::kBestLevel);
            }
        }
        // Setting an unchanged level would overwrite `previous_state` with the current one and
        // lose the earlier state.
        if (level != member.morale_level) {
            member.set_morale_level(level);
        }
    }
    // Restarted even when the test was skipped; otherwise it would stay due at every thought.
    restart_timer(member.orders.morale.timer, kMoralePeriod);
}

} // namespace battle
