#pragma once

#include "net/NetNeighbours.h"

#include <cstdint>

namespace QN_Net {

class Event;
class Order;
class PointOrder;

// Who issued an order, which decides what its `player` names.
enum class OrderIssuer { Person, Computer };

// The side whose groups an order may command. A person's orders, and every support call, name a player slot in
// `player`, whose side it is; the computer's other orders in single play name their task force's side itself. -1
// when the slot or side does not exist. The host's check of a client's orders and the battle's dispatcher both ask
// here.
std::int32_t CommandedSide(const Order& order, OrderIssuer issuer, const PlayerRoles& roles);

// True when every selected group exists and is of that side (an empty selection commands nobody's groups).
bool SelectionIsOfSide(const Order& order, std::int32_t side, const NetBattle& battle);

// Holds a point order's target inside the battle's map; nothing without a battle.
void ClampTargetToMap(PointOrder& order, const NetBattle& battle);

// The host's judgement of one event of a client's frame.
enum class ClientEventVerdict { Accept, Drop, ProtocolError };

// Classes outside what a client may send are a protocol error. An accepted event is stamped with the client's
// slot, but for a system chat line addressed to the client alone; an order for groups not all of the client's side, or
// a support call for another slot, is dropped.
ClientEventVerdict CheckClientEvent(Event& event, const PlayerRoles& roles, const NetBattle& battle);

} // namespace QN_Net
