/*
 * Turns requests for session messages into events queued on the lock-step manager. Some events are
 * built here from the arguments, and these requests are dropped silently while there is no
 * manager; the checksum, sync and scenario messages are left to free functions.
 */
#include "net/Chat.h"
#include "net/ClientWelcome.h"
#include "net/DataChecksum.h"
#include "net/DataSync.h"
#include "net/FileXfer.h"
#include "net/MedalData.h"
#include "net/NetManager.h"
#include "net/NetNeighbours.h"
#include "net/ScenarioData.h"
#include "net/TaskForceData.h"

namespace QN_Net {

void SessionMessages::PostChat(std::int32_t from, std::int32_t to, const QN_Util::String& text) {
    if (TheNetManager != nullptr) {
        // Chat takes the text before the recipient, unlike this method's own parameters.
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
    // The namespace is needed: the bare name would find this member, which would then call itself
    // without end.
    QN_Net::PostDataSync();
}

void SessionMessages::PostScenarioData() {
    // The result is dropped, so the caller does not learn that nothing was announced.
    QN_Net::PostScenarioData();
}

void SessionMessages::PostFileXfer(const QN_Util::String& fileName) {
    if (TheNetManager != nullptr) {
        TheNetManager->EnqueueEvent(new FileXfer(fileName));
    }
}

void SessionMessages::PostTaskForce(const RVI::GroupList& available, const RVI::GroupList& chosen,
                                    std::int32_t points) {
    if (TheNetManager != nullptr) {
        // The slot comes from the manager, so the message carries this machine's own player.
        TheNetManager->EnqueueEvent(new TaskForceData(available, chosen, points, TheNetManager->LocalSlot()));
    }
}

void SessionMessages::PostMedal(std::int32_t soldierIndex, std::int32_t medal) {
    if (TheNetManager != nullptr) {
        TheNetManager->EnqueueEvent(new MedalData(TheNetManager->LocalSlot(), soldierIndex, medal));
    }
}

} // namespace QN_Net
