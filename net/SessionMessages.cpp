#include "net/Chat.h"
#include "net/ClientWelcome.h"
#include "net/DataChecksum.h"
#include "net/DataSync.h"
#include "net/FileXfer.h"
#include "net/NetManager.h"
#include "net/NetNeighbours.h"
#include "net/ScenarioData.h"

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

void SessionMessages::PostDataSync() {
    QN_Net::PostDataSync();
}

void SessionMessages::PostScenarioData() {
    QN_Net::PostScenarioData();
}

void SessionMessages::PostFileXfer(const QN_Util::String& fileName) {
    if (TheNetManager != nullptr) {
        TheNetManager->EnqueueEvent(new FileXfer(fileName));
    }
}

} // namespace QN_Net
