#pragma once

#include "util/String.h"

namespace battle {

// The texts battle messages are composed of: string ids 75-119 of the program's string table. Suffixes start with
// a blank, and " ignoring order." with two.
namespace message_text {
constexpr int kAllied = 75;
constexpr int kAxis = 76;
constexpr int kBattleBegun = 77;
constexpr int kBattleEnded = 78;
constexpr int kCapturedLocation = 79;
constexpr int kLostLocation = 80;
constexpr int kCapturedAllLocations = 81;
constexpr int kBroken = 82;
constexpr int kRouted = 83;
constexpr int kRallied = 84;
constexpr int kSurrendered = 85;
constexpr int kBerserk = 86;
constexpr int kNoLongerBerserk = 87;
constexpr int kDestroysTarget = 88;
constexpr int kGroupDestroyed = 89;
constexpr int kIgnoringOrder = 90;
constexpr int kUnderFire = 91;
constexpr int kTakingLosses = 92;
constexpr int kAtObjective = 93;
constexpr int kDefending = 94;
constexpr int kWounded = 95;
constexpr int kIncapacitated = 96;
constexpr int kDead = 97;
constexpr int kLowOnAmmo = 98;
constexpr int kOutOfAmmo = 99;
constexpr int kDamaged = 100;
constexpr int kImmobilized = 101;
// Loaded with the others; no message uses it.
constexpr int kVehicleDestroyed = 102;
constexpr int kArtilleryBarrage = 103;
constexpr int kAirAttack = 104;
constexpr int kNavalBarrage = 105;
constexpr int kCalledIn = 106;
constexpr int kIncoming = 107;
constexpr int kOrderedAssault = 108;
constexpr int kOrderedMove = 109;
constexpr int kOrderedSneak = 110;
constexpr int kOrderedDeploy = 111;
constexpr int kOrderedDefend = 112;
constexpr int kOrderedAttack = 113;
constexpr int kOrderedSmoke = 114;
constexpr int kTriggeredMine = 115;
constexpr int kOrderedAmbush = 116;
constexpr int kOrderedHide = 117;
constexpr int kAmbushing = 118;
constexpr int kHiding = 119;

constexpr int kFirst = kAllied;
constexpr int kLast = kHiding;
} // namespace message_text

// The text of one of those ids, read from the string table once for the whole run; empty for any other id.
const QN_Util::String& battle_message_text(int id);

} // namespace battle
