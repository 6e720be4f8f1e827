#pragma once

#include "battle/OrderDispatch.h"
#include "net/NetNeighbours.h"

namespace QN_Net {

// The battle state as the lock-step layer reaches it: order events go to the battle's dispatcher, the start,
// pause and unpause events to its flags.
class BattleOrders : public NetBattle {
public:
    bool ApplyOrderEvent(const QN_Util::RefPtr<Order>& order) override;
    void Start() override;
    void Stop() override;
    void Finish() override;
    void Resume() override;
    // The side that surrendered is the battle's loser; a side the battle does not have changes nothing.
    void SetSurrenderingSide(std::int32_t side) override;
    std::int32_t GroupSide(std::int32_t group) const override;
    // A soldier's kill counts are his fourth and fifth action counts, the vehicle tallies the first three; his lost
    // flag is the out-of-action flag the battle's end and the carry-over set.
    bool ReadSoldierRecord(std::int32_t slot, SoldierRecord& record) const override;
    void WriteSoldierRecord(std::int32_t slot, const SoldierRecord& record) override;
    std::int32_t SoldierSide(std::int32_t slot) const override;
    std::int32_t MedalsLeft(std::int32_t side, std::int32_t kind) const override;
    void AwardMedal(std::int32_t side, std::int32_t soldier, std::int32_t kind) override;
};

// The order's fields as the dispatcher reads them. A person's orders name a player slot, the computer's its side in
// single play, and nothing on the wire tells them apart: in a network game every order names its slot (a computer
// playing a machine's own slot too), so the slot's side alone is commanded; in single play the side the order names
// may be the computer's as well.
battle::OrderEvent ToOrderEvent(const Order& order, const PlayerRoles& roles);

} // namespace QN_Net
