/*
 * Decides at each step which building pieces are drawn by writing the flags of their atomics.
 * Buildings are first marked open or closed from the highlight and the seen occupants, then all
 * pieces are shown and some hidden again. Nothing hidden carries over from the step before.
 */
#include "engine/world/atomic/Atomic.h"
#include "world/buildings/Building.h"
#include "world/buildings/BuildingViewers.h"
#include "world/buildings/Buildings.h"

#include <cmath>
#include <optional>

namespace {

// Below this pitch the camera looks at walls side-on; above it, down onto roofs.
constexpr float kLowPitch = 0.619252f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// An open building hides the walls facing the camera; a closed one only those turned well away from it.
constexpr float kOpenWallAngle = 1.5707964f;
constexpr float kClosedWallAngle = 1.7817963f;
constexpr std::int32_t kWallCodes = 40;
constexpr std::int32_t kRoofTens = 5;
// Hiding writes 0, so a hidden piece loses its collision test along with its drawing.
constexpr std::uint8_t kShown = engine::AtomicRender | engine::AtomicCollisionTest;

// Takes the short way round, for angles within one turn of each other: 0.2 and 6.1 differ by 5.9,
// which becomes about 0.383.
float AngleBetween(float yaw, float direction) {
    const float difference = std::fabs(yaw - direction);
    return difference > kPi ? kTwoPi - difference : difference;
}

bool IsWall(const BuildingPiece& piece) {
    return piece.atomic != nullptr && piece.code >= 0 && piece.code < kWallCodes;
}

// Hides the walls whose direction lies within (open) or beyond (closed) the angle of the yaw.
void HideWalls(Building& building, float yaw, float angle, bool within) {
    for (std::int32_t i = 0; i < building.pieceCount; ++i) {
        BuildingPiece& piece = building.pieces[static_cast<std::size_t>(i)];
        // For a closed building at yaw 0, a wall facing 3.14 is not below 1.78, which equals
        // within being false, so it is hidden.
        if (IsWall(piece) && (AngleBetween(yaw, piece.wallDirection) < angle) == within) {
            piece.atomic->object.flags = 0;
        }
    }
}

void ShowAll(Building& building) {
    for (std::int32_t i = 0; i < building.pieceCount; ++i) {
        if (engine::Atomic* atomic = building.pieces[static_cast<std::size_t>(i)].atomic) {
            atomic->object.flags = kShown;
        }
    }
}

void HideRoof(Building& building) {
    for (std::int32_t i = 0; i < building.pieceCount; ++i) {
        BuildingPiece& piece = building.pieces[static_cast<std::size_t>(i)];
        // Codes 50 to 59 divide to 5; an untagged piece's -1 divides to 0 and stays shown.
        if (piece.atomic != nullptr && piece.code / 10 == kRoofTens) {
            piece.atomic->object.flags = 0;
        }
    }
}

} // namespace

void UpdateBuildingVisibility() {
    for (std::int32_t i = 0; i < TheBuildings.count; ++i) {
        if (Building* building = BuildingAt(i)) {
            building->open = 0;
        }
    }
    if (Building* highlighted = BuildingAt(TheBuildings.highlighted)) {
        highlighted->open = 1;
    }
    const BuildingViewers& viewers = Viewers();
    for (const std::int32_t index : viewers.SeenOccupiedBuildings()) {
        if (Building* occupied = BuildingAt(index)) {
            occupied->open = 1;
        }
    }
    // Without a battle camera no wall stands in its way.
    const std::optional<BuildingViewers::Camera> camera = viewers.View();
    // False without a camera, which is what makes the camera reads below valid.
    const bool low = camera.has_value() && camera->pitch < kLowPitch;
    const std::int32_t underCamera = low && camera->cell >= 0 ? FindBuildingAtCell(camera->cell) : BuildingTable::kNone;
    for (std::int32_t i = 0; i < TheBuildings.count; ++i) {
        Building* building = BuildingAt(i);
        if (building == nullptr) {
            continue;
        }
        ShowAll(*building);
        if (building->open != 0) {
            if (low) {
                HideWalls(*building, camera->yaw, kOpenWallAngle, true);
            }
            // An open building loses its roof at any pitch, even without a camera.
            HideRoof(*building);
        } else if (building->standardModel == 0 && i != underCamera && low) {
            HideWalls(*building, camera->yaw, kClosedWallAngle, false);
        }
    }
    // The highlight lasts one step and must be set again before the next.
    TheBuildings.highlighted = BuildingTable::kNone;
}
