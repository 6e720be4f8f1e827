/*
 * Turns pairs of cells into lines on the environment's overlay and keeps the slot numbers it gets
 * back, so that a removal takes away just those lines.
 */
#include "combat/OverlayPathLines.h"

#include "combat/BattleGrid.h"
#include "combat/CellWord.h"
#include "world/Environment.h"
#include "world/lines/LineOverlay.h"

namespace combat {

namespace {

// Above the ground, so the line is not lost in it when depth testing comes back.
constexpr float kLift = 0.5f;

engine::Vector3 CellCentre(const battle_grid& cells, std::int32_t x, std::int32_t z) {
    engine::Vector3 point{static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(z) + 0.5f};
    cells.transform.grid_to_world(point);
    // Height counts in eighths: 20 gives 2.5, so the point lies at 3.0 with the lift. Cells
    // outside the grid count as ground 0.
    const float ground =
        cells.inside(x, z) ? static_cast<float>(cell_word::Height(cells.word(cells.index_of(x, z)))) / 8.0f : 0.0f;
    point.y = ground + kLift;
    return point;
}

} // namespace

void OverlayPathLines::RemoveAll() {
    if (LineOverlay* overlay = TheEnvironment.pathOverlay) {
        for (const std::int32_t slot : slots_) {
            overlay->RemoveLine(slot);
        }
    }
    // Cleared even without an overlay, so no slot is ever removed twice.
    slots_.clear();
}

void OverlayPathLines::AddLine(std::int32_t fromX, std::int32_t fromZ, std::int32_t toX, std::int32_t toZ) {
    LineOverlay* overlay = TheEnvironment.pathOverlay;
    const std::int32_t slot =
        overlay != nullptr ? overlay->AddLine(CellCentre(cells_, fromX, fromZ), CellCentre(cells_, toX, toZ)) : -1;
    // A negative slot stands for no line, so there is nothing to remove later.
    if (slot >= 0) {
        slots_.push_back(slot);
    }
}

} // namespace combat
