/*
 * Works out a soldier's rank class and ratings, and fills his record either from a predecessor or
 * as a new recruit. Carrying over falls back to recruiting when the predecessor cannot return.
 * Recruiting draws a name and then randomises the ratings from the unit profile, the group's
 * quality class and the rank already stored with the ratings, so that rank has to be set
 * beforehand.
 */
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Soldier.h"
#include "battle/records/SoldierSetup.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/SoldierNames.h"
#include "gamedata/TypeTables.h"
#include "util/RandomDraws.h"

#include <string_view>

namespace battle {
namespace {

constexpr int kRank = 0;
constexpr int kMoraleRating = 2;
constexpr int kFirstRating = 1;
constexpr int kLastRating = 7;
// The unit's profile holds ratings 1-7 from this slot on.
constexpr int kFirstProfileRating = 8;
constexpr int kQualityClassSlot = 16;
constexpr std::array<std::int32_t, 6> kQualityBonus{-100, -50, 0, 25, 50, 75};
constexpr std::int32_t kPointsPerRank = 20;
constexpr std::int32_t kVariation = 150;

constexpr std::int32_t kSeniorRank = 7;
constexpr std::int32_t kNonCommissionedRank = 5;
constexpr std::int32_t kSeniorClass = 4;
constexpr std::int32_t kRidingJuniorClass = 2;
constexpr std::int32_t kRidingSeniorClass = 5;
constexpr std::int32_t kNonCommissionedClass = 1;
constexpr std::int32_t kPrivateClass = 0;

// The quality bonus goes to these ratings only.
constexpr bool takes_quality(int rating) {
    return rating == 2 || rating == 3 || rating == 4 || rating == 7;
}

std::int32_t group_quality_class(const soldier& member) {
    const full_group* group = group_at(member.identity.group_index);
    const RV_GameSystem::GroupRecord* type = group != nullptr ? group_type(group->type_index) : nullptr;
    return type != nullptr ? (*type)[kQualityClassSlot] : kNone;
}

bool fixed_ratings() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return options != nullptr && options->noSoldierVariation;
}

} // namespace

// Classes outside 0 to 5 earn nothing, while class 0 costs 100 points and class 5 adds 75.
std::int32_t quality_bonus(std::int32_t qualityClass) {
    return qualityClass >= 0 && qualityClass < std::ssize(kQualityBonus)
               ? kQualityBonus[static_cast<std::size_t>(qualityClass)]
               : 0;
}

// The first match wins, so rank 7 gives class 4 whether he rides or not. Below that, rank 5 gives
// class 5 when riding and 1 on foot, and rank 4 gives 2 or 0. A vehicle also has its stored rank
// reset to 0.
void soldier::set_rank_class() {
    std::int32_t& rank = facts.ratings[kRank];
    if (is_vehicle()) {
        rank = 0;
        facts.rank_class = kNone;
    } else if (rank >= kSeniorRank) {
        facts.rank_class = kSeniorClass;
    } else if (riding != 0) {
        facts.rank_class = rank < kNonCommissionedRank ? kRidingJuniorClass : kRidingSeniorClass;
    } else {
        facts.rank_class = rank >= kNonCommissionedRank ? kNonCommissionedClass : kPrivateClass;
    }
}

void soldier::randomise_ratings() {
    const std::int32_t quality = quality_bonus(group_quality_class(*this));
    const RV_GameSystem::UnitDataBase& units = RV_GameSystem::Unit_data_base;
    if (facts.unit_class >= 0 && facts.unit_class < units.count) {
        const RV_GameSystem::SoldierFacts& profile = units.templates[static_cast<std::size_t>(facts.unit_class)];
        for (int rating = kFirstRating; rating <= kLastRating; ++rating) {
            facts.ratings[static_cast<std::size_t>(rating)] = profile[kFirstProfileRating + rating - kFirstRating];
        }
        // Needed here as well as at the end, because fixed ratings return before the variation is
        // added.
        morale_strength = facts.ratings[kMoraleRating];
    }
    if (fixed_ratings()) {
        return;
    }
    const std::int32_t base = facts.ratings[kRank] * kPointsPerRank;
    for (int rating = kFirstRating; rating <= kLastRating; ++rating) {
        // Two draws are made for each rating, first the size and then the sign, giving -149 to
        // 149. Changing their number or order shifts the results of later draws from the same
        // generator.
        std::int32_t spread = QN_Util::CountedCRand() % kVariation;
        if (QN_Util::CountedCRand() % 2 == 0) {
            spread = -spread;
        }
        // Raised from the profile value just taken: setting the rating to the variation alone would throw the
        // profile away.
        std::int32_t& value = facts.ratings[static_cast<std::size_t>(rating)];
        // With a profile value of 500, rank 3, quality class 5 and a spread of -40, rating 2
        // becomes 500 + 60 - 40 + 75 = 595; rating 1 takes no quality and becomes 520.
        value += base + spread + (takes_quality(rating) ? quality : 0);
    }
    morale_strength = facts.ratings[kMoraleRating];
}

void soldier::carry_over_from(const soldier& previous, bool keepRank) {
    const bool canReturn = !previous.is_vehicle() && previous.life_state != kWounded &&
                           previous.life_state != kIncapacitated && previous.life_state != kDead &&
                           previous.out_of_action == 0;
    if (!canReturn) {
        new_recruit();
        return;
    }
    give_name(previous.name());
    // keepRank means this soldier's own stored rank stays; otherwise he takes his predecessor's.
    // The other ratings are copied either way.
    if (!keepRank) {
        facts.ratings[kRank] = previous.facts.ratings[kRank];
    }
    for (int rating = kFirstRating; rating <= kLastRating; ++rating) {
        facts.ratings[static_cast<std::size_t>(rating)] = previous.facts.ratings[static_cast<std::size_t>(rating)];
    }
    facts.action_counts = previous.facts.action_counts;
    facts.medals = previous.facts.medals;
    life_state = kFit;
    out_of_action = 0;
}

void soldier::new_recruit() {
    stream_version = 0;
    RV_GameSystem::SoldierName drawn{};
    RV_GameSystem::PickRandomName(identity.nationality, drawn);
    give_name(std::string_view(drawn.data()));
    // The stored rank is not reset here, and it raises every rating by 20 points a rank unless
    // ratings are fixed.
    randomise_ratings();
    facts.action_counts = {};
    facts.medals = {};
    life_state = kFit;
    out_of_action = 0;
}

} // namespace battle
