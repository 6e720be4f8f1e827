#pragma once

#include <array>
#include <cstdint>

// What each order type of the order placement draws and sends: the marker type of its legs, the commit that turns a
// click into a network order, and the kind that order carries.
enum class OrderCommit { None, Move, Fire, AttackLocation, Defend, Deploy, Support };

struct OrderTypeRow {
    std::int32_t markerType;
    OrderCommit commit;
    std::int32_t kind;
};

// By order type 0-12; type 0 places nothing.
inline constexpr std::array<OrderTypeRow, 13> kOrderTypeRows{{
    {-1, OrderCommit::None, -1},
    {0, OrderCommit::Move, 0},
    {1, OrderCommit::Move, 1},
    {2, OrderCommit::Move, 2},
    {4, OrderCommit::Fire, 0},
    {5, OrderCommit::Defend, 0},
    {6, OrderCommit::Defend, 1},
    {7, OrderCommit::Defend, 2},
    {8, OrderCommit::AttackLocation, 1},
    {3, OrderCommit::Deploy, 3},
    {9, OrderCommit::Support, 0},
    {9, OrderCommit::Support, 1},
    {9, OrderCommit::Support, 2},
}};

// The row of an order type; type 0's for a type outside 0-12.
inline const OrderTypeRow& OrderTypeRowOf(std::int32_t type) {
    return type >= 0 && type < static_cast<std::int32_t>(kOrderTypeRows.size())
               ? kOrderTypeRows[static_cast<std::size_t>(type)]
               : kOrderTypeRows[0];
}
