/*
 * Works out what an explosion does to the grid cells around it. Both entry points turn the
 * weapon's blast radius into a block of cells and walk it in the same order: spread_fire counts
 * the cells that catch and raises smoke if there are enough, while blast_cells sets off mines.
 * Chances are drawn from the shared general draw, so the walk order and the number of draws affect
 * every later result.
 */
#include "battle/records/BattleLimits.h"
#include "combat/CellWord.h"
#include "combat/CombatDraws.h"
#include "combat/CombatGrids.h"
#include "combat/FireEffects.h"
#include "combat/GridRules.h"
#include "combat/Shots.h"
#include "combat/WeaponData.h"

namespace combat {
namespace {

// Per mille chances that a cell catches fire.
constexpr std::int32_t kIncendiaryChance = 800;
constexpr std::int32_t kSmokeChance = 400;
constexpr std::int32_t kBlastChance = 200;
// A mine in a blast goes off with this chance per mille.
constexpr std::int32_t kMineChance = 750;

struct CellBlock {
    std::int32_t x0, x1, z0, z1;
};

// The cells within a blast's reach, ((radius / 3) x 10 / 25) cells round the point's clamped cell (only that cell
// when the reach is 0), walked x outer, z inner.
CellBlock blast_block(const battle_grid& grid, const engine::Vector3& point, std::int32_t radius) {
    // A cell index is x * cols + z, so the division gives x and the remainder z. The grid must
    // exist, or cols could be 0.
    const std::int32_t index = grid.clamped_cell(point);
    const std::int32_t x = index / grid.cols;
    const std::int32_t z = index % grid.cols;
    // Each division drops its remainder: radius 30 gives 10 * 10 / 25 = 4 cells, radius 9 gives 1,
    // and radius 8 gives 0.
    const std::int32_t n = (radius / 3) * 10 / 25;
    CellBlock block{x, x, z, z};
    if (n > 0) {
        grid.area_bounds(x, z, n, block.x0, block.x1, block.z0, block.z1);
    }
    return block;
}

std::int32_t flags_of(const battle_grid& grid, std::int32_t x, std::int32_t z) {
    return grid.element_value(cell_word::Element(grid.word(grid.index_of(x, z))), element_slot::kFlags);
}

std::int32_t fire_chance(std::int32_t weaponRow, std::int32_t kind, std::int32_t radius) {
    // Tested first, so an incendiary keeps its chance even with no radius, when the block is a
    // single cell.
    if (is_incendiary(weaponRow)) {
        return kIncendiaryChance;
    }
    if (kind == battle::kSmokeKind && weapon_smoke_sets_fires(weaponRow) != 0) {
        return kSmokeChance;
    }
    return radius < 1 ? 0 : kBlastChance;
}

} // namespace

void spread_fire(const engine::Vector3& point, std::int32_t weaponRow, std::int32_t kind) {
    CombatGrids* grids = battleGrids.Get();
    const std::int32_t r = weapon_blast_radius(weaponRow, kind);
    const std::int32_t chance = fire_chance(weaponRow, kind, r);
    if (grids == nullptr || !grids->Exists() || chance == 0) {
        return;
    }
    const battle_grid& grid = grids->cells;
    const CellBlock block = blast_block(grid, point, r);
    std::int32_t counted = 0;
    std::int32_t burning = 0;
    for (std::int32_t x = block.x0; x <= block.x1; ++x) {
        for (std::int32_t z = block.z0; z <= block.z1; ++z) {
            ++counted;
            // Drawn before the cell is tested, so every cell uses up one draw even if it cannot
            // burn.
            const std::int32_t draw = general_draw();
            const bool flammable = (flags_of(grid, x, z) & element_flag::kFlammable) != 0;
            const bool alight = (grid.word(grid.index_of(x, z)) & cell_word::kBurning) != 0;
            if (flammable && !alight && draw % 1000 < chance) {
                ++burning;
            }
        }
    }
    // At least a third of the cells must catch: of 9 counted, 3 are enough and 2 are not.
    if (burning * 3 < counted) {
        return;
    }
    // Whole thirds of the radius set the smoke's size: r = 30 gives q = 10, small 6.5 and large
    // 15.
    const auto q = static_cast<float>(r / 3);
    const float small = q * 0.5f + 1.5f;
    const float large = q * 1.0f + 5.0f;
    if (FireEffects* effects = fireEffects.Get()) {
        effects->add_smoke(40, point, 60.0f, 40, small, large, 0);
        effects->add_smoke(15, point, 60.0f, 15, small, large, 3);
    }
}

void blast_cells(const engine::Vector3& point, std::int32_t weaponRow, std::int32_t kind) {
    CombatGrids* grids = battleGrids.Get();
    if (grids == nullptr || !grids->Exists()) {
        return;
    }
    battle_grid& grid = grids->cells;
    const CellBlock block = blast_block(grid, point, weapon_blast_radius(weaponRow, kind));
    for (std::int32_t x = block.x0; x <= block.x1; ++x) {
        for (std::int32_t z = block.z0; z <= block.z1; ++z) {
            // Unlike in spread_fire, the draw is made only for cells that hold a mine, because the
            // flag is tested first.
            if ((flags_of(grid, x, z) & element_flag::kMined) != 0 && general_draw() % 1000 < kMineChance) {
                grid.blast_cell_at(x, z);
            }
        }
    }
}

} // namespace combat
