/*
 * Makes a battle of one unit type a side by overwriting parts of a sample Hill 108 battle, and
 * returns its file together with that of an operation which names it first.
 */
#include "tools/datakit/BridgeheadOperation.h"

namespace datakit {
namespace {

constexpr int kStandZoneColumns = 6;
constexpr int kStandZoneRows = 4;
// The German zone's first row: two empty rows between the zones.
constexpr int kGermanFirstRow = 6;
constexpr std::int32_t kRifleSquad = 1;
constexpr std::int32_t kGermanMachineGunTeam = 102;

// Appends 6 x 4 = 24 cells, column by column; a first row of 6 gives rows 6 to 9.
void AddStandZone(std::vector<GridCell>& zone, int firstRow) {
    for (int column = 0; column < kStandZoneColumns; ++column) {
        for (int row = firstRow; row < firstRow + kStandZoneRows; ++row) {
            zone.push_back({static_cast<double>(column), static_cast<double>(row)});
        }
    }
}

} // namespace

BattleSample StandBattle() {
    BattleSample battle = Hill108Battle("Hill 108 Stand", 1);
    battle.forceIds = {{{kRifleSquad}, {kGermanMachineGunTeam}}};
    // Both zones are emptied first, since AddStandZone only appends.
    battle.controlZones = {};
    AddStandZone(battle.controlZones[0], 0);
    AddStandZone(battle.controlZones[1], kGermanFirstRow);
    battle.victoryLocations.clear();
    battle.supportCounts = {};
    return battle;
}

std::vector<ScenarioFileSample> BridgeheadFiles() {
    // The first path names the battle file returned below, there with forward slashes and in lower
    // case; rename both together.
    const std::vector<OperationBattleSample> bridgehead = {{"game\\battles\\Hill 108 Stand.btl", {1, 1, 1, 1, 1}},
                                                           {"game\\battles\\Hill 108 Small.btl"}};
    return {{"game/battles/hill 108 stand.btl", BattleFile(StandBattle())},
            {"game/operations/bridgehead.op", OperationFile(bridgehead)}};
}

} // namespace datakit
