/*
 * Settles a finished battle and stores or reloads the player slots. EndBattle stops the players
 * and, once per battle, hands out the awards; for these GetBattleResult has ComputeBattleResults
 * rate both slots from GetBattleScore and keep the levels in results_. ReadPlayers takes back the
 * records WritePlayers put in a stream, and changes the slots only after all of them have passed
 * its checks.
 */
#include "ai/MapManager.h"
#include "ai/PlayerManager.h"
#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/TypeTables.h"
#include "util/CheckedTruncation.h"
#include "util/ObjectStream.h"

#include <algorithm>
#include <array>
#include <climits>

namespace RVI {
namespace {

constexpr std::int32_t kOperationGame = 1;
constexpr std::int32_t kCampaignGame = 2;
constexpr std::int32_t kRaisedScore = 0;
constexpr std::int32_t kLoweredScore = 2;
constexpr float kMinorRatio = 0.5f;
// Read as the float it always was (0.89999998), so that a quotient just under 0.9 stays a minor result.
constexpr float kDrawRatio = 0.9f;

// The side's score factor choice scales a value, the product truncated toward zero.
std::int32_t Scaled(std::int32_t value, std::int32_t choice) {
    if (choice == kRaisedScore) {
        return QN_Util::SaturatedTruncation(static_cast<double>(value) * 1.25);
    }
    if (choice == kLoweredScore) {
        return QN_Util::SaturatedTruncation(static_cast<double>(value) * 0.75);
    }
    return value;
}

// Answers 1, which Scaled leaves unchanged, without options or for a side that has no entry in
// scoreHandicap.
std::int32_t ScoreChoice(Side side) {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options == nullptr || side < 0 || side > 1) {
        return 1;
    }
    return options->scoreHandicap[static_cast<std::size_t>(side)];
}

bool IsKnownList(const GroupList& list) {
    for (int k = 0; k < list.GetCount(); ++k) {
        const GroupList::Entry& entry = list.GetEntry(k);
        if (entry.groupType < 0 || entry.groupType >= RV_GameSystem::Group_data_base.count || entry.count < 0 ||
            entry.reserveCount < 0) {
            return false;
        }
    }
    return true;
}

} // namespace

void CPlayerManager::EndBattle() {
    // Given before the checks below, so the machine gets the end input even without a battle or
    // when it is already settled.
    machine_.GiveInput(kEndInput);
    battle::scenario* battle = battle::scenario_instance;
    if (battle == nullptr || battleSettled_) {
        return;
    }
    // The awards and the carry-over belong to the battle, however often its screen unloads.
    battleSettled_ = true;
    battle->mark_lost_vehicles();
    battle->award_experience();
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options != nullptr && (options->gameType == kOperationGame || options->gameType == kCampaignGame)) {
        battle->carry_over_forces();
    }
    for (std::int32_t slot = 0; slot < GetPlayerCount(); ++slot) {
        battle->award_medals(GetPlayerSide(slot), GetBattleResult(slot), IsHumanSlot(slot));
    }
}

// Needs both slots, since it compares them. On an early return here results_ keeps what it had,
// which is kNoResult for slots just appended.
void CPlayerManager::ComputeBattleResults() {
    const battle::scenario* battle = battle::scenario_instance;
    if (battle == nullptr || GetPlayerCount() != kSlots) {
        return;
    }
    // A side marked as the loser decides the result outright, and the scores are not looked at.
    if (battle->losing_side != battle::kNone) {
        for (std::int32_t slot = 0; slot < kSlots; ++slot) {
            results_[static_cast<std::size_t>(slot)] =
                GetPlayerSide(slot) == battle->losing_side ? kMajorDefeat : kMajorVictory;
        }
        return;
    }
    std::array<std::int32_t, kSlots> scores{};
    for (std::int32_t slot = 0; slot < kSlots; ++slot) {
        scores[static_cast<std::size_t>(slot)] = GetBattleScore(slot);
    }
    std::int32_t best = 0;
    std::int32_t bestScore = 0;
    for (std::int32_t slot = 0; slot < kSlots; ++slot) {
        if (scores[static_cast<std::size_t>(slot)] > bestScore) {
            bestScore = scores[static_cast<std::size_t>(slot)];
            best = slot;
        }
    }
    // With no score above zero nothing is rated; the check also keeps zero out of the division
    // below.
    if (bestScore <= 0) {
        return;
    }
    const std::int32_t other = 1 - best;
    // The lower score divided by the higher sets the level. Against 1000, a score of 400 gives 0.4
    // and a major result, 500 gives 0.5 and a minor one, 950 gives 0.95 and a draw. Equal positive
    // scores leave best at slot 0, but their ratio of 1 makes a draw.
    const float ratio = static_cast<float>(scores[static_cast<std::size_t>(other)]) / static_cast<float>(bestScore);
    std::int32_t& bestResult = results_[static_cast<std::size_t>(best)];
    std::int32_t& otherResult = results_[static_cast<std::size_t>(other)];
    if (ratio < kMinorRatio) {
        bestResult = kMajorVictory;
        otherResult = kMajorDefeat;
    } else if (ratio < kDrawRatio) {
        bestResult = kMinorVictory;
        otherResult = kMinorDefeat;
    } else {
        bestResult = otherResult = kDraw;
    }
}

