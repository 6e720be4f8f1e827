#pragma once

#include "combat/GridTransform.h"
#include "combat/SightTops.h"
#include "engine/core/math/Vector.h"
#include "gamedata/ElementTable.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class HeightField;
class TerrainLogicGrid;

namespace QN_Util {
class StateHasher;
}

namespace combat {

class OccupancyGrid;

// Where a mine going off starts its shot; the weapons install theirs, until then the blast only marks its crater.
class MineShots {
public:
    virtual ~MineShots() = default;
    // One round of the mine weapon from the point to the point, no shooter and no target.
    virtual void StartMineShot(const engine::Vector3& point) = 0;
};

// A cell rectangle: x from x0 up to but excluding x1, z likewise.
struct CellArea {
    std::int32_t x0, x1, z0, z1;
};

// The battlefield's cells of 2.5 units: per cell one word with the element type, the ground height and the live
// marks (see CellWord.h). Indices are x * cols + z; the grid is square.
class battle_grid {
public:
    static constexpr std::int32_t kLayers = 80;
    static constexpr std::int32_t kMaxFootprint = 30;
    static constexpr std::int32_t kNoCell = -1;
    // The ground above the origin of a map without a height field.
    static constexpr float kFlatGround = 2.0f * grid_transform::kCellSize;

    grid_transform transform;
    // The sight cost every crossed cell adds to a line of sight: the battle's weather, raised while the cover map
    // is built.
    std::int32_t weather_sight_cost = 0;

    // The element table the cells index; the game's table unless a test lends its own.
    const RV_GameSystem::ElementDataBase* elements = &RV_GameSystem::elements_data_base;
    // Kept in step with the cells by set_cell_element, when present.
    TerrainLogicGrid* terrain = nullptr;
    OccupancyGrid* occupancy = nullptr;
    MineShots* mineShots = nullptr;

    // Loads the element file through the table loader.
    static bool load_elements(const char* fileName);

    // Sizes from the terrain map; the cell count. A map whose two sizes differ is refused (0) with a message:
    // every index here mixes the two sizes.
    std::int32_t init_size(std::int32_t mapColumns, std::int32_t mapRows, std::string& message);
    // The cell words from the terrain map's bytes and the ground heights (none: 2 cells above the origin). False
    // with a message, leaving no cells, when the map's size is not the grid's or a height lies outside
    // 0 .. 8191.875 units.
    bool build_cells(const TerrainLogicGrid& map, const HeightField* heights, std::string& message);
    void free();

    // Per axis: below 0 becomes 0, at or above the limit becomes limit - 1.
    engine::Vector3& clamp_to_grid(engine::Vector3& point) const;
    // The world point's cell after clamping, as an index.
    std::int32_t clamped_cell(const engine::Vector3& point) const;

    // The neighbour in direction 0-7: 0 (x - 1, z), 1 (x - 1, z + 1), 2 (x, z + 1), 3 (x + 1, z + 1), 4 (x + 1, z),
    // 5 (x + 1, z - 1), 6 (x, z - 1), 7 (x - 1, z - 1). kNoCell off the grid, never a wrap into the next line; any
    // other direction gives the index itself.
    std::int32_t neighbour_cell(std::int32_t index, std::int32_t direction) const;
    // Cells (x, z) within r of the centre, clipped to the grid; the bounds are inclusive.
    bool area_bounds(std::int32_t x, std::int32_t z, std::int32_t r, std::int32_t& x0, std::int32_t& x1,
                     std::int32_t& z0, std::int32_t& z1) const;

    bool set_cell_element(std::int32_t index, std::int32_t type);
    // W x L cell indices for a unit of `size` cells at the point, shifted inward at the edges; valid until the next
    // call. Mode 0: a square; mode 1: a footprint laid along the heading octant.
    std::span<const std::int32_t> footprint_cells(const engine::Vector3& point, std::int32_t size, std::int32_t mode,
                                                  std::int32_t octant);

    // Smoke of one cloud of `radius` units; unmark clears every smoke count within `radius` cells.
    void mark_area(const engine::Vector3& centre, std::int32_t radius);
    void unmark_area(const engine::Vector3& centre, std::int32_t radius);
    // The burning bit over a fire of `radius` units.
    void set_area_flag(const engine::Vector3& centre, float radius, bool on);

    // A mine goes off at the point, or at cell (x, z) on the ground.
    void blast_cell(const engine::Vector3& point);
    void blast_cell_at(std::int32_t x, std::int32_t z);

    // True when the eight cells around (x, z) lie in the grid and a vehicle of mobility class `mobility` may enter
    // each of them.
    bool vehicle_block_passable(std::int32_t x, std::int32_t z, std::int32_t mobility) const;

    // The element record's slot, 0 for a slot or type outside the table. Inline: the line-of-sight walk reads it
    // for every cell it crosses.
    std::int32_t element_value(std::int32_t type, std::int32_t slot) const {
        if (elements == nullptr || type < 0 || type >= RV_GameSystem::kElementCapacity || slot < 0 ||
            slot >= static_cast<std::int32_t>(RV_GameSystem::ElementRecord::kSlotCount)) {
            return 0;
        }
        return elements->records[static_cast<std::size_t>(type)][static_cast<std::size_t>(slot)];
    }

    bool inside(std::int32_t x, std::int32_t z) const { return x >= 0 && x < cols && z >= 0 && z < rows; }
    std::int32_t index_of(std::int32_t x, std::int32_t z) const { return x * cols + z; }
    std::uint32_t word(std::int32_t index) const { return cells[static_cast<std::size_t>(index)]; }
    std::uint32_t& word(std::int32_t index) { return cells[static_cast<std::size_t>(index)]; }
    bool built() const { return !cells.empty(); }

    // The squares a sight line may cross untouched. The changes above keep them with the cells; code that writes
    // cell words itself tells of the cells it changed.
    const sight_tops& sight() const { return sight_; }
    void cells_changed(const CellArea& area) { sight_.refresh(*this, area); }

    // Sizes, weather cost and every cell word.
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::int32_t cols = 0;
    std::int32_t rows = 0;
    std::int32_t layers = kLayers;
    float x_limit = 0.0f, z_limit = 0.0f, y_limit = static_cast<float>(kLayers);
    float width = 0.0f, height = 200.0f, depth = 0.0f;
    std::int32_t cell_count = 0;
    // cell_count + 2 words, as the callers that step one past the end expect.
    std::vector<std::uint32_t> cells;
    std::vector<std::int32_t> row_table;

private:
    // The cell rectangle around (x, z) of half-size r: x from max(0, x - r) up to but excluding
    // min(cols - 1, x + r); z likewise.
    CellArea half_open_area(std::int32_t x, std::int32_t z, std::int32_t r) const;
    void diagonal_footprint(std::int32_t x, std::int32_t z, std::int32_t size, std::int32_t octant);

    const HeightField* heights_ = nullptr;
    sight_tops sight_;
    std::array<std::int32_t, kMaxFootprint * kMaxFootprint> footprint_{};
    std::int32_t footprintCount_ = 0;
};

} // namespace combat
