#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace battle {
class soldier;
}

// What the battle does about combat's outcomes: its messages, a team's reaction to a member under fire, wounded or
// out of action, and a soldier's speed level. The battle's own installs them; until then the base class stands in:
// it posts nothing, queues no reaction and only records the speed level.
namespace combat {

namespace battle_message {
constexpr std::int32_t kWounded = 35;
constexpr std::int32_t kIncapacitated = 36;
constexpr std::int32_t kDead = 37;
constexpr std::int32_t kVehicleDamaged = 40;
constexpr std::int32_t kVehicleImmobilized = 41;
constexpr std::int32_t kVehicleDestroyed = 42;
} // namespace battle_message

namespace group_event {
// " has triggered a mine!"
constexpr std::int32_t kTriggeredMine = 21;
} // namespace group_event

namespace team_reaction {
constexpr std::int32_t kUnderFire = 1;
constexpr std::int32_t kWounded = 4;
constexpr std::int32_t kOutOfAction = 6;
} // namespace team_reaction

class BattleReactions {
public:
    virtual ~BattleReactions() = default;

    virtual void post_soldier_event(std::int32_t /*type*/, std::int32_t /*soldierIndex*/) {}
    virtual void post_vehicle_event(std::int32_t /*type*/, std::int32_t /*teamRecord*/) {}
    // A message of the soldier's group about him (the group's messages come with group thinking).
    virtual void post_group_event(std::int32_t /*type*/, std::int32_t /*groupIndex*/, std::int32_t /*soldierIndex*/) {}
    virtual void queue_team_action(battle::soldier& /*member*/, std::int32_t /*step*/) {}
    // The group's mode; a wounded man of a group in mode 2 keeps his pace.
    virtual std::int32_t group_mode(std::int32_t /*groupIndex*/) { return 0; }
    // Level 0-6.
    virtual void set_speed_level(battle::soldier& member, std::int32_t level);
};

inline QN_Util::Installed<BattleReactions> battleReactions;

// The installed reactions, or the stand-in.
BattleReactions& battle_reactions();

} // namespace combat
