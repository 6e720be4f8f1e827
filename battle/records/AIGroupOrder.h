#pragma once

#include "battle/records/BattleLimits.h"
#include "battle/records/Waypoint.h"
#include "engine/core/math/Vector.h"
#include "util/StateHash.h"

#include <cstdint>

namespace battle {

enum GroupOrderKind : std::int32_t {
    Assault = 0,
    March = 1,
    Caution = 2,
    Defend = 3,
    Ambush = 4,
    Hide = 5,
    SmokeAtPoint = 6,
    FireAtGroup = 7,
    FireAtPoint = 8,
};

// One order of a group, a team or a soldier. A plain value: copied member by member, never streamed.
struct AIGroupOrder {
    static constexpr engine::Vector3 kUnsetPoint{-1.0f, -1.0f, -1.0f};

    AIGroupOrder() = default;
    AIGroupOrder(const AIGroupOrder&) = default;
    AIGroupOrder& operator=(const AIGroupOrder&) = default;
    virtual ~AIGroupOrder() = default;

    void Reset() { *this = AIGroupOrder(); }

    // Each setter unsets the whole order first and fills it only for a kind it accepts: true exactly then.
    bool SetPointOrder(std::int32_t kind, std::int32_t issueTurn, const engine::Vector3& point);
    bool SetFireAtPointOrder(std::int32_t kind, std::int32_t issueTurn, const engine::Vector3& point);
    bool SetFireAtGroupOrder(std::int32_t kind, std::int32_t issueTurn, GroupIndex targetGroup);
    bool SetAroundTargetOrder(std::int32_t kind, std::int32_t issueTurn, std::int32_t facing, std::int32_t radius,
                              std::int32_t arc);

    bool IsMove() const { return valid != 0 && kind >= Assault && kind <= Caution; }

    // Inline: an order list hashes its orders with its lanes in registers.
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::uint8_t valid = 0;
    std::int32_t kind = kNone;
    // Low 32 bits of the turn the order was issued in.
    std::int32_t issue_turn = kNone;
    std::int32_t id_a = kNone;
    std::int32_t id_b = kNone;
    // Where the members actually head; the dispatcher rewrites it for move orders.
    engine::Vector3 point = kUnsetPoint;
    // The point as ordered.
    engine::Vector3 goal_point = kUnsetPoint;
    // Whole degrees: 0 along -z, 90 along +x.
    std::int32_t facing = kNone;
    std::int32_t radius = kNone;
    std::int32_t arc = kNone;
    GroupIndex target_group = kNone;

private:
    // What every setter does first: unset the order, then take the kind and turn when the kind is accepted.
    bool Start(bool accepted, std::int32_t newKind, std::int32_t issueTurn);
};

inline void AIGroupOrder::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddUInt32(valid);
    hasher.AddInt32(kind);
    hasher.AddInt32(issue_turn);
    hasher.AddInt32(id_a);
    hasher.AddInt32(id_b);
    battle::AddToStateHash(hasher, point);
    battle::AddToStateHash(hasher, goal_point);
    hasher.AddInt32(facing);
    hasher.AddInt32(radius);
    hasher.AddInt32(arc);
    hasher.AddInt32(target_group);
}

} // namespace battle
