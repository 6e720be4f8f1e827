/*
 * Moves a group between its morale states each time it is judged. Judgement gathers the levels of
 * the men on foot and proposes a state from losses, contact, nearby groups and chance, without
 * changing the group. judge_morale checks the proposal against the table of allowed steps, records
 * the state and its cause, passes a level back to the men, disbands a group that surrendered, asks
 * for a new plan and posts the message. The timer is restarted whether or not a state was
 * proposed.
 */
#include "battle/records/GroupMorale.h"
#include "battle/OtherSide.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/ThinkClock.h"
#include "combat/SoldierMoves.h"
#include "gamedata/AIOptionsC.h"
#include "util/RandomDraws.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace battle {
namespace {

constexpr std::int32_t kMoraleStates = Eliminated + 1;
constexpr std::uint32_t kJudgementPeriodMs = 15000;
// An eliminated group gets no further candidate, so it is looked at once an hour instead of every
// 15 seconds.
constexpr std::uint32_t kEliminatedPeriodMs = 3600000;
constexpr std::int64_t kRallyQuietMs = 60000;
constexpr float kCorneredReach = 20.0f;
constexpr std::int32_t kWorstLevel = 6;
constexpr std::int32_t kSteadyLevel = 3;
constexpr std::int32_t kBreakChance = 250;
constexpr std::int32_t kBerserkChance = 50;
constexpr std::int32_t kPerMille = 1000;
constexpr std::int32_t kNoCandidate = kNone;

// Bit n of a row: state n may follow.
constexpr std::array<std::uint8_t, kMoraleStates> kAllowedNext{
    0b111110, 0b111101, 0b100011, 0b110000, 0b100000, 0b000000,
};

// Shifts the row of `from` until the bit of `to` is lowest. From 2 to 1, 0b100011 becomes 0b10001
// and the step is allowed; from 2 to 3 it becomes 0b100 and is refused. No row has its own bit
// set, so a state cannot follow itself, and values outside the table are refused before they index
// it.
bool allowed(std::int32_t from, std::int32_t to) {
    return from >= 0 && from < kMoraleStates && to >= 0 && to < kMoraleStates &&
           (kAllowedNext[static_cast<std::size_t>(from)] >> to & 1U) != 0;
}

// What the members' own morale becomes on entering a state.
std::int32_t member_level(std::int32_t state, std::int32_t previous) {
    switch (state) {
        case Normal:
            // Men coming down from berserk start at 1, one level better than the 2 that a rally
            // from broken gives.
            return previous == Berserk ? 1 : 2;
        case Broken:
            return 4;
        case Berserk:
            return 0;
        default:
            return kWorstLevel;
    }
}

std::int32_t state_message(std::int32_t state, std::int32_t previous) {
    switch (state) {
        case Normal:
            return previous == Berserk ? battle_message::kGroupNoLongerBerserk : battle_message::kGroupRallied;
        case Broken:
            return battle_message::kGroupBroken;
        case Berserk:
            return battle_message::kGroupBerserk;
        case Routed:
            return battle_message::kGroupRouted;
        case Surrendered:
            return battle_message::kGroupSurrendered;
        default:
            // Elimination ends up here, and judge_morale posts no message for kNone.
            return kNone;
    }
}

bool chance(std::int32_t perMille) {
    // The remainder runs from 0 to 999, so 250 is true for 0 to 249, one time in four. Each call
    // takes a draw, so the tests placed before it also decide how many draws a judgement uses.
    return QN_Util::CountedCRand() % kPerMille < perMille;
}

// The morale of the men on foot, in levels 0 (best) to 6.
struct MemberLevels {
    // The starting values are also the result for a group with nobody on foot: lowest 6, no steady
    // man, active_all_worst true. Such a group cannot hold or rally by its men.
    std::int32_t lowest = kWorstLevel;
    std::int32_t at_worst = 0;
    std::int32_t steady = 0;
    bool active_all_worst = true;
};

MemberLevels member_levels(const full_group& group) {
    MemberLevels levels;
    for (const soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (member->is_vehicle()) {
            continue;
        }
        // The lowest level and both counts include men who are no longer active; active_all_worst
        // alone looks at the active ones.
        levels.lowest = std::min(levels.lowest, member->morale_level);
        levels.at_worst += member->morale_level == kWorstLevel ? 1 : 0;
        levels.steady += member->morale_level <= kSteadyLevel ? 1 : 0;
        if (IsActive(member->life_state) && member->morale_level != kWorstLevel) {
            levels.active_all_worst = false;
        }
    }
    return levels;
}

bool morale_fixed() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    // Options or a scenario that are not there count as not fixing morale.
    return (options != nullptr && options->fixedMorale) ||
           (scenario_instance != nullptr && scenario_instance->training_game != 0);
}

