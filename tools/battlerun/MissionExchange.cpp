/*
 * Reads the mission's name from the arguments and gets both machines to agree on that mission in
 * the lobby. The host loads it, makes it the current campaign and announces it without waiting;
 * the client steps the game until the net manager's exchange state says the file is ready. The net
 * manager must exist on the client's path.
 */
#include "tools/battlerun/MissionExchange.h"

#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "net/MissionFiles.h"
#include "net/NetManager.h"
#include "net/ScenarioData.h"

#include <string_view>

namespace battlerun {

bool TakeMissionSwitch(int& argc, char**& argv, std::string& mission, std::string& message) {
    if (argc < 2 || std::string_view(argv[1]) != "--mission") {
        return true;
    }
    // The count is tested first, so a missing name is refused without reading argv[2].
    if (argc < 3 || !QN_Net::IsMissionFileName(QN_Util::String(argv[2]))) {
        message = "--mission takes a mission file such as game\\battles\\x.btl";
        return false;
    }
    mission = argv[2];
    argc -= 2;
    argv += 2;
    return true;
}

bool ExchangeMission(const std::string& mission, const NetworkRole& role, HeadlessGame& game,
                     const std::function<void(const std::string&)>& report, std::string& message) {
    if (role.kind == NetworkRole::Kind::Host) {
        const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
        // Without options the campaign is loaded as game type 0.
        const std::int32_t gameType = options != nullptr ? options->gameType : 0;
        QN_Util::RefPtr<RV_GameSystem::Campaign> campaign =
            RV_GameSystem::LoadCampaignFile(gameType, QN_Util::String(mission.c_str()));
        if (!campaign) {
            message = "the mission " + mission + " does not load";
            return false;
        }
        // PostScenarioData takes no arguments, so the campaign is made current before the call. It
        // stays current even if the announcement fails.
        RV_GameSystem::CurrentCampaign = campaign;
        if (!QN_Net::PostScenarioData()) {
            message = "the mission " + mission + " could not be announced";
            return false;
        }
        report("BattleRun: mission " + mission + " announced");
        return true;
    }
    // Ready once the announcement found the file here, whether the host had to send it first or not.
    const QN_Net::SessionExchanges& exchanges = QN_Net::TheNetManager->exchanges;
    // Both conditions must hold: a ready scenario does not end the wait while a file request is
    // still outstanding.
    if (!StepUntil(game, [&] { return exchanges.ScenarioReady && !exchanges.MissionFileRequests.outstanding; })) {
        message = "the mission " + mission + " was not ready here within a minute";
        return false;
    }
    report("BattleRun: mission " + mission + " ready");
    return true;
}

} // namespace battlerun
