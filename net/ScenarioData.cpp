/*
 * Announces the host's mission and acts on such an announcement. PostScenarioData builds the event
 * from the options and the current campaign and queues it. Execute applies the settings, works out
 * this machine's side, then compares the checksum of its own mission file with the one sent. A
 * match marks the scenario ready; anything else queues a request for the file, or a mismatch event
 * once the requests are used up. The request count is kept in the manager's session exchanges, so
 * it carries over from one announcement to the next.
 */
#include "net/ScenarioData.h"

#include "gamedata/Campaign.h"
#include "net/ControlEvents.h"
#include "net/MissionFiles.h"
#include "net/NetManager.h"

namespace QN_Net {
namespace {

constexpr int kMemoryExtra = 64;
constexpr int kDataMismatch = 64;

[[maybe_unused]] const int registeredScenario = RegisterClass_ScenarioData();

bool IsNetworkClient(const NetManager* manager) {
    return manager != nullptr && manager->IsNetworkGame() && manager->IsClientRole();
}

// The file is missing or differs here: ask the host for it, or, past the requests allowed, give up as a data
// mismatch.
void RequestMissionFiles(NetManager& manager) {
    SessionExchanges& exchanges = manager.exchanges;
    exchanges.ScenarioReady = false;
    // With a limit of 2, the first two failures each queue a request; the third clears the record
    // and queues the mismatch event, so a later announcement counts from 0 again.
    if (exchanges.MissionFileRequests.made >= ScenarioData::kMaxFileRequests) {
        exchanges.MissionFileRequests = {};
        manager.EnqueueEvent(new EventFileMismatch(manager.phase, manager.nextFrameTurn, Event::kNobody));
        return;
    }
    ++exchanges.MissionFileRequests.made;
    exchanges.MissionFileRequests.outstanding = true;
    manager.EnqueueEvent(new EventFileMissing(manager.phase, manager.nextFrameTurn, Event::kNobody));
}

} // namespace

int RegisterClass_ScenarioData() {
    return ScenarioData::Register();
}

ScenarioData::ScenarioData(const QN_AI::AIOptionsC& options)
    : PeerMessage(kLobbyPhase, kUnscheduled, kNobody), settings(PackScenarioSettings(options)) {
    // Without a current campaign the name stays empty and the checksum 0, which PostScenarioData
    // refuses to send.
    if (const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get()) {
        file_name = campaign->GetFileName();
        checksum = campaign->GetChecksum();
    }
}

int ScenarioData::GetMemorySize() const {
    return Event::GetMemorySize() + static_cast<int>(settings.size()) + file_name.Length() + kMemoryExtra;
}

void ScenarioData::Execute() {
    NetManager* manager = TheNetManager;
    if (manager == nullptr) {
        return;
    }
    QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    // Comes before the file check, so the settings hold even while the mission file still has to
    // be requested.
    if (options != nullptr) {
        ApplyScenarioSettings(settings, *options, manager);
    }
    // The host's side as sent: the player manager, which every reader of this machine's side asks, and the options
    // take it at once.
    const std::int32_t hostSide = SentSide(settings) == 1 ? 1 : 0;
    PlayerRoles& roles = manager->Roles();
    roles.SetHostPlayer(roles.GetPlayerName(0), hostSide);
    if (options != nullptr) {
        // The two machines take opposite sides: for a host side of 1 a network client gets 0,
        // while the host itself gets 1.
        options->localSide = IsNetworkClient(manager) ? 1 - hostSide : hostSide;
    }
    SessionExchanges& exchanges = manager->exchanges;
    // An announcement closes the earlier request; RequestMissionFiles opens a new one if the file
    // still does not match.
    exchanges.MissionFileRequests.outstanding = false;
    // The name is the other machine's: only a mission file of the mission folders is opened.
    const std::uint8_t local =
        IsMissionFileName(file_name) ? RV_GameSystem::GetScenarioChecksum(SentGameType(settings), file_name) : 0;
    // 0 stands for no usable file, so two zeros are not a match.
    if (local == checksum && local != 0) {
        const std::int32_t gameType = options != nullptr ? options->gameType : SentGameType(settings);
        if (QN_Util::RefPtr<RV_GameSystem::Campaign> loaded = RV_GameSystem::LoadCampaignFile(gameType, file_name)) {
            RV_GameSystem::CurrentCampaign = loaded;
        }
        exchanges.MissionFileRequests.made = 0;
        exchanges.ScenarioReady = true;
        return;
    }
    RequestMissionFiles(*manager);
}

bool PostScenarioData() {
    NetManager* manager = TheNetManager;
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (manager == nullptr || options == nullptr) {
        return false;
    }
    const QN_Util::RefPtr<ScenarioData> data(new ScenarioData(*options));
    if (data->checksum == 0) {
        manager->Screens().ShowMessageBox(QN_Util::String::FromResource(kDataMismatch), NetScreens::kOkBox,
                                          NoticeAction::None);
        return false;
    }
    manager->EnqueueEvent(data.Get());
    return true;
}

} // namespace QN_Net
