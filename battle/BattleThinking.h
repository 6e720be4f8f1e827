#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>
#include <vector>

namespace battle {

class full_group;
class soldier;

// What the battle's thinking brings to orders and the scheduler: a soldier's and a group's thinking, the support-fire
// missions, and the battle messages. The base class fires the battle's support missions and posts to its message queue;
// until thinking installs its own, nobody thinks.
class BattleThinking {
public:
    // Support orders by kind.
    static constexpr std::int32_t kBarrage = 0;
    static constexpr std::int32_t kLineStrike = 1;
    static constexpr std::int32_t kSmokeMission = 2;

    virtual ~BattleThinking() = default;

    virtual void think_soldier(soldier& /*member*/) {}
    virtual void think_group(full_group& /*group*/) {}
    // The battle's missions whose time has come.
    virtual void update_support_fire();
    // A support call of a player slot by kind (barrage, line strike, smoke): true when its mission was taken.
    virtual bool support_order(std::int32_t kind, std::int32_t playerSlot, const engine::Vector3& point);
    // To the battle's message queue.
    virtual void post_battle_message(std::int32_t type, Side side);
    virtual void post_group_event(std::int32_t type, GroupIndex group);
};

inline QN_Util::Installed<BattleThinking> battleThinking;

// The installed thinking, or the stand-in.
BattleThinking& thinking();

} // namespace battle
