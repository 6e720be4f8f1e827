#include "net/Chat.h"
#include "net/ClientWelcome.h"
#include "net/DataChecksum.h"
#include "net/NetManager.h"
#include "net/NetNeighbours.h"

namespace QN_Net {

void SessionMessages::PostChat(std::int32_t from, std::int32_t to, const QN_Util::String& text) {
    if (TheNetManager != nullptr) {
        TheNetManager->EnqueueEvent(new Chat(from, text, to));
    }
}

void SessionMessages::PostClientWelcome(const QN_Util::String& hostName, std::int32_t side) {
    if (TheNetManager != nullptr) {
        TheNetManager->EnqueueEvent(new ClientWelcome(hostName, side));
    }
}

void SessionMessages::PostDataChecksum() {
    PostLocalDataChecksum();
}

} // namespace QN_Net
