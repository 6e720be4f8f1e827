/*
 * Builds the host's welcome for the lobby phase and, when it executes on a client, hands the
 * host's name and side to the player roles.
 */
#include "net/ClientWelcome.h"

#include "net/NetManager.h"
#include "net/PeerText.h"

namespace QN_Net {
namespace {

constexpr int kMemoryExtra = 60;
constexpr std::int32_t kNoSide = -1;

[[maybe_unused]] const int registeredWelcome = RegisterClass_ClientWelcome();

} // namespace

int RegisterClass_ClientWelcome() {
    return ClientWelcome::Register();
}

// The name is cleaned under the same 255-byte limit that Fields applies.
ClientWelcome::ClientWelcome(const QN_Util::String& hostName, std::int32_t side)
    : PeerMessage(kLobbyPhase, kUnscheduled, kNobody), hostName(CleanPeerText(hostName, kMaxNameBytes)), side(side) {}

int ClientWelcome::GetMemorySize() const {
    return Event::GetMemorySize() + hostName.Length() + kMemoryExtra;
}

void ClientWelcome::Execute() {
    NetManager* manager = TheNetManager;
    if (manager == nullptr || !manager->IsClientRole() || side == kNoSide) {
        return;
    }
    manager->Roles().SetHostPlayer(hostName, side);
}

} // namespace QN_Net
