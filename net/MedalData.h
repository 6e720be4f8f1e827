#pragma once

#include "net/PeerMessage.h"

#include <cstdint>

namespace QN_Net {

// A medal a player awarded to one of his soldiers after the battle, repeated on the other machine.
class MedalData : public PeerMessage<MedalData> {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "MedalData"};
    static constexpr std::int32_t kMedalKinds = 5;

    MedalData() = default;
    // Debriefing phase, unscheduled, the awarding player's slot.
    MedalData(std::int32_t player, std::int32_t soldierIndex, std::int32_t medal);

    template <class F, class Self>
    static void Fields(F& f, Self& self) {
        f.Int(self.soldier_index);
        f.Int(self.medal);
    }
    int GetMemorySize() const override;
    // On the other machine: the award repeated while the player's side has such medals left. A medal of no
    // player, of no kind, or for a soldier not of the player's side is refused alike on both machines.
    void Execute() override;

    std::int32_t soldier_index = -1;
    std::int32_t medal = 0;
};

int RegisterClass_MedalData();

} // namespace QN_Net
