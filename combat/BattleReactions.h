#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace battle {
class soldier;
}

// What the battle does about combat's outcomes: its messages, a team's reaction to a member under fire, wounded or
// out of action, and a soldier's speed level. The base class posts the messages to the battle's queue; until the
// battle's thinking installs its own, it queues no reaction and only records the speed level.
namespace combat {

namespace team_reaction {
constexpr std::int32_t kUnderFire = 1;
constexpr std::int32_t kWounded = 4;
constexpr std::int32_t kOutOfAction = 6;
} // namespace team_reaction

class BattleReactions {
public:
    virtual ~BattleReactions() = default;

    // Types of battle::battle_message; nothing without a battle.
    virtual void post_soldier_event(std::int32_t type, std::int32_t soldierIndex);
    virtual void post_vehicle_event(std::int32_t type, std::int32_t teamRecord);
    // A group message about one of its soldiers: the mine he set off.
    virtual void post_group_event(std::int32_t type, std::int32_t groupIndex, std::int32_t soldierIndex);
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
