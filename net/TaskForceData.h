#pragma once

#include "gamedata/GroupList.h"
#include "net/NetNeighbours.h"
#include "net/PeerMessage.h"

#include <cstdint>

namespace QN_Net {

// The force a player bought, handed to the other machine so that both know both forces before the battle is made.
// Each machine's second half of the exchange to execute lets the purchase screen go on.
class TaskForceData : public PeerMessage<TaskForceData> {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "TaskForceData"};
    // The most groups one force may hold.
    static constexpr std::int32_t kMaxGroups = 20;

    TaskForceData() = default;
    // Copies of the lists' types and counts, no reserves; lobby phase, unscheduled, nobody.
    TaskForceData(const RVI::GroupList& available, const RVI::GroupList& chosen, std::int32_t points,
                  std::int32_t senderSlot);

    // The chosen list first, each after its class name.
    template <class F, class Self>
    static void Fields(F& f, Self& self) {
        f.Nested(self.chosen);
        f.Nested(self.available);
        f.Int(self.points);
        f.Int(self.sender_slot);
    }
    int GetMemorySize() const override;
    // A force the sender's side could not have bought ends the session on both machines alike.
    void Execute() override;

    RVI::GroupList available;
    RVI::GroupList chosen;
    std::int32_t points = 0;
    std::int32_t sender_slot = 0;
};

// Whether the force is one its player could buy from the purchase's start: every type one offered or held, no count
// below 0, no more bought (had beyond the held count) of a type than offered, at most kMaxGroups groups chosen, the
// cost of those bought and the points left within the points to spend. Reserve counts are not looked at.
bool ForceFitsPurchase(const TaskForceData& force, const PurchaseStart& start);

int RegisterClass_TaskForceData();

} // namespace QN_Net
