// The world sectors a camera sees: the sector tree walked down through the frustum's box, each leaf tested
// against the frustum's planes.

#include "engine/core/base/EngineInstance.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/SectorWalk.h"

#include <cmath>

namespace engine {
namespace {

constexpr std::int32_t kListGrowth = 50;

// Negative exactly when the sign bit is set, so that +0.0 counts as not negative.
bool IsNegative(float value) {
    return std::signbit(value);
}

bool OutsideAnyPlane(const Camera* camera, const BBox& box) {
    for (const FrustumPlane& plane : camera->frustumPlanes) {
        const Vector3 corner{plane.positiveX != 0 ? box.inf.x : box.sup.x, plane.positiveY != 0 ? box.inf.y : box.sup.y,
                             plane.positiveZ != 0 ? box.inf.z : box.sup.z};
        if (Vector3Dot(plane.normal, corner) - plane.distance > 0.0f) {
            return true;
        }
    }
    return false;
}

// False when the list cannot grow.
bool Append(CameraSectorList& list, WorldSector* sector) {
    if (list.count >= list.capacity) {
        // Sized by the entries it will hold: the pointers are 8 bytes wide here, not the 4 a fixed byte growth assumes.
        const std::size_t bytes = sizeof(WorldSector*) * static_cast<std::size_t>(list.capacity + kListGrowth);
        auto** sectors = static_cast<WorldSector**>(WorldRealloc(list.sectors, bytes));
        if (sectors == nullptr) {
            return false;
        }
        list.sectors = sectors;
        list.capacity += kListGrowth;
    }
    list.sectors[list.count++] = sector;
    return true;
}

} // namespace

Camera* CameraBuildSectorList(Camera* camera) {
    CameraSectorList* list = CameraGetSectorList(camera);
    EngineWorld* world = list->world;
    const Vector3 position = FrameGetWorldMatrix(camera->object.parent)->position;
    const BBox& frustum = camera->frustumBoundBox;
    const bool backToFront = world->renderOrder == WorldRenderBackToFront;
    std::int32_t count = 0;
    list->count = 0;
    WalkSectorTree(
        world->root,
        [&](PlaneSector* plane) {
            const std::int32_t axis = plane->type;
            if (!IsNegative(AxisValue(frustum.inf, axis) - plane->leftExtent)) {
                return SectorChoice{plane->right, nullptr};
            }
            if (!IsNegative(plane->rightExtent - AxisValue(frustum.sup, axis))) {
                return SectorChoice{plane->left, nullptr};
            }
            const bool cameraOnRight = plane->value < AxisValue(position, axis);
            // Back to front the far side comes first, otherwise the near side.
            const bool rightFirst = cameraOnRight != backToFront;
            return rightFirst ? SectorChoice{plane->right, plane->left} : SectorChoice{plane->left, plane->right};
        },
        [&](WorldSector* leaf) {
            if (OutsideAnyPlane(camera, leaf->box)) {
                return true;
            }
            if (!Append(*list, leaf)) {
                return false;
            }
            count = list->count;
            return true;
        });
    list->count = count;
    return camera;
}

} // namespace engine
