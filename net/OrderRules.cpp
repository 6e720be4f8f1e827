/*
 * Decides whose groups an order may command and what the host accepts from a client.
 * CheckClientEvent filters an event by class, stamps it with the client's slot and then, for
 * orders to groups, compares the selection with the side that slot plays. The side lookup and the
 * map clamp stand apart from that path, so order execution can use them too. No state is kept
 * here: roles and battle are passed in, and the event is corrected in place.
 */
#include "net/OrderRules.h"

#include "net/Chat.h"
#include "net/Order.h"
#include "net/TaskForceData.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace QN_Net {
namespace {

constexpr std::int32_t kClientSlot = 1;

// What a client may put in its frames; anything else would act with the host's authority.
constexpr std::array<std::string_view, 21> kClientClasses{"OrderMove",
                                                          "OrderAttackGroup",
                                                          "OrderAttackLocation",
                                                          "OrderDefend",
                                                          "OrderSupport",
                                                          "EventStartGame",
                                                          "EventPauseGame",
                                                          "EventUnpauseGame",
                                                          "EventSurrender",
                                                          "EventDataLoaded",
                                                          "EventPhaseChange",
                                                          "EventEndBattle",
                                                          "EventContinueOp",
                                                          "EventPlayerQuit",
                                                          "EventClientCanceled",
                                                          "EventFileMissing",
                                                          "EventPlayerReadyAgain",
                                                          "Chat",
                                                          "TaskForceData",
                                                          "MedalData",
                                                          "DataChecksum"};

// The match is on the exact class name, not on kinship: listing a base class would not admit its
// subclasses, so a new order class needs its own entry.
bool ClientMaySend(const Event& event) {
    const std::string_view name = event.GetClassInfo()->name;
    return std::find(kClientClasses.begin(), kClientClasses.end(), name) != kClientClasses.end();
}

// A system line the client's machine wrote for its own log (the other player back in the lobby): only the client
// files it, so it misleads nobody else and stays the system's.
bool IsOwnSystemLine(const Event& event) {
    // The exact class test comes first because the cast to Chat relies on it.
    return event.GetClassInfo() == &Chat::classInfo && event.player == Event::kNobody &&
           static_cast<const Chat&>(event).recipient == kClientSlot;
}

} // namespace

// The same number can mean different sides. If slot 1 plays side 0, a person's order with `player`
// 1 commands side 0, while a computer's move order with `player` 1 commands side 1.
std::int32_t CommandedSide(const Order& order, OrderIssuer issuer, const PlayerRoles& roles) {
    const bool namesSlot = issuer == OrderIssuer::Person || order.IsKindOf(&OrderSupport::classInfo);
    if (namesSlot) {
        return roles.GetPlayerSide(order.player);
    }
    return order.player == 0 || order.player == 1 ? order.player : -1;
}

bool SelectionIsOfSide(const Order& order, std::int32_t side, const NetBattle& battle) {
    const auto& groups = order.selection.GetGroups();
    // The test for a negative side is essential: GroupSide answers -1 for a missing group, which
    // would otherwise match a side of -1. An empty selection passes for a valid side.
    return side >= 0 && std::all_of(groups.begin(), groups.end(),
                                    [&](std::int32_t group) { return battle.GroupSide(group) == side; });
}

// Only x and z are held; the height in y stays as given. With an extent of 0 to 1000 in x, a
// target at 1200 moves to 1000.
void ClampTargetToMap(PointOrder& order, const NetBattle& battle) {
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
    if (battle.MapExtent(minX, minZ, maxX, maxZ)) {
        order.target.x = std::clamp(order.target.x, minX, maxX);
        order.target.z = std::clamp(order.target.z, minZ, maxZ);
    }
}

ClientEventVerdict CheckClientEvent(Event& event, const PlayerRoles& roles, const NetBattle& battle) {
    if (!ClientMaySend(event)) {
        return ClientEventVerdict::ProtocolError;
    }
    // Has to precede the stamping below, which would overwrite the named slot with 1 and hide the
    // mismatch.
    if (event.IsKindOf(&OrderSupport::classInfo) && event.player != kClientSlot) {
        return ClientEventVerdict::Drop;
    }
    // Stamping comes before the side check, so CommandedSide looks up the client's own slot and
    // not the one the event named. A dropped order has therefore been changed already.
    if (!IsOwnSystemLine(event)) {
        event.player = kClientSlot;
    }
    // A client speaks for its own force only, whatever slot it names.
    if (event.GetClassInfo() == &TaskForceData::classInfo) {
        static_cast<TaskForceData&>(event).sender_slot = kClientSlot;
    }
    // Support calls are left out since they act through their slot, settled above, and not through
    // selected groups. The issuer is given as Person so that `player` is read as a slot.
    if (event.IsKindOf(&Order::classInfo) && !event.IsKindOf(&OrderSupport::classInfo)) {
        const auto& order = static_cast<const Order&>(event);
        if (!SelectionIsOfSide(order, CommandedSide(order, OrderIssuer::Person, roles), battle)) {
            return ClientEventVerdict::Drop;
        }
    }
    return ClientEventVerdict::Accept;
}

} // namespace QN_Net
