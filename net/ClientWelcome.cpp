#include "net/ClientWelcome.h"

#include "net/NetManager.h"
#include "net/PeerText.h"
#include "util/ClassRegistry.h"

namespace QN_Net {
namespace {

constexpr int kMemoryExtra = 60;
constexpr int kSerializedExtra = 8;
constexpr std::int32_t kNoSide = -1;

[[maybe_unused]] const int registeredWelcome = RegisterClass_ClientWelcome();

} // namespace

int RegisterClass_ClientWelcome() {
    QN_Util::ClassRegistry::Register(ClientWelcome::classInfo.name, QN_Util::CreateObject<ClientWelcome>);
    return 0;
}

ClientWelcome::ClientWelcome(const QN_Util::String& hostName, std::int32_t side)
    : Event(kLobbyPhase, kUnscheduled, kNobody), hostName(CleanPeerText(hostName, kMaxNameBytes)), side(side) {}

void ClientWelcome::Read(QN_Util::ObjectStream& stream) {
    Event::Read(stream);
    stream.ReadString(hostName);
    hostName = CleanPeerText(hostName, kMaxNameBytes);
    if (stream.ReadDword(side) && (side < kNoSide || side > 1)) {
        stream.Fail();
    }
}

void ClientWelcome::Write(QN_Util::ObjectStream& stream) const {
    Event::Write(stream);
    stream.WriteString(hostName);
    stream.WriteDword(side);
}

int ClientWelcome::GetMemorySize() const {
    return Event::GetMemorySize() + hostName.Length() + kMemoryExtra;
}

int ClientWelcome::GetSerializedSize() const {
    return Event::GetSerializedSize() + hostName.Length() + kSerializedExtra;
}

void ClientWelcome::Execute() {
    NetManager* manager = TheNetManager;
    if (manager == nullptr || !manager->IsClientRole() || side == kNoSide) {
        return;
    }
    manager->Roles().SetHostPlayer(hostName, side);
}

} // namespace QN_Net
