#pragma once

#include <cstdint>

// Postures, the action and animation-request numbers that movement queues and reads, and the model sets of heavy
// weapons.
namespace battle::posture {

constexpr std::int32_t kProne = 0;
constexpr std::int32_t kCrouching = 1;
constexpr std::int32_t kStanding = 2;

// Prone to standing: the postures that index per-posture tables.
constexpr bool OnFoot(std::int32_t posture) {
    return posture >= kProne && posture <= kStanding;
}

} // namespace battle::posture

namespace battle::unit_action {

constexpr std::int32_t kIdle = 1;
constexpr std::int32_t kWait = 2;
constexpr std::int32_t kTurning = 4;
constexpr std::int32_t kPause = 12;
constexpr std::int32_t kFiring = 13;
constexpr std::int32_t kGoingDown = 14;
constexpr std::int32_t kFirstMoving = 20;
constexpr std::int32_t kMove = 21;
constexpr std::int32_t kLastMoving = 22;
// Taken with sound 801 at his position; a walk ending meanwhile changes nothing.
constexpr std::int32_t kSignal = 23;
constexpr std::int32_t kImmobilized = 24;
constexpr std::int32_t kDestroyed = 25;
constexpr std::int32_t kFalling = 26;

// Entries of the animation-request kind (type -1).
constexpr std::int32_t kRequest = -1;
constexpr std::int32_t kInsertAction = 206;
constexpr std::int32_t kStanceChange = 210;
constexpr std::int32_t kOverWall = 53;
// The stop of a kind-1 vehicle's turn.
constexpr std::int32_t kTurnStop = -91;

// Model sets 5, 7 and 11-19 carry heavy weapons: they neither lie down nor stand up.
constexpr bool IsHeavyWeaponSet(std::int32_t modelSet) {
    return modelSet == 5 || modelSet == 7 || (modelSet >= 11 && modelSet <= 19);
}

} // namespace battle::unit_action
