/*
 * Finds the atomic under a pixel by casting a line through the camera's frustum. The pixel becomes
 * a line from the near to the far plane, the world walk reports the atomics the line hits, and
 * KeepNearest narrows the hits down in a PickState passed along as the callback's data.
 */
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/toolkits/collision/WorldIntersections.h"

namespace engine {
namespace {

constexpr std::int32_t kNearCorners = 0;
constexpr std::int32_t kFarCorners = 4;

struct PickState {
    Atomic* best;
    float distance;
    WorldSector* sector;
};

// Sectors come front to back: once an atomic was hit, a later sector cannot hold a nearer one.
Atomic* KeepNearest(Intersection*, WorldSector* sector, Atomic* atomic, float distance, void* data) {
    auto& pick = *static_cast<PickState*>(data);
    if (pick.best != nullptr && sector != pick.sector) {
        return nullptr;
    }
    // Hits within one sector are not taken to be in order, so 0.6 followed by 0.4 keeps the 0.4;
    // equal distances keep the first.
    if (pick.best == nullptr || distance < pick.distance) {
        pick = {atomic, distance, sector};
    }
    return atomic;
}

// The point at (u, v) across one plane's four frustum corners.
Vector3 Across(const Vector3* corner, float u, float v) {
    // Corner 0 to 1 and corner 3 to 2 both run along u, so (0, 0) is corner 0 and (1, 1) is corner
    // 2.
    const Vector3 top = Vector3Add(corner[0], Vector3Scale(Vector3Sub(corner[1], corner[0]), u));
    const Vector3 bottom = Vector3Add(corner[3], Vector3Scale(Vector3Sub(corner[2], corner[3]), u));
    return Vector3Add(top, Vector3Scale(Vector3Sub(bottom, top), v));
}

} // namespace

Camera* CameraCalcPixelRay(Camera* camera, Line* line, const Vector2* pixel) {
    // Pixel 320 of a 640 wide frame buffer gives 0.5.
    const float u = pixel->x / static_cast<float>(camera->frameBuffer->width);
    const float v = pixel->y / static_cast<float>(camera->frameBuffer->height);
    line->start = Across(&camera->frustumCorners[kNearCorners], u, v);
    line->end = Across(&camera->frustumCorners[kFarCorners], u, v);
    return camera;
}

Atomic* WorldPickAtomicOnLine(EngineWorld* world, const Line* line) {
    Intersection intersection{};
    intersection.type = IntersectionLine;
    intersection.t.line = *line;
    PickState pick{nullptr, 0.0f, nullptr};
    if (WorldForAllAtomicIntersections(world, &intersection, KeepNearest, &pick) == nullptr) {
        return nullptr;
    }
    return pick.best;
}

Atomic* CameraPickAtomicOnPixel(Camera* camera, const Vector2* pixel) {
    EngineWorld* world = CameraGetWorld(camera);
    if (world == nullptr) {
        return nullptr;
    }
    Line line{};
    CameraCalcPixelRay(camera, &line, pixel);
    return WorldPickAtomicOnLine(world, &line);
}

} // namespace engine
