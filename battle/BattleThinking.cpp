#include "battle/BattleThinking.h"

#include "battle/BattleNeighbours.h"
#include "battle/FullGroup.h"
#include "battle/GridPoint.h"
#include "battle/Scenario.h"
#include "battle/Soldier.h"
#include "battle/Team.h"
#include "util/VectorAngles.h"

#include <cstddef>

namespace battle {
namespace {

constexpr float kDegreesPerRadian = 57.295776f;

} // namespace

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

void BattleThinking::take_up_default_order(full_group& group, std::int32_t issueTurn) {
    group.stop_soldiers();
    if (group.threat_heading < 0.0f) {
        group.threat_heading = QN_Util::VectorYaw(neighbours().side_reference_vector(group.side));
    }
    const auto facing = static_cast<std::int32_t>(group.threat_heading * kDegreesPerRadian);
    AIGroupOrder& order = group.orders.current_order;
    order.SetAroundTargetOrder(Defend, issueTurn, facing, kDefaultRadius, kDefaultArc);
    for (team* member = group.first_team; member != nullptr; member = member->next_in_group) {
        member->orders.current_order = order;
    }
    // The offset counter counts every soldier of the chain, fit or not.
    std::size_t next = 0;
    for (soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        const std::int32_t turned = facing + full_group::kFacingOffsets[next];
        next = (next + 1) % full_group::kFacingOffsets.size();
        if (IsActive(member->life_state)) {
            member->orders.current_order.SetAroundTargetOrder(Defend, issueTurn, turned, kDefaultRadius, kDefaultArc);
        }
    }
    const engine::Vector3 point = defended_point(group.centre, facing, kDefaultRadius);
    for (team* member = group.first_team; member != nullptr; member = member->next_in_group) {
        member->defend_at(point, kDefaultRadius);
    }
    group.set_done(false);
}

} // namespace battle
