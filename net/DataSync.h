#pragma once

#include "net/NetNeighbours.h"
#include "net/PeerMessage.h"

#include <array>
#include <cstdint>

namespace QN_Net {

// The host's end-of-battle record of every soldier slot, for the client's debriefing, medals, experience and
// carried-over force to come from the same numbers as the host's. Each value travels as its low byte.
class DataSync : public PeerMessage<DataSync> {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "DataSync"};
    static constexpr int kSlots = NetBattle::kSoldierSlots;
    static constexpr int kValues = std::tuple_size_v<SoldierRecord>;

    // Phase 4 (battle), unscheduled, player 0, every entry 0.
    DataSync();

    // Seven bytes per slot, slot 0 first.
    template <class F, class Self>
    static void Fields(F& f, Self& self) {
        for (auto& slot : self.values) {
            for (auto& value : slot) {
                f.Byte(value);
            }
        }
    }
    int GetMemorySize() const override;
    // On a client: asks for the debriefing, then writes the host's values into its own soldiers.
    void Execute() override;

    // Fills the slots that hold a soldier from the battle.
    void TakeFromBattle(const NetBattle& battle);
    // Writes back into each soldier the values whose low byte differs from his own: a count above 255 that the
    // byte could not carry stays as the client counted it, since both machines counted alike.
    void WriteToBattle(NetBattle& battle) const;

    std::array<std::array<std::uint8_t, kValues>, kSlots> values{};
};

// On the host of a network game: the battle's record, posted to the running manager.
void PostDataSync();

int RegisterClass_DataSync();

} // namespace QN_Net