std::int32_t CPlayerManager::GetBattleScore(std::int32_t slot) const {
    const CPlayer* player = GetPlayer(slot);
    if (player == nullptr) {
        return 0;
    }
    const Side side = player->GetSide();
    const std::int32_t choice = ScoreChoice(side);
    const std::int32_t victory = theMapManager != nullptr ? theMapManager->GetVictoryPoints(side) : 0;
    // Each part is scaled and truncated on its own: with the raised factor, 3 and 3 give 3 + 3 =
    // 6, where scaling their sum would give 7. The sum is made in 64 bits and capped at INT32_MAX.
    const std::int64_t score = std::int64_t{Scaled(victory, choice)} + Scaled(player->GetForceValue(), choice);
    return static_cast<std::int32_t>(std::min<std::int64_t>(score, INT32_MAX));
}

// Rates again on every call, so the answer follows the current scores. The bound is the size of
// results_, which still holds its levels after ReleasePlayers.
std::int32_t CPlayerManager::GetBattleResult(std::int32_t slot) {
    ComputeBattleResults();
    if (slot < 0 || slot >= static_cast<std::int32_t>(results_.size())) {
        return kNoResult;
    }
    return results_[static_cast<std::size_t>(slot)];
}

// Stops at the first player the stream refuses, so some may already be added when the answer is
// false. Slots go out in order, as ReadPlayers demands.
bool CPlayerManager::WritePlayers(QN_Util::ObjectStream& stream) const {
    for (const QN_Util::RefPtr<CPlayer>& player : players_) {
        if (!stream.AddObject(player.Get())) {
            return false;
        }
    }
    return true;
}

std::int32_t CPlayerManager::ReadPlayers(const QN_Util::String& fileName) {
    if (QN_Util::FileSizeOf(fileName) < 1) {
        return 0;
    }
    QN_Util::ObjectStream stream;
    const bool loaded = stream.LoadFile(fileName);
    std::deque<QN_Util::RefPtr<CPlayer>> read;
    for (int k = 0; k < stream.GetObjectCount(); ++k) {
        QN_Util::Object* object = stream.GetObject(k);
        if (object != nullptr && object->IsKindOf(&CPlayer::classInfo)) {
            read.push_back(static_cast<CPlayer*>(object));
        }
    }
    // Only the two slots whole replace the ones the screens hold: anything else would leave a slot missing, doubled
    // or naming groups that do not exist.
    bool whole = loaded && read.size() == kSlots;
    for (std::size_t slot = 0; whole && slot < read.size(); ++slot) {
        const CPlayer& player = *read[slot];
        // The order counts too: a record of slot 1 followed by one of slot 0 is refused.
        whole = player.GetSlot() == static_cast<std::int32_t>(slot) && IsKnownList(read[slot]->GetForce()) &&
                IsKnownList(read[slot]->GetAvailable());
    }
    if (!whole) {
        return kNoResult;
    }
    // The old players go only now; AppendPlayer then starts the new slots with kNoResult.
    ClearPlayers();
    for (QN_Util::RefPtr<CPlayer>& player : read) {
        AppendPlayer(std::move(player));
    }
    return GetPlayerCount();
}

} // namespace RVI
