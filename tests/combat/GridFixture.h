#pragma once

#include "combat/BattleGrid.h"
#include "combat/GridUnits.h"
#include "combat/OccupancyGrid.h"
#include "gamedata/ElementTable.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace combat::test {

// Element types of the fixtures' maps, one character each.
namespace kind {
constexpr std::int32_t kOpen = 0;     // '.'
constexpr std::int32_t kWall = 5;     // '#': solid, impassable, 3 units tall
constexpr std::int32_t kHedge = 6;    // 'h': 2 units tall, sight costs by band
constexpr std::int32_t kHall = 7;     // 'H': vehicle entry, tall: the -150 base
constexpr std::int32_t kShed = 8;     // 's': vehicle entry, low: base 45
constexpr std::int32_t kMine = 9;     // 'M': mined
constexpr std::int32_t kMud = 10;     // 'm': costly on foot
constexpr std::int32_t kBoulder = 11; // 'O': large obstacle
constexpr std::int32_t kTrench = 17;  // 't'
constexpr std::int32_t kRough = 19;   // 'r'
constexpr std::int32_t kRubble = 27;  // 'o': small obstacle
constexpr std::int32_t kCrater = 59;  // 'c'
} // namespace kind

// The fixtures' element table: every type above with values that read sensibly both as speeds and as cover.
const RV_GameSystem::ElementDataBase& FixtureElements();

// The map's element types laid into a terrain grid of its size (see GridFixture).
void LayMap(TerrainLogicGrid& terrain, const std::vector<std::string>& map);

// A square map from text: line i is x = i, character j is z = j. The ground stands 5 units up (no height field)
// unless a test writes heights into the words.
struct GridFixture {
    explicit GridFixture(const std::vector<std::string>& map);

    TerrainLogicGrid terrain;
    battle_grid grid;
    OccupancyGrid occupancy;

    std::int32_t Index(std::int32_t x, std::int32_t z) const { return grid.index_of(x, z); }
    engine::Vector3 Centre(std::int32_t x, std::int32_t z, float y = 0.0f) const {
        return {(static_cast<float>(x) + 0.5f) * 2.5f, y, (static_cast<float>(z) + 0.5f) * 2.5f};
    }
};

// An open map of n x n cells.
std::vector<std::string> OpenMap(std::int32_t n);

// The battle's soldiers as a list the tests fill.
class ListedUnits : public GridUnits {
public:
    std::int32_t Count() const override { return static_cast<std::int32_t>(units.size()); }
    const GridUnit* Unit(SoldierIndex index) const override {
        return index >= 0 && index < Count() && units[static_cast<std::size_t>(index)]
                   ? &*units[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    void SetDisplaced(SoldierIndex index) override { displaced.push_back(index); }

    SoldierIndex Add(const GridUnit& unit) {
        units.emplace_back(unit);
        return Count() - 1;
    }

    std::vector<std::optional<GridUnit>> units;
    std::vector<SoldierIndex> displaced;
};

GridUnit Infantry(std::int32_t side, std::int32_t cell);
GridUnit Vehicle(std::int32_t side, std::int32_t cell, std::int32_t kind = kVehicle);

} // namespace combat::test
