/*
 * Passes support-fire orders, their updates and battle messages on to the battle that
 * scenario_instance points at. The pointer is tested on each call, so with no battle loaded a
 * message or update is dropped and an order is refused.
 */
#include "battle/BattleThinking.h"

#include "battle/records/Scenario.h"

namespace battle {

BattleThinking& thinking() {
    return QN_Util::InstalledOrStandIn(battleThinking);
}

void BattleThinking::update_support_fire() {
    if (scenario_instance != nullptr) {
        scenario_instance->update_support_fire();
    }
}

bool BattleThinking::support_order(std::int32_t kind, std::int32_t playerSlot, const engine::Vector3& point) {
    if (scenario_instance == nullptr) {
        return false;
    }
    // A kind outside the three constants, such as 3, gives false, the same answer as having no
    // battle, so the caller cannot tell the two apart.
    switch (kind) {
        case kBarrage:
            return scenario_instance->order_barrage(playerSlot, point);
        case kLineStrike:
            return scenario_instance->order_line_strike(playerSlot, point);
        case kSmokeMission:
            return scenario_instance->order_smoke(playerSlot, point);
        default:
            return false;
    }
}

void BattleThinking::post_battle_message(std::int32_t type, Side side) {
    if (scenario_instance != nullptr) {
        scenario_instance->messages.PostSideEvent(type, side);
    }
}

void BattleThinking::post_group_event(std::int32_t type, GroupIndex group) {
    if (scenario_instance != nullptr) {
        scenario_instance->messages.PostGroupEvent(type, group);
    }
}

} // namespace battle
