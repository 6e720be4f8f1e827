#include "tools/datakit/scenarios/BridgeheadOperation.h"

namespace datakit {
namespace {

// Two empty rows between the zones, a few cells in from the map's south-west corner.
constexpr CellBlock kAlliedZone = {6, 2, 6, 4};
constexpr CellBlock kGermanZone = {6, 8, 6, 4};
constexpr std::int32_t kRifleSquad = 1;
constexpr std::int32_t kGermanMachineGunTeam = 102;

} // namespace

BattleSample StandBattle() {
    BattleSample battle = Hill108Battle("Hill 108 Stand", 1);
    battle.forceIds = {{{kRifleSquad}, {kGermanMachineGunTeam}}};
    battle.controlZones = {};
    AddZone(battle.controlZones[0], kAlliedZone);
    AddZone(battle.controlZones[1], kGermanZone);
    battle.victoryLocations.clear();
    battle.supportCounts = {};
    return battle;
}

std::vector<ScenarioFileSample> BridgeheadFiles() {
    const std::vector<OperationBattleSample> bridgehead = {{"game\\battles\\Hill 108 Stand.btl", {1, 1, 1, 1, 1}},
                                                           {"game\\battles\\Hill 108 Small.btl"}};
    return {{"game/battles/hill 108 stand.btl", BattleFile(StandBattle())},
            {"game/operations/bridgehead.op", OperationFile(bridgehead)}};
}

} // namespace datakit