class Judgement {
public:
    // The levels are taken once here, so a Judgement describes the group as it was when
    // constructed and should not be kept after the men's levels change.
    explicit Judgement(full_group& group) : group_(group), levels_(member_levels(group)) {}

    // The order of the tests matters: losses come before the fixed-morale test, so a destroyed
    // group is eliminated, and one that lost its vehicle routs or surrenders, even when morale is
    // fixed.
    std::int32_t candidate() const {
        const std::int32_t state = group_.orders.morale.state;
        if (state == Eliminated) {
            return kNoCandidate;
        }
        if (group_.group_state == full_group::kDestroyed) {
            return Eliminated;
        }
        // A group already routed or surrendered is not sent there again; it goes on to the
        // ordinary tests, where a routed one can still surrender.
        if (group_.group_state == full_group::kVehicleDestroyed && state != Routed && state != Surrendered) {
            return cornered() ? Surrendered : Routed;
        }
        if (morale_fixed()) {
            return kNoCandidate;
        }
        switch (state) {
            case Normal:
                if (!breaks()) {
                    return kNoCandidate;
                }
                // A second draw, made only after the first has broken the group: 25% times 5%
                // gives 1.25% berserk and 23.75% broken for a group on foot that does not hold.
                return turns_berserk() ? Berserk : Broken;
            case Broken:
                if (routs()) {
                    return cornered() ? Surrendered : Routed;
                }
                return rallies() ? Normal : kNoCandidate;
            case Berserk: {
                const full_group* cause = group_.orders.CauseGroup();
                // Berserk lasts as long as the group that caused it is in action. After that the
                // group returns to normal if it can rally and is broken if not.
                if (cause != nullptr && cause->group_state == full_group::kInAction) {
                    return kNoCandidate;
                }
                return rallies() ? Normal : Broken;
            }
            case Routed:
                return cornered() ? Surrendered : kNoCandidate;
            default:
                return kNoCandidate;
        }
    }

private:
    bool breaks() const {
        if (group_.in_contact == 0) {
            return false;
        }
        // The half is rounded down: with an initial strength of 9 the limit is 4, so three men at
        // the worst level still hold and four do not. At least one man must also be at level 3 or
        // better.
        const bool holds = levels_.lowest <= kSteadyLevel && levels_.at_worst < group_.initial_strength / 2;
        return !holds && chance(kBreakChance);
    }

    bool turns_berserk() const { return !group_.is_vehicle_group() && chance(kBerserkChance); }

    bool routs() const { return levels_.active_all_worst && group_.in_contact != 0; }

    bool rallies() const {
        // Signed 64-bit values keep the difference negative if the last contact is later than the
        // clock reading; an unsigned subtraction would wrap to a huge quiet time.
        const std::int64_t quiet =
            static_cast<std::int64_t>(game_clock_now()) - static_cast<std::int64_t>(group_.last_contact_time);
        // Exactly 60000 ms is not yet enough, and one man at level 3 or better is needed to rally
        // the rest.
        return quiet > kRallyQuietMs && group_.in_contact == 0 && levels_.steady > 0;
    }

