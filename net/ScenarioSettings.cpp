/*
 * Converts the options record to a fixed block of bytes and back. Packing and applying share one
 * table of offsets, so a field moved there moves for both. Applying holds numbers to their ranges
 * before they reach the options, and looks up the manager's time limit and turn length only for
 * choices that lie inside the tables. Integers are built and split by shifts, so the layout does
 * not depend on the machine's own byte order.
 */
#include "net/ScenarioSettings.h"

#include "net/NetManager.h"

#include <algorithm>

namespace QN_Net {
namespace {

// Offsets within the block.
constexpr std::size_t kGameType = 0;
// Integers take four bytes and flags one; the gaps, such as 34 and 35 after the flag at 33, are
// filler. Both machines must use the same offsets.
constexpr std::size_t kTimeLimit = 4;
constexpr std::size_t kGameSpeed = 8;
constexpr std::size_t kScoreFactor0 = 12;
constexpr std::size_t kScoreFactor1 = 16;
constexpr std::size_t kFixedMorale = 20;
constexpr std::size_t kNoVariation = 21;
constexpr std::size_t kAllVisible = 22;
constexpr std::size_t kHoldToWin = 23;
constexpr std::size_t kLocalSide = 24;
constexpr std::size_t kMissionNumber = 28;
constexpr std::size_t kSavedGame = 32;
constexpr std::size_t kAutoPause = 33;
constexpr std::size_t kAutoPauseInterval = 36;
constexpr std::size_t kOrdersWhilePaused = 40;
constexpr std::size_t kLineStrikeDelay = 44;
constexpr std::size_t kBarrageDelay = 48;
// Bytes 52 to 55 end the block exactly, so another four-byte field needs a larger
// ScenarioSettings.
constexpr std::size_t kSmokeDelay = 52;

constexpr std::int32_t kLastGameType = 3;
// The last index of kTimeLimitMs, and the fallback for a choice outside that table.
constexpr std::int32_t kNoTimeLimit = 3;
// Bounds the game speed and both score handicaps; it is also the last index of kTurnLengthMs, so
// the two must change together.
constexpr std::int32_t kLastChoice = 2;
constexpr std::int32_t kLastMissionNumber = 9;
constexpr std::int32_t kMinAutoPause = 10;
constexpr std::int32_t kMaxAutoPause = 120;
// Indexed by time limit choice: 15, 30 and 45 minutes in milliseconds, then -1 for no limit.
constexpr std::array<std::int32_t, 4> kTimeLimitMs{900000, 1800000, 2700000, -1};
constexpr std::array<std::int32_t, 3> kTurnLengthMs{100, 67, 35};

// Stores the lowest byte first: 300, or 0x012C, becomes 2C 01 00 00. `at + 3` must lie inside the
// block.
void PutInt(ScenarioSettings& block, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        block[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t GetUint(const ScenarioSettings& block, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Widened before the shift, since a byte would otherwise promote to signed int and FF
        // shifted by 24 would reach the sign bit.
        value |= static_cast<std::uint32_t>(block[at + i]) << (8 * i);
    }
    return value;
}

// Reverses the unsigned cast made when packing: FF FF FF FF comes back as -1, so range checks must
// also test below 0.
std::int32_t GetInt(const ScenarioSettings& block, std::size_t at) {
    return static_cast<std::int32_t>(GetUint(block, at));
}

bool InChoices(std::int32_t value) {
    return value >= 0 && value <= kLastChoice;
}

// Clamped as unsigned: four FF bytes give kMaxDelayMs, where a signed reading would be -1 and fall
// to the lower bound.
std::uint32_t ClampedDelay(const ScenarioSettings& block, std::size_t at) {
    return std::clamp(GetUint(block, at), QN_AI::AIOptionsC::kMinDelayMs, QN_AI::AIOptionsC::kMaxDelayMs);
}

} // namespace

ScenarioSettings PackScenarioSettings(const QN_AI::AIOptionsC& options) {
    ScenarioSettings block{};
    PutInt(block, kGameType, static_cast<std::uint32_t>(options.gameType));
    PutInt(block, kTimeLimit, static_cast<std::uint32_t>(options.timeLimitChoice));
    PutInt(block, kGameSpeed, static_cast<std::uint32_t>(options.gameSpeed));
    PutInt(block, kScoreFactor0, static_cast<std::uint32_t>(options.scoreHandicap[0]));
    PutInt(block, kScoreFactor1, static_cast<std::uint32_t>(options.scoreHandicap[1]));
    block[kFixedMorale] = options.fixedMorale ? 1 : 0;
    block[kNoVariation] = options.noSoldierVariation ? 1 : 0;
    block[kAllVisible] = options.allEnemiesVisible ? 1 : 0;
    block[kHoldToWin] = options.announceEndCountdown ? 1 : 0;
    PutInt(block, kLocalSide, static_cast<std::uint32_t>(options.localSide));
    // The offset named kMissionNumber carries accuracyLevel, and ApplyScenarioSettings reads it
    // back into the same member.
    PutInt(block, kMissionNumber, static_cast<std::uint32_t>(options.accuracyLevel));
    block[kSavedGame] = options.isSavedGame ? 1 : 0;
    block[kAutoPause] = options.autoPause ? 1 : 0;
    PutInt(block, kAutoPauseInterval, static_cast<std::uint32_t>(options.autoPauseInterval));
    block[kOrdersWhilePaused] = options.ordersWhilePaused ? 1 : 0;
    PutInt(block, kLineStrikeDelay, options.lineStrikeDelay);
    PutInt(block, kBarrageDelay, options.barrageDelay);
    PutInt(block, kSmokeDelay, options.smokeDelay);
    return block;
}

// Returned unchecked; ScenarioData::Accepts relies on seeing the raw value to refuse a side other
// than 0 or 1.
std::int32_t SentSide(const ScenarioSettings& settings) {
    return GetInt(settings, kLocalSide);
}

std::int32_t SentGameType(const ScenarioSettings& settings) {
    return GetInt(settings, kGameType);
}

void ApplyScenarioSettings(const ScenarioSettings& settings, QN_AI::AIOptionsC& options, NetManager* manager) {
    const std::int32_t gameType = GetInt(settings, kGameType);
    // An unknown type becomes 0, not the nearest valid one: 7 gives 0, not 3.
    options.gameType = gameType >= 0 && gameType <= kLastGameType ? gameType : 0;
    const std::int32_t timeLimit = GetInt(settings, kTimeLimit);
    const bool knownLimit = timeLimit >= 0 && timeLimit <= kNoTimeLimit;
    options.timeLimitChoice = knownLimit ? timeLimit : kNoTimeLimit;
    const std::int32_t speed = GetInt(settings, kGameSpeed);
    options.gameSpeed = std::clamp(speed, 0, kLastChoice);
    if (manager != nullptr && knownLimit) {
        manager->SetTimeLimit(kTimeLimitMs[static_cast<std::size_t>(timeLimit)]);
    }
    // Tests the value as sent, not the clamped one: a speed of 9 sets the option to 2 but leaves
    // the turn length alone.
    if (manager != nullptr && InChoices(speed)) {
        manager->SetTurnLength(kTurnLengthMs[static_cast<std::size_t>(speed)]);
    }
    const std::array<std::size_t, 2> factors{kScoreFactor0, kScoreFactor1};
    for (std::size_t side = 0; side < factors.size(); ++side) {
        // A handicap outside 0 to 2 is skipped, not clamped: if the option holds 1, a sent 5
        // leaves it at 1.
        if (InChoices(GetInt(settings, factors[side]))) {
            options.scoreHandicap[side] = GetInt(settings, factors[side]);
        }
    }
    options.fixedMorale = settings[kFixedMorale] != 0;
    options.noSoldierVariation = settings[kNoVariation] != 0;
    options.allEnemiesVisible = settings[kAllVisible] != 0;
    options.announceEndCountdown = settings[kHoldToWin] != 0;
    if (manager != nullptr) {
        // Copies the option just taken, so it must follow that assignment.
        manager->captureAllEndsBattle = options.announceEndCountdown;
    }
    options.accuracyLevel = std::clamp(GetInt(settings, kMissionNumber), 0, kLastMissionNumber);
    options.isSavedGame = settings[kSavedGame] != 0;
    options.autoPause = settings[kAutoPause] != 0;
    // A sent 5 becomes 10 and 500 becomes 120.
    options.autoPauseInterval = std::clamp(GetInt(settings, kAutoPauseInterval), kMinAutoPause, kMaxAutoPause);
    options.ordersWhilePaused = settings[kOrdersWhilePaused] != 0;
    options.lineStrikeDelay = ClampedDelay(settings, kLineStrikeDelay);
    options.barrageDelay = ClampedDelay(settings, kBarrageDelay);
    options.smokeDelay = ClampedDelay(settings, kSmokeDelay);
}

} // namespace QN_Net
