#pragma once

#include "battle/records/AIGroupOrder.h"
#include "util/GameTimer.h"

#include <array>
#include <cstdint>

namespace battle {

class full_group;

// A holder's morale: for a group its morale state 0-5, for a soldier his own morale level.
struct MoraleRecord {
    MoraleRecord() : timer(0) {}

    std::int32_t state = 0;
    std::int32_t previous_state = kNone;
    QN_Util::GameTimer timer;
    GroupIndex cause_group = kNone;
};

// The orders a group, team or soldier carries out in turn, its own current order, and its morale.
class AIGroupOrderList {
public:
    static constexpr int kCapacity = 20;

    AIGroupOrderList() = default;
    AIGroupOrderList(const AIGroupOrderList&) = default;
    AIGroupOrderList& operator=(const AIGroupOrderList&) = default;
    virtual ~AIGroupOrderList();

    // With `append` set a full list refuses and keeps everything; without it the list is emptied first. The
    // list then points at its first order again, whatever the setter answered: a batch of legs replaces first
    // and is carried out from its start.
    bool AddPointOrder(bool append, std::int32_t kind, std::int32_t issueTurn, const engine::Vector3& point);
    bool AddFireAtPointOrder(bool append, std::int32_t kind, std::int32_t issueTurn, const engine::Vector3& point);
    bool AddFireAtGroupOrder(bool append, std::int32_t kind, std::int32_t issueTurn, GroupIndex targetGroup);
    bool AddAroundTargetOrder(bool append, std::int32_t kind, std::int32_t issueTurn, std::int32_t facing,
                              std::int32_t radius, std::int32_t arc);

    bool IsValidOrder(std::int32_t index) const;
    // A copy of the order; outside the list, a copy of the first one (unset on an empty list).
    AIGroupOrder GetOrder(std::int32_t index) const;
    AIGroupOrder GetListOrder() const { return GetOrder(current); }
    // No order reads as an order to hold and defend.
    std::int32_t KindAt(std::int32_t index) const;
    AIGroupOrder GetCurrentOrder() const { return current_order; }
    // The last order in use, when it is a valid move: what a chained move continues from.
    const AIGroupOrder* LastMove() const;
    // A chained order is appended only behind a move; anything else replaces the list.
    bool ChainAppends(bool chain) const { return chain && LastMove() != nullptr; }
    // A move by `displacement` from the last move's point when it chains, else from `from`.
    bool AddChainedPointOrder(bool chain, std::int32_t kind, std::int32_t issueTurn, const engine::Vector3& from,
                              const engine::Vector3& displacement);

    void Clear();
    void ResetMorale();
    bool HasCauseGroup() const;
    full_group* CauseGroup() const;

    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::array<AIGroupOrder, kCapacity> orders{};
    std::int32_t count = 0;
    std::int32_t current = kNone;
    std::uint8_t replan = 0;
    std::uint8_t follow_list = 1;
    AIGroupOrder current_order{};
    std::uint8_t done = 0;
    std::uint8_t contact = 0;
    MoraleRecord morale{};

private:
    template <class Fill>
    bool Add(bool append, Fill fill);
};

} // namespace battle
