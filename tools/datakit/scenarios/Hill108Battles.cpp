#include "tools/datakit/scenarios/Hill108Battles.h"

namespace datakit {
namespace {

// Side 0 deploys west of the road, side 1 east of it, so that the zones come closest by the road: that is where the
// deployment crowds the first groups, looking up the road over the hill at the other side.
constexpr std::array<CellBlock, kScenarioSides> kZones = {{{6, 3, 12, 2}, {18, 31, 12, 2}}};
constexpr std::array<CellBlock, kScenarioSides> kSmallZones = {{{6, 3, 24, 3}, {9, 31, 12, 3}}};
constexpr int kMinControlPoints = 20;
constexpr std::size_t kBarrageSlot = 0;

} // namespace

void AddZone(std::vector<GridCell>& zone, const CellBlock& block) {
    for (int column = block.firstColumn; column < block.firstColumn + block.columns; ++column) {
        for (int row = block.firstRow; row < block.firstRow + block.rows; ++row) {
            zone.push_back({static_cast<double>(column), static_cast<double>(row)});
        }
    }
}

BattleSample Hill108Battle(const std::string& name, int groupsPerSide, int groupKinds) {
    BattleSample battle = SampleBattle(name, groupsPerSide, 0, groupKinds);
    for (std::vector<std::int32_t>& reserve : battle.reserveIds) {
        reserve.clear();
    }
    AddZone(battle.controlZones[0], kZones[0]);
    AddZone(battle.controlZones[1], kZones[1]);
    // Diagonally beside side 0's zone's inner end.
    battle.controlZones[1].push_back({static_cast<double>(kZones[0].firstColumn + kZones[0].columns),
                                      static_cast<double>(kZones[0].firstRow + kZones[0].rows)});
    // A minor location in side 0's zone and a major one in the middle, which nobody holds at the start.
    battle.victoryLocations = {{{11, 4}, 2, 2}, {{18, 18}, 2, 4}};
    return battle;
}

BattleSample Hill108SmallBattle() {
    BattleSample battle = Hill108Battle("Hill 108 Small", 2);
    battle.controlZones = {};
    AddZone(battle.controlZones[0], kSmallZones[0]);
    AddZone(battle.controlZones[1], kSmallZones[1]);
    // Inside side 0's zone: refused, as in every Hill 108 battle.
    battle.controlZones[1].push_back({12, 4});
    // One barrage a side: its button goes off once it is called.
    for (auto& counts : battle.supportCounts) {
        counts[kBarrageSlot] = 1;
    }
    return battle;
}

BattleSample OneZoneBattle(const std::string& name) {
    BattleSample battle = SampleBattle(name, 2, 0);
    AddZone(battle.controlZones[0], {0, 0, kHill108MapCells, kHill108MapCells});
    AddZone(battle.controlZones[1], {0, kHill108MapCells / 2, kMinControlPoints, 1});
    battle.victoryLocations = Hill108Battle(name, 1).victoryLocations;
    return battle;
}

} // namespace datakit