    // An enemy group in action stands close and no friendly one does.
    bool cornered() const {
        bool enemyNear = false;
        // The mark bounds the part of the table that is searched, and slots within it may be
        // empty.
        for (int index = 0; index < table_marks.groups; ++index) {
            const full_group* other = group_table[static_cast<std::size_t>(index)];
            if (other == nullptr || other == &group_ || other->group_state != full_group::kInAction ||
                chebyshev_distance_f(other->centre, group_.centre) >= kCorneredReach) {
                continue;
            }
            if (other->side == group_.side && other->group_index != group_.group_index) {
                // One friendly group in reach settles the matter, even when an enemy was found
                // earlier in the table; that is why the loop does not stop at the first enemy.
                return false;
            }
            enemyNear = enemyNear || (other->side != group_.side && other->side == OtherSide(group_.side));
        }
        return enemyNear;
    }

    full_group& group_;
    MemberLevels levels_;
};

// Tries the sources in turn: the threatening group, the group of the attacking team, then the
// target of the first active soldier whose target is active too. It reads the new state, so a
// return to normal clears the cause.
GroupIndex cause_group_of(const full_group& group) {
    if (group.orders.morale.state == Normal) {
        return kNone;
    }
    if (group.threat_group != nullptr && group.threat_group->group_state == full_group::kInAction) {
        return group.threat_group->group_index;
    }
    if (group.attacking_team != nullptr && group.attacking_team->team_state == 0) {
        return group.attacking_team->group_index;
    }
    for (const soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        const soldier* target = soldier_at(member->chosen_target);
        if (IsActive(member->life_state) && target != nullptr && IsActive(target->life_state)) {
            return target->identity.group_index;
        }
    }
    return kNone;
}

void set_member_levels(full_group& group) {
    const MoraleRecord& morale = group.orders.morale;
    // The level depends on both the present and the previous state, so the two must be written
    // before this runs.
    const std::int32_t level = member_level(morale.state, morale.previous_state);
    for (soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (IsActive(member->life_state) && (morale.state != Broken || member->orders.morale.state < level)) {
            member->set_morale_level(level);
        }
    }
}

// A surrender: every man still present goes out of action where he stands, and the group leaves the battle.
void disband(full_group& group) {
    for (team* member = group.first_team; member != nullptr; member = member->next_in_group) {
        // The men are reached through their teams. The next link is read after the call, so
        // incapacitate must leave the team's list intact.
        for (soldier* man = member->first_soldier; man != nullptr; man = man->next_in_team) {
            if (IsPresent(man->life_state)) {
                combat::incapacitate(*man);
            }
        }
        member->team_state = team::kReleased;
    }
    group.group_state = full_group::kOutOfBattle;
}

} // namespace

void full_group::judge_morale() {
    MoraleRecord& morale = orders.morale;
    const std::int32_t candidate = Judgement(*this).candidate();
    if (candidate != kNoCandidate) {
        if (allowed(morale.state, candidate)) {
            // Saved before it is overwritten, because the men's level and the message both tell a
            // rally from the end of a berserk spell by it.
            morale.previous_state = morale.state;
            morale.state = candidate;
        }
        morale.cause_group = cause_group_of(*this);
        // A group its vehicle or its men were lost from stays written off.
        if (group_state < kVehicleDestroyed) {
            group_state = morale.state == Surrendered ? kOutOfBattle : kInAction;
        }
        // Comes before the disbanding, which puts the men out of action: levels are set on active
        // men only, so the other order would leave them at their old ones.
        set_member_levels(*this);
        if (morale.state == Surrendered) {
            disband(*this);
        }
        orders.replan = 1;
        const std::int32_t message = state_message(morale.state, morale.previous_state);
        if (message != kNone) {
            post_group_event(message, group_index);
        }
    }
    restart_timer(morale.timer, morale.state == Eliminated ? kEliminatedPeriodMs : kJudgementPeriodMs);
}

} // namespace battle
