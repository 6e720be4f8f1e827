/*
 * Keeps orders in a fixed array whose used part is its first count entries, with current as the
 * index of the one being carried out. The public add methods wrap the matching order setter in a
 * lambda and pass it to Add, which picks the slot and updates both numbers. Chained moves build on
 * LastMove. The separate current_order is reset along with the list, while morale has its own
 * reset.
 */
#include "battle/records/AIGroupOrderList.h"

#include "battle/records/BattleTables.h"
#include "util/StateHash.h"

#include <algorithm>
#include <span>

namespace battle {

AIGroupOrderList::~AIGroupOrderList() {
    Clear();
    ResetMorale();
}

// The fill function gets the first unused slot and answers whether it took the kind. Appending to
// a list of 3 fills orders[3] and makes the count 4; if the fill refuses, the count stays 3 and
// the slot stays outside the list.
template <class Fill>
bool AIGroupOrderList::Add(bool append, Fill fill) {
    // Only an append can meet a full list, since a replacement sets the count to 0 before it picks
    // a slot.
    if (append && count == kCapacity) {
        return false;
    }
    if (!append) {
        for (AIGroupOrder& order : orders) {
            if (order.valid != 0) {
                order.Reset();
            }
        }
        count = 0;
        current = kNone;
    }
    const bool filled = fill(orders[static_cast<std::size_t>(count)]);
    if (filled) {
        ++count;
    }
    // After a refused replacement the list is empty although current is 0; IsValidOrder(0) still
    // answers false, because it checks the count.
    current = 0;
    return filled;
}

bool AIGroupOrderList::AddPointOrder(bool append, std::int32_t kind, std::int32_t issueTurn,
                                     const engine::Vector3& point) {
    return Add(append, [&](AIGroupOrder& order) { return order.SetPointOrder(kind, issueTurn, point); });
}

bool AIGroupOrderList::AddFireAtPointOrder(bool append, std::int32_t kind, std::int32_t issueTurn,
                                           const engine::Vector3& point) {
    return Add(append, [&](AIGroupOrder& order) { return order.SetFireAtPointOrder(kind, issueTurn, point); });
}

bool AIGroupOrderList::AddFireAtGroupOrder(bool append, std::int32_t kind, std::int32_t issueTurn,
                                           GroupIndex targetGroup) {
    return Add(append, [&](AIGroupOrder& order) { return order.SetFireAtGroupOrder(kind, issueTurn, targetGroup); });
}

bool AIGroupOrderList::AddAroundTargetOrder(bool append, std::int32_t kind, std::int32_t issueTurn, std::int32_t facing,
                                            std::int32_t radius, std::int32_t arc) {
    return Add(append,
               [&](AIGroupOrder& order) { return order.SetAroundTargetOrder(kind, issueTurn, facing, radius, arc); });
}

bool AIGroupOrderList::AddChainedPointOrder(bool chain, std::int32_t kind, std::int32_t issueTurn,
                                            const engine::Vector3& from, const engine::Vector3& displacement) {
    const bool append = ChainAppends(chain);
    // ChainAppends is true only when LastMove is not null, so the pointer needs no check here. The
    // base is the move's point, not its goal_point: from (10, 0, 5), a displacement of (3, 0, -2)
    // leads to (13, 0, 3).
    const engine::Vector3 base = append ? LastMove()->point : from;
    return AddPointOrder(append, kind, issueTurn,
                         {base.x + displacement.x, base.y + displacement.y, base.z + displacement.z});
}

bool AIGroupOrderList::IsValidOrder(std::int32_t index) const {
    return index >= 0 && index < count && orders[static_cast<std::size_t>(index)].valid != 0;
}

AIGroupOrder AIGroupOrderList::GetOrder(std::int32_t index) const {
    // An emptied list has current at kNone, so GetListOrder lands here and gets the unset first
    // order.
    if (index < 0 || index >= count) {
        return orders[0];
    }
    return orders[static_cast<std::size_t>(index)];
}

std::int32_t AIGroupOrderList::KindAt(std::int32_t index) const {
    return IsValidOrder(index) ? orders[static_cast<std::size_t>(index)].kind : Defend;
}

// Only the very last order counts: a fire order behind a move gives null and so ends the chain.
// The pointer leads into the array, so its order changes when the list is emptied or refilled.
const AIGroupOrder* AIGroupOrderList::LastMove() const {
    if (count < 1) {
        return nullptr;
    }
    const AIGroupOrder& last = orders[static_cast<std::size_t>(count - 1)];
    return last.IsMove() ? &last : nullptr;
}

// Leaves morale as it is. Note that follow_list goes back to 1, its starting value, not to 0.
void AIGroupOrderList::Clear() {
    for (AIGroupOrder& order : orders) {
        if (order.valid != 0) {
            order.Reset();
        }
    }
    count = 0;
    current = kNone;
    current_order.Reset();
    replan = 0;
    done = 0;
    contact = 0;
    follow_list = 1;
}

void AIGroupOrderList::ResetMorale() {
    morale.state = 0;
    morale.previous_state = kNone;
    morale.timer.period = 0;
    morale.timer.Reset();
    morale.cause_group = kNone;
}

bool AIGroupOrderList::HasCauseGroup() const {
    return CauseGroup() != nullptr;
}

// The cause is stored as an index and looked up at each call, so no group pointer is kept here.
full_group* AIGroupOrderList::CauseGroup() const {
    return group_at(morale.cause_group);
}

void AIGroupOrderList::AddToStateHash(QN_Util::StateHasher& digest) const {
    digest.AddLocally([&](QN_Util::StateHasher& hasher) {
        hasher.AddInt32(count);
        // The orders at and past the count are always unset: every setter unsets its slot before it fills it, and
        // emptying the list unsets every order in it.
        const auto used = static_cast<std::size_t>(std::clamp(count, 0, kCapacity));
        for (const AIGroupOrder& order : std::span(orders).first(used)) {
            order.AddToStateHash(hasher);
        }
        hasher.AddInt32(current);
        hasher.AddUInt32(replan);
        hasher.AddUInt32(follow_list);
        current_order.AddToStateHash(hasher);
        hasher.AddUInt32(done);
        hasher.AddUInt32(contact);
        hasher.AddInt32(morale.state);
        hasher.AddInt32(morale.previous_state);
        hasher.AddInt32(morale.timer.start);
        hasher.AddUInt32(morale.timer.period);
        hasher.AddInt32(morale.cause_group);
    });
}

} // namespace battle
