/*
 * Decides which medals a side may get after a battle, gives them out, and counts a side's losses.
 * award_medals first gives the wound medals, then turns the fit infantry and the result level into
 * a row of the medal table. Without the manual flag, hand_out_medals spends that row at once on
 * the best scorers. With it, the row is only loaded into medal_state, and later award_medal calls
 * give or take back single medals against that stock, which medals_left reads.
 */
#include "battle/records/Medals.h"

#include "battle/records/BattleLog.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "util/RandomDraws.h"

#include <algorithm>
#include <string>
#include <vector>

namespace battle {
namespace {

constexpr std::int32_t kLowestRow = kMedalRows - 1;
constexpr std::int32_t kOtherResultDivisor = 5;
// Each assignment takes one log entry, and no row lets a side assign more than the log holds.
static_assert(std::all_of(medal_table.begin(), medal_table.end(),
                          [](const MedalRow& row) { return row.limit <= kMedalLogEntries; }));

// Sides index the per-side arrays after a cast to std::size_t, where a negative side would become
// a huge index; the entry points check here first.
bool valid_side(Side side) {
    return side >= 0 && side < kMedalSides;
}

bool valid_award(std::int32_t kind) {
    return kind >= 0 && kind < kAwardKinds;
}

// A man in life states 1 to 3 counts as lost only when he is also out of action; any other state
// counts as lost by itself.
bool lost_in_battle(const soldier& member) {
    return member.life_state < 1 || member.life_state > 3 || member.out_of_action != 0;
}

// The side's infantryman at that index, null when the index names none.
soldier* infantry_of_side(Side side, SoldierIndex index) {
    if (index < 0 || index >= table_marks.soldiers) {
        return nullptr;
    }
    soldier* member = soldier_at(index);
    return member != nullptr && member->identity.side == side && !member->is_vehicle() ? member : nullptr;
}

// The draw adds 0 to 9, so it can reorder men whose scores lie close together. Counts of 2, 1, 0,
// 3 and 1 with a draw of 17 give 10 + 3 + 3 + 4 + 7 = 27. The sum is done in 64 bits so that large
// counts can't overflow.
std::int64_t medal_score(const soldier& member, std::int32_t draw) {
    const auto& c = member.facts.action_counts;
    return 5LL * c[0] + 3LL * (static_cast<std::int64_t>(c[1]) + c[2]) + c[3] + 4LL * c[4] + draw % 10;
}

// The computer player's medals, given at once: each round the best-scoring infantryman not yet rewarded takes the
// highest kind left in the row's stock.
void hand_out_medals(Side side, std::int32_t row, std::int32_t awards) {
    // A copy, so that spending it leaves the table as it is; medal_state is not touched on this
    // path.
    std::array<std::int32_t, kAwardKinds> stock = medal_table[static_cast<std::size_t>(row)].stock;
    std::vector<bool> rewarded(static_cast<std::size_t>(table_marks.soldiers), false);
    for (std::int32_t given = 0; given < awards; ++given) {
        soldier* winner = nullptr;
        std::int64_t best = 0;
        for (SoldierIndex index = 0; index < table_marks.soldiers; ++index) {
            soldier* member = infantry_of_side(side, index);
            if (member == nullptr) {
                continue;
            }
            // Every infantryman draws once a round, the rewarded too, so that both machines draw alike.
            const std::int64_t score = medal_score(*member, QN_Util::CountedCRand());
            // The strict comparison leaves a tie with the lower soldier index. The null test lets
            // the first candidate win whatever his score, even 0.
            if (!rewarded[static_cast<std::size_t>(index)] && (winner == nullptr || score > best)) {
                winner = member;
                best = score;
            }
        }
        // Kinds run from the highest down, so the first one with stock left is the best. Row 2,
        // with stock 0, 0, 1, 1, 2, gives kind 2, then 3, then 4 twice.
        const auto kind = std::find_if(stock.begin(), stock.end(), [](std::int32_t left) { return left > 0; });
        if (winner == nullptr || kind == stock.end()) {
            return;
        }
        winner->award_medal(static_cast<std::int32_t>(kind - stock.begin()));
        --*kind;
        rewarded[static_cast<std::size_t>(winner->identity.soldier_index)] = true;
    }
}

bool lost_vehicle_of_class(const team_record& record, Side side, std::int32_t crewClass) {
    return record.side == side && record.crew_class == crewClass &&
           (record.knocked_out != 0 || record.is_out_of_action());
}

} // namespace

MedalState::MedalState() {
    for (auto& entries : medal_log_soldiers) {
        // 0 is a valid soldier index and a valid kind, so an empty entry has to be marked with
        // kNone.
        entries.fill(kNone);
    }
    for (auto& entries : medal_log_kinds) {
        entries.fill(kNone);
    }
    // The lowest row has no stock and a limit of 0, which agrees with the zeroed stock and limit.
    // No medal can be given by hand until a row has been loaded.
    medal_row.fill(kLowestRow);
}

void MedalState::AddToStateHash(QN_Util::StateHasher& hasher) const {
    for (Side side = 0; side < kMedalSides; ++side) {
        const auto s = static_cast<std::size_t>(side);
        for (const std::int32_t left : medal_stock[s]) {
            hasher.AddInt32(left);
        }
        for (int entry = 0; entry < kMedalLogEntries; ++entry) {
            hasher.AddInt32(medal_log_soldiers[s][static_cast<std::size_t>(entry)]);
            hasher.AddInt32(medal_log_kinds[s][static_cast<std::size_t>(entry)]);
        }
        hasher.AddInt32(medal_row[s]);
        hasher.AddInt32(medal_limit[s]);
        hasher.AddInt32(medals_awarded[s]);
    }
}

std::int32_t medal_result_divisor(std::int32_t result) {
    switch (result) {
        case 1:
            return 4;
        case 2:
            return 3;
        case 3:
            return 2;
        case 4:
            return 1;
        default:
            return kOtherResultDivisor;
    }
}

// A better result divides by less and so reaches a higher row. With 45 fit men, result 4 gives 45
// and row 1, result 3 gives 22 and row 2, and result 1 gives 11 and row 3.
std::int32_t medal_row_for(std::int32_t fitInfantry, std::int32_t result) {
    const std::int32_t share = fitInfantry / medal_result_divisor(result);
    for (std::int32_t row = 0; row < kLowestRow; ++row) {
        if (share >= medal_thresholds[static_cast<std::size_t>(row)]) {
            return row;
        }
    }
    // The loop stops short of the last row, which takes whatever reached no threshold.
    return kLowestRow;
}

void scenario::award_medals(Side side, std::int32_t result, bool manual) {
    if (!valid_side(side)) {
        BattleLog("scenario: no medals for side " + std::to_string(side));
        return;
    }
    std::int32_t fit = 0;
    std::int32_t wounded = 0;
    for (SoldierIndex index = 0; index < table_marks.soldiers; ++index) {
        soldier* member = infantry_of_side(side, index);
        if (member == nullptr) {
            continue;
        }
        if (member->life_state >= 2 && member->life_state <= 4) {
            member->award_medal(kWoundMedal);
            ++wounded;
        } else {
            ++fit;
        }
    }
    // The wounded don't help to reach a row; they only raise the cap on the number of awards
    // below.
    const std::int32_t row = medal_row_for(fit, result);
    if (manual) {
        // With kNone as the soldier this hands out nothing: it loads the row's stock and limit and
        // empties the side's log.
        award_medal(side, kNone, row, true);
        return;
    }
    // There are never more rounds than infantrymen. With 3 fit men, 1 wounded and result 4, the
    // row is 5 and its limit of 1 decides.
    hand_out_medals(side, row, std::min(fit + wounded, medal_table[static_cast<std::size_t>(row)].limit));
}

// Does two jobs, chosen by the index: kNone resets the side to the row in kindOrRow, while a
// soldier's index gives him the kind in kindOrRow or takes it back.
bool scenario::award_medal(Side side, SoldierIndex index, std::int32_t kindOrRow, bool give) {
    if (!valid_side(side)) {
        return false;
    }
    MedalState& medals = medal_state;
    const auto s = static_cast<std::size_t>(side);
    if (index == kNone) {
        const bool validRow = kindOrRow >= 0 && kindOrRow < kMedalRows;
        // A row outside the table still resets the side, to the lowest row with nothing to give,
        // and the answer is then false.
        const std::int32_t row = validRow ? kindOrRow : kLowestRow;
        const MedalRow& values = medal_table[static_cast<std::size_t>(row)];
        medals.medal_row[s] = row;
        medals.medals_awarded[s] = 0;
        medals.medal_stock[s] = values.stock;
        medals.medal_limit[s] = values.limit;
        medals.medal_log_soldiers[s].fill(kNone);
        medals.medal_log_kinds[s].fill(kNone);
        return validRow;
    }
    soldier* member = infantry_of_side(side, index);
    if (member == nullptr || !valid_award(kindOrRow)) {
        return false;
    }
    const auto k = static_cast<std::size_t>(kindOrRow);
    std::int32_t& left = medals.medal_stock[s][k];
    std::int32_t& awarded = medals.medals_awarded[s];
    auto& soldiers = medals.medal_log_soldiers[s];
    auto& kinds = medals.medal_log_kinds[s];
    const bool holds = member->facts.medals[k] > 0;
    if (give) {
        if (awarded >= medals.medal_limit[s] || left <= 0) {
            // With the limit reached or the kind used up, the answer is still true for a man who
            // already holds the medal.
            return holds;
        }
        // A man gets a kind once; asking again answers true without using up stock or a log entry.
        if (!holds) {
            member->award_medal(kindOrRow);
            --left;
            // awarded is below the side's limit here, and no limit exceeds the log's length, so
            // the entry lies inside the log.
            soldiers[static_cast<std::size_t>(awarded)] = index;
            kinds[static_cast<std::size_t>(awarded)] = kindOrRow;
            ++awarded;
        }
        return true;
    }
    const std::int32_t full = medal_table[static_cast<std::size_t>(medals.medal_row[s])].stock[k];
    if (left >= full || awarded < 1) {
        return false;
    }
    for (int entry = 0; entry < kMedalLogEntries; ++entry) {
        if (soldiers[static_cast<std::size_t>(entry)] == index && kinds[static_cast<std::size_t>(entry)] == kindOrRow) {
            member->revoke_medal(kindOrRow);
            ++left;
            std::shift_left(soldiers.begin() + entry, soldiers.end(), 1);
            std::shift_left(kinds.begin() + entry, kinds.end(), 1);
            soldiers.back() = kNone;
            kinds.back() = kNone;
            break;
        }
    }
    return true;
}

std::int32_t scenario::medals_left(Side side, std::int32_t kind) const {
    if (!valid_side(side) || !valid_award(kind)) {
        return 0;
    }
    return medal_state.medal_stock[static_cast<std::size_t>(side)][static_cast<std::size_t>(kind)];
}

// Statistic 0 counts lost infantrymen, 1 lost half-tracks, 2 and 3 lost tanks; any other number
// answers kNone, which can't be mistaken for a count.
std::int32_t scenario::count_soldiers(Side side, std::int32_t statistic) const {
    std::int32_t count = 0;
    if (statistic == 0) {
        for (SoldierIndex index = 0; index < table_marks.soldiers; ++index) {
            const soldier* member = infantry_of_side(side, index);
            count += member != nullptr && lost_in_battle(*member) ? 1 : 0;
        }
        return count;
    }
    if (statistic < 1 || statistic > 3) {
        return kNone;
    }
    const std::int32_t crewClass = statistic == 1 ? team_record::kHalfTrackCrewClass : team_record::kTankCrewClass;
    for (TeamRecordIndex index = 0; index < table_marks.team_records; ++index) {
        const team_record* record = team_record_at(index);
        count += record != nullptr && lost_vehicle_of_class(*record, side, crewClass) ? 1 : 0;
    }
    return count;
}

} // namespace battle
