/*
 * Brings a client's soldiers into line with the host's at the end of a battle. PostDataSync fills
 * a message from the host's battle and queues it; on a client, Execute writes the received values
 * into the battle there.
 */
#include "net/DataSync.h"

#include "net/NetManager.h"

namespace QN_Net {
namespace {

constexpr int kMemoryExtra = DataSync::kSlots * DataSync::kValues;
constexpr std::int32_t kHostSlot = 0;
constexpr std::int32_t kLowByte = 0xFF;

[[maybe_unused]] const int registeredSync = RegisterClass_DataSync();

} // namespace

int RegisterClass_DataSync() {
    return DataSync::Register();
}

DataSync::DataSync() : PeerMessage(kBattlePhase, kUnscheduled, kHostSlot) {}

int DataSync::GetMemorySize() const {
    return Event::GetMemorySize() + kMemoryExtra;
}

void DataSync::TakeFromBattle(const NetBattle& battle) {
    for (int slot = 0; slot < kSlots; ++slot) {
        SoldierRecord record{};
        // A slot without a record keeps the zeros it was made with.
        if (battle.ReadSoldierRecord(slot, record)) {
            for (int i = 0; i < kValues; ++i) {
                values[slot][i] = static_cast<std::uint8_t>(record[i] & kLowByte);
            }
        }
    }
}

void DataSync::WriteToBattle(NetBattle& battle) const {
    for (int slot = 0; slot < kSlots; ++slot) {
        SoldierRecord record{};
        // A slot with no soldier on this machine is skipped, whatever the host sent for it.
        if (!battle.ReadSoldierRecord(slot, record)) {
            continue;
        }
        for (int i = 0; i < kValues; ++i) {
            // Only low bytes are compared: a local 300 has low byte 44, so a received 44 leaves it
            // at 300, while a received 45 replaces it with 45.
            if ((record[i] & kLowByte) != values[slot][i]) {
                record[i] = values[slot][i];
            }
        }
        battle.WriteSoldierRecord(slot, record);
    }
}

void DataSync::Execute() {
    NetManager* manager = TheNetManager;
    if (manager == nullptr || manager->IsHostOrOffline()) {
        return;
    }
    manager->Screens().RequestDebriefing();
    WriteToBattle(manager->Battle());
}

void PostDataSync() {
    NetManager* manager = TheNetManager;
    if (manager == nullptr || !manager->IsNetworkGame() || !manager->IsHostOrOffline()) {
        return;
    }
    DataSync* sync = new DataSync();
    sync->TakeFromBattle(manager->Battle());
    manager->EnqueueEvent(sync);
}

} // namespace QN_Net
