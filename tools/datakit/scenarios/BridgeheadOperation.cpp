/*
 * Derives a defensive battle from the common Hill 108 one and wraps it in a two-battle operation.
 * The base battle supplies whatever is not replaced here; forces, points, zones, victory
 * locations, support and story are then set for the stand. The finished sample is turned into file
 * bytes only when the operation's files are gathered.
 */
#include "tools/datakit/scenarios/BridgeheadOperation.h"

namespace datakit {
namespace {

// The farm at the hill's foot (x 200-290, z 30-90), the house in it; the road's far end beyond the summit (x 170-250,
// z 280-310), clear of the hedgerows.
constexpr CellBlock kAlliedZone = {20, 3, 9, 6};
constexpr CellBlock kGermanZone = {17, 28, 8, 3};
// Column 24, row 7 lies inside the Allied block (columns 20-28, rows 3-8), while the orchard at
// row 11 lies beyond both blocks.
constexpr GridCell kFarmhouse = {24, 7};
constexpr GridCell kOrchard = {22, 11};
constexpr std::int32_t kEitherSide = 2;
constexpr std::int32_t kRifleSquad = 1;
constexpr std::int32_t kMachineGunTeam = 2;
constexpr std::int32_t kMortarTeam = 3;
// Added to a type number to get the German id: the mortar team, type 3, is 103.
constexpr std::int32_t kGermanIds = 100;

constexpr BattleStory kStandStory = {
    {"Hill 108, the stand. In the night our squads took the farm at the foot of Hill 108. At first light a German "
     "platoon comes down the road over the summit to take it back. Hold the farmhouse (worth 4) and, if you can, the "
     "orchard in front of it (worth 2): the rest of the company comes up the road by noon.",
     "Hill 108, the farm. The enemy slipped into the farm at the foot of Hill 108 in the night. Come down the road "
     "over the summit with the platoon, take the orchard (worth 2) and throw him out of the farmhouse (worth 4) "
     "before the rest of his company comes up."},
    {"the Allies still hold the farm at the foot of Hill 108", "the farm at the foot of Hill 108 is German again"}};

} // namespace

BattleSample StandBattle() {
    BattleSample battle = Hill108Battle("Hill 108 Stand", 1);
    battle.forceIds = {{{kRifleSquad, kMachineGunTeam},
                        {kGermanIds + kRifleSquad, kGermanIds + kMachineGunTeam, kGermanIds + kMortarTeam}}};
    // The base battle comes with zones already filled and AddZone only appends, so they are
    // emptied first; otherwise the old cells would remain beside the new ones.
    battle.controlZones = {};
    for (std::size_t side = 0; side < kScenarioSides; ++side) {
        // Priced from the lists set above, so this has to follow any change to forceIds.
        battle.purchasePoints[side] = ForceCost(side, battle.forceIds[side]);
    }
    AddZone(battle.controlZones[0], kAlliedZone);
    AddZone(battle.controlZones[1], kGermanZone);
    battle.victoryLocations = {{kFarmhouse, kEitherSide, 4}, {kOrchard, kEitherSide, 2}};
    battle.supportCounts = {};
    Tell(battle, kStandStory);
    return battle;
}

std::vector<ScenarioFileSample> BridgeheadFiles() {
    const std::vector<OperationBattleSample> bridgehead = {{"game\\battles\\Hill 108 Stand.btl", {1, 1, 1, 1, 1}},
                                                           {"game\\battles\\Hill 108 Small.btl"}};
    // Only the stand's battle file is produced here; Hill 108 Small is merely named in the
    // operation.
    return {{"game/battles/hill 108 stand.btl", BattleFile(StandBattle())},
            {"game/operations/bridgehead.op", OperationFile(bridgehead)}};
}

} // namespace datakit
