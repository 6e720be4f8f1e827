#include "tools/modelkit/world/KitBuildings.h"

#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/KitParts.h"
#include "tools/modelkit/TaggedModels.h"
#include "tools/modelkit/world/KitHouseShapes.h"

#include <string>
#include <vector>

namespace modelkit {
namespace {

constexpr float kHalfSide = 6.0f;
constexpr float kThickness = 0.3f;
constexpr float kStoreyHalfHeight = 3.0f;
constexpr float kGable = 3.0f;
constexpr engine::Rgba kPlaster{235, 225, 200, 255};
constexpr engine::Rgba kRoof{160, 50, 40, 255};
// The facade pictures' two facades: the long side with its door on the top half, the gable end on the bottom half.
constexpr float kLongSideTop = 0.0f;
constexpr float kLongSideBottom = 0.5f;
constexpr float kEndTop = 0.5f;
constexpr float kEndBottom = 1.0f;

struct Wall {
    engine::Vector3 offset;
    engine::Vector3 along;
    engine::Vector3 outward;
    bool end; // a gable end, not a long side
    const char* tag;
};

} // namespace

engine::Clump* MakeTaggedHouse(std::int32_t stage) {
    // A ruin keeps the lower third of its walls, showing the lower rows of their facades.
    const float halfHeight = stage >= 2 ? 1.0f : kStoreyHalfHeight;
    const float kept = halfHeight / kStoreyHalfHeight;
    const std::vector<Wall> walls{
        {{0, halfHeight, -kHalfSide}, {1, 0, 0}, {0, 0, -1}, false, "0 15"},
        {{-kHalfSide, halfHeight, 0}, {0, 0, -1}, {-1, 0, 0}, true, "10 15"},
        {{0, halfHeight, kHalfSide}, {-1, 0, 0}, {0, 0, 1}, false, "20 15"},
        {{kHalfSide, halfHeight, 0}, {0, 0, 1}, {1, 0, 0}, true, "30 15"},
    };
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    std::vector<MeshPart> parts;
    std::vector<std::pair<engine::EngineFrame*, const char*>> tags;
    for (const Wall& wall : walls) {
        engine::EngineFrame* frame = FrameAt(root, wall.offset);
        KitMesh mesh;
        const float top = wall.end ? kEndTop : kLongSideTop;
        const float bottom = wall.end ? kEndBottom : kLongSideBottom;
        // The long sides reach over the ends' edges to close the corners.
        AddWall(mesh,
                {{0, 0, 0},
                 wall.along,
                 wall.outward,
                 wall.end ? kHalfSide - kThickness : kHalfSide + kThickness,
                 kThickness,
                 halfHeight,
                 wall.end && stage < 2 ? kGable : 0.0f},
                bottom - (bottom - top) * kept, bottom);
        parts.push_back({frame, mesh, kBuildingWallTexture, kPlaster});
        tags.emplace_back(frame, wall.tag);
    }
    if (stage < 2) {
        // A roof broken open down to half its slopes by the first damage.
        const float roofHalf = stage == 1 ? 0.4f : 0.8f;
        engine::EngineFrame* roof = FrameAt(root, {0, 2.0f * halfHeight + roofHalf, 0});
        KitMesh mesh;
        AddPitchedRoof(mesh, -roofHalf, kGable - roofHalf, kHalfSide + 0.5f, kHalfSide + 0.7f,
                       stage == 1 ? 0.5f : 0.0f);
        parts.push_back({roof, mesh, "house_roof", kRoof});
        tags.emplace_back(roof, "50");
    }
    engine::Clump* clump = AssembleMeshes(root, parts);
    for (const auto& [frame, tag] : tags) {
        if (clump != nullptr) {
            AddFrameTag(frame, tag);
        }
    }
    return clump;
}

engine::Clump* MakeBoxHouse() {
    constexpr float kHalfX = 5.0f;
    constexpr float kHalfZ = 4.0f;
    KitMesh walls;
    // The long sides face along z with their doors, the gable ends along x.
    for (const float side : {-1.0f, 1.0f}) {
        AddWall(walls, {{0, 3, side * kHalfZ}, {-side, 0, 0}, {0, 0, side}, kHalfX + kThickness, kThickness, 3.0f},
                kLongSideTop, kLongSideBottom);
        AddWall(walls, {{side * kHalfX, 3, 0}, {0, 0, side}, {side, 0, 0}, kHalfZ - kThickness, kThickness, 3.0f, 2.5f},
                kEndTop, kEndBottom);
    }
    KitMesh roof;
    AddPitchedRoof(roof, 6.0f, 8.5f, kHalfX + 0.5f, kHalfZ + 0.6f);
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    return AssembleMeshes(root, {{root, walls, "house_wall", {230, 220, 190, 255}}, {root, roof, "house_roof", kRoof}});
}

} // namespace modelkit
