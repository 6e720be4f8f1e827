#pragma once

#include <cstdint>

namespace battle {

using GroupIndex = std::int32_t;
using TeamIndex = std::int32_t;
using SoldierIndex = std::int32_t;
using TeamRecordIndex = std::int32_t;
using WeaponInstanceIndex = std::int32_t;
using GroupTypeId = std::int32_t;
using Side = std::int32_t;

constexpr std::int32_t kNone = -1;

// The battle's tables never grow: a battle holds at most this many of each object.
constexpr int kMaxGroups = 280;
constexpr int kMaxTeams = 280;
constexpr int kMaxSoldiers = 280;
constexpr int kMaxTeamRecords = 280;
constexpr int kMaxWeaponInstances = 2000;

// A group's or a team's waypoints: the legs of its present move order.
constexpr int kWaypointCount = 40;
// Slots 0-2 hold carried weapons, 3 thrown items, 4 bare hands.
constexpr int kWeaponSlots = 5;
constexpr int kAmmunitionKinds = 5;
constexpr int kThrownSlot = 3;
constexpr int kBareHandsSlot = 4;
constexpr int kSmokeKind = 3;
// Life states of a soldier.
constexpr std::int32_t kFit = 1;
constexpr std::int32_t kWounded = 2;
constexpr std::int32_t kIncapacitated = 3;
constexpr std::int32_t kDead = 4;

constexpr bool IsActive(std::int32_t lifeState) {
    return lifeState == kFit || lifeState == kWounded;
}
constexpr bool IsPresent(std::int32_t lifeState) {
    return lifeState >= kFit && lifeState <= kIncapacitated;
}

} // namespace battle
