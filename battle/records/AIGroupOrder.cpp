/*
 * Fills an order as a move, a fire order or a hold around a place. The setters differ in the kinds
 * they accept and the fields they write, while Start does their shared part. Fields that a setter
 * does not write stay unset.
 */
#include "battle/records/AIGroupOrder.h"

namespace battle {

bool AIGroupOrder::Start(bool accepted, std::int32_t newKind, std::int32_t issueTurn) {
    Reset();
    if (!accepted) {
        return false;
    }
    valid = 1;
    kind = newKind;
    issue_turn = issueTurn;
    return true;
}

bool AIGroupOrder::SetPointOrder(std::int32_t newKind, std::int32_t issueTurn, const engine::Vector3& target) {
    // Relies on the move kinds being numbered without a gap, 0 to 2.
    if (!Start(newKind >= Assault && newKind <= Caution, newKind, issueTurn)) {
        return false;
    }
    point = target;
    goal_point = target;
    return true;
}

bool AIGroupOrder::SetFireAtPointOrder(std::int32_t newKind, std::int32_t issueTurn, const engine::Vector3& target) {
    if (!Start(newKind == SmokeAtPoint || newKind == FireAtPoint, newKind, issueTurn)) {
        return false;
    }
    point = target;
    goal_point = target;
    return true;
}

bool AIGroupOrder::SetFireAtGroupOrder(std::int32_t newKind, std::int32_t issueTurn, GroupIndex targetGroup) {
    // Smoke is accepted here as well as at a point; given a group, it leaves both points unset.
    if (!Start(newKind == SmokeAtPoint || newKind == FireAtGroup, newKind, issueTurn)) {
        return false;
    }
    target_group = targetGroup;
    return true;
}

bool AIGroupOrder::SetAroundTargetOrder(std::int32_t newKind, std::int32_t issueTurn, std::int32_t newFacing,
                                        std::int32_t newRadius, std::int32_t newArc) {
    // Accepts kinds 3 to 5, again by their numbering.
    if (!Start(newKind >= Defend && newKind <= Hide, newKind, issueTurn)) {
        return false;
    }
    facing = newFacing;
    radius = newRadius;
    arc = newArc;
    return true;
}

} // namespace battle
