#pragma once

#include "battle/SelectList.h"
#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>

namespace battle {

// The classes of order event the dispatcher knows.
enum class OrderClass : std::int32_t { Move, Defend, AttackLocation, AttackGroup, Support, Other };

// An order event as the network layer hands it over: only these fields and its turn decide what it does, so that
// both machines do the same with it.
struct OrderEvent {
    static constexpr std::int32_t kDeploy = 3;
    // Support calls by kind.
    static constexpr std::int32_t kBarrage = 0;
    static constexpr std::int32_t kLineStrike = 1;
    static constexpr std::int32_t kSmokeMission = 2;

    OrderClass order_class = OrderClass::Other;
    QN_AI::SelectList selection;
    std::uint8_t append = 0;
    std::int64_t turn = 0;
    std::int32_t kind = kNone;
    engine::Vector3 position{};
    GroupIndex target_group = kNone;
    // The player slot that called a support mission.
    std::int32_t player = kNone;
    // The sides whose groups it may command (-1 unused); a selected group of another side is passed over.
    std::array<Side, 2> commanded_sides{kNone, kNone};
};

// False after the battle's end, for a selection without its primary group, or when any selected group did not
// take the order; a support call before the start is dropped and counts as done.
bool apply_order_event(const OrderEvent& event);
bool apply_move_order(const OrderEvent& event);
bool apply_defend_order(const OrderEvent& event);
bool apply_attack_location_order(const OrderEvent& event);
bool apply_attack_group_order(const OrderEvent& event);

} // namespace battle
