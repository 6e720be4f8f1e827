#pragma once

#include "gamedata/GroupList.h"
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

// Whether the force is one the side could buy in the current battle: every type one the battle offers the side,
// no count below 0 or above the battle's, at most kMaxGroups groups chosen, their cost and the points left within
// the side's purchase points. Reserve counts are not looked at. False without a current battle.
bool ForceFitsPurchase(const TaskForceData& force, std::int32_t side);

int RegisterClass_TaskForceData();

} // namespace QN_Net
