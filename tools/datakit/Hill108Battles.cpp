#include "tools/datakit/Hill108Battles.h"

namespace datakit {
namespace {

constexpr int kZoneColumns = 12;
constexpr int kZoneRows = 2;
constexpr int kMinControlPoints = 20;
constexpr int kSmallZoneColumns = 24;
constexpr int kSmallZoneRows = 5;
constexpr std::size_t kBarrageSlot = 0;

void AddZone(std::vector<GridCell>& zone, int firstColumn, int firstRow, int columns, int rows) {
    for (int column = firstColumn; column < firstColumn + columns; ++column) {
        for (int row = firstRow; row < firstRow + rows; ++row) {
            zone.push_back({static_cast<double>(column), static_cast<double>(row)});
        }
    }
}

} // namespace

BattleSample Hill108Battle(const std::string& name, int groupsPerSide, int groupKinds) {
    BattleSample battle = SampleBattle(name, groupsPerSide, 0, groupKinds);
    for (std::vector<std::int32_t>& reserve : battle.reserveIds) {
        reserve.clear();
    }
    AddZone(battle.controlZones[0], 0, 0, kZoneColumns, kZoneRows);
    AddZone(battle.controlZones[1], kHill108MapCells - kZoneColumns, kHill108MapCells - kZoneRows, kZoneColumns,
            kZoneRows);
    battle.controlZones[1].push_back({kZoneColumns, kZoneRows});
    // A minor location in side 0's zone and a major one in the middle, which nobody holds at the start.
    battle.victoryLocations = {{{5, 1}, 2, 2}, {{18, 18}, 2, 4}};
    return battle;
}

BattleSample Hill108SmallBattle() {
    BattleSample battle = Hill108Battle("Hill 108 Small", 2);
    battle.controlZones = {};
    AddZone(battle.controlZones[0], 0, 0, kSmallZoneColumns, kSmallZoneRows);
    AddZone(battle.controlZones[1], 0, kHill108MapCells - kSmallZoneRows, kSmallZoneColumns, kSmallZoneRows);
    // Inside side 0's zone: refused, as in every Hill 108 battle.
    battle.controlZones[1].push_back({kZoneColumns, kZoneRows});
    // One barrage a side: its button goes off once it is called.
    for (auto& counts : battle.supportCounts) {
        counts[kBarrageSlot] = 1;
    }
    return battle;
}

BattleSample SchoolBattle(const std::string& name, const std::vector<std::int32_t>& alliedIds,
                          const std::vector<std::int32_t>& germanIds) {
    // The dearest sample type's price (the tank's), so that the whole list can be bought.
    constexpr std::int32_t kPointsPerGroup = 150;
    BattleSample battle = Hill108Battle(name, 1);
    battle.forceIds = {alliedIds, germanIds};
    for (std::size_t side = 0; side < battle.forceIds.size(); ++side) {
        battle.purchasePoints[side] = kPointsPerGroup * static_cast<std::int32_t>(battle.forceIds[side].size());
    }
    return battle;
}

BattleSample OneZoneBattle(const std::string& name) {
    BattleSample battle = SampleBattle(name, 2, 0);
    AddZone(battle.controlZones[0], 0, 0, kHill108MapCells, kHill108MapCells);
    AddZone(battle.controlZones[1], 0, kHill108MapCells / 2, kMinControlPoints, 1);
    battle.victoryLocations = Hill108Battle(name, 1).victoryLocations;
    return battle;
}

} // namespace datakit
