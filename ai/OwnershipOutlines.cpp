/*
 * Draws each owned cell as four ground lines on the shared line overlay, in one colour for the
 * local side and another for the enemy. The slot numbers the overlay hands out are remembered in
 * the map, and ClearOutlines uses them to remove just these lines.
 */
#include "ai/OwnershipMap.h"
#include "battle/records/OtherSide.h"
#include "shell/base/LocalSide.h"
#include "world/Environment.h"
#include "world/lines/LineOverlay.h"

#include <array>

namespace RVI {
namespace {

struct Colour {
    float r, g, b, a;
};
constexpr Colour kEnemyZone{1.0f, 0.5f, 0.5f, 1.0f};
constexpr Colour kOwnZone{0.5f, 0.5f, 1.0f, 1.0f};

} // namespace

void COwnershipMap::DrawOutline(const CMapCell& cell) {
    LineClass* overlay = TheEnvironment.lineOverlay;
    const std::int32_t local = shell::GetLocalSide();
    const std::int32_t owner = cell.GetOwner();
    if (overlay == nullptr || (owner != battle::OtherSide(local) && owner != local)) {
        return;
    }
    const Colour colour = owner == battle::OtherSide(local) ? kEnemyZone : kOwnZone;
    const std::int32_t c = cell.GetColumn();
    const std::int32_t r = cell.GetRow();
    // The corners run round the cell, so neighbours in the array share an edge; the modulo below
    // joins corner 3 back to corner 0.
    const std::array<engine::Vector3, 4> corners{GroundCorner(c, r), GroundCorner(c + 1, r), GroundCorner(c + 1, r + 1),
                                                 GroundCorner(c, r + 1)};
    for (std::size_t edge = 0; edge < corners.size(); ++edge) {
        const std::int32_t slot = overlay->AddLine(corners[edge], corners[(edge + 1) % corners.size()]);
        // No line was added, so there is no slot to colour or to remove later.
        if (slot == -1) {
            continue;
        }
        overlay->SetColour(slot, colour.r, colour.g, colour.b, colour.a);
        outlineLines.push_back(slot);
    }
}

void COwnershipMap::DrawOutlines() {
    for (const CMapCell& cell : cells) {
        DrawOutline(cell);
    }
}

void COwnershipMap::ClearOutlines() {
    if (LineClass* overlay = TheEnvironment.lineOverlay) {
        for (const std::int32_t slot : outlineLines) {
            overlay->RemoveLine(slot);
        }
    }
    // Emptied even without an overlay, so stale slot numbers cannot remove lines from a later one.
    outlineLines.clear();
}

} // namespace RVI
