/*
 * Checks a medal award that arrives as a message and, if it holds up, repeats it on the battle of
 * the machine that did not make it.
 */
#include "net/MedalData.h"

#include "net/NetManager.h"

namespace QN_Net {
namespace {

constexpr int kMemoryExtra = 8;

[[maybe_unused]] const int registeredMedal = RegisterClass_MedalData();

} // namespace

int RegisterClass_MedalData() {
    return MedalData::Register();
}

MedalData::MedalData(std::int32_t player, std::int32_t soldierIndex, std::int32_t medal)
    : PeerMessage(kDebriefingPhase, kUnscheduled, player), soldier_index(soldierIndex), medal(medal) {}

int MedalData::GetMemorySize() const {
    return Event::GetMemorySize() + kMemoryExtra;
}

void MedalData::Execute() {
    NetManager* manager = TheNetManager;
    if (manager == nullptr) {
        return;
    }
    const std::int32_t side = manager->Roles().GetPlayerSide(player);
    // The side >= 0 test keeps a negative side from matching a negative answer for the soldier.
    const bool valid = (player == 0 || player == 1) && medal >= 0 && medal < kMedalKinds && side >= 0 &&
                       manager->Battle().SoldierSide(soldier_index) == side;
    if (!valid) {
        manager->ProtocolError("a medal for no soldier of its player");
        return;
    }
    // Comes after the checks, so the awarding machine also reports a bad medal but does not count
    // a good one twice.
    if (player == manager->LocalSlot() || manager->Battle().MedalsLeft(side, medal) < 1) {
        return;
    }
    manager->Battle().AwardMedal(side, soldier_index, medal);
}

} // namespace QN_Net
