/*
 * Builds the same camera-facing quad in two forms: as a geometry, which can be wrapped in a clump,
 * and as the single sector of a world. Both take their corners and triangles from the same
 * helpers, so a test can expect the same shape from either. The geometry fills only the arrays its
 * flags ask for, while the sector gets all of its arrays whatever the flags are. The engine has to
 * be running first, since the sector's memory comes from its allocator.
 */
#include "tests/engine/world/support/WorldScene.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/material/Material.h"
#include "engine/world/material/MaterialList.h"

#include <array>
#include <cstring>

namespace enginetest {
namespace {

using namespace engine;

constexpr std::int32_t kCorners = 4;
constexpr std::int32_t kTriangles = 2;
// Two triangles that face the camera as the device culls.
constexpr std::array<std::array<std::uint16_t, 3>, kTriangles> kQuadTriangles{{{0, 1, 2}, {0, 2, 3}}};
// Normal (0, 0, -1) as a sector stores it: signed bytes in 128ths, z in the third.
constexpr std::uint32_t kTowardsCamera = 0x00800000;

struct Corner {
    Vector3 position;
    TexCoords uv;
};

// Goes round the quad from the corner with the lowest x and y, with v = 0 at the top. For (0, 0,
// 5) and half 1 the first three are (-1, -1, 5), (-1, 1, 5) and (1, 1, 5); the cross product of
// the edges from the first is (0, 0, -4), on the side of the normal (0, 0, -1).
std::array<Corner, kCorners> Corners(float x, float y, float z, float half) {
    return {{{{x - half, y - half, z}, {0.0f, 1.0f}},
             {{x - half, y + half, z}, {0.0f, 0.0f}},
             {{x + half, y + half, z}, {1.0f, 0.0f}},
             {{x + half, y - half, z}, {1.0f, 1.0f}}}};
}

template <typename T>
T* Allocate(std::int32_t count) {
    // Raw memory with no constructor run: the caller has to write every element.
    return static_cast<T*>(engineInstance->memoryFuncs.MemAlloc(sizeof(T) * static_cast<std::size_t>(count)));
}

} // namespace

Geometry* MakeFacingQuad(float x, float y, float z, float half, std::uint32_t flags, Rgba preLit, Material* material) {
    Geometry* geometry = GeometryCreate(kCorners, kTriangles, flags | GeometryPositions);
    const auto corners = Corners(x, y, z, half);
    for (std::int32_t i = 0; i < kCorners; ++i) {
        geometry->morphTargets[0].positions[i] = corners[i].position;
        if (geometry->morphTargets[0].normals != nullptr) {
            geometry->morphTargets[0].normals[i] = {0.0f, 0.0f, -1.0f};
        }
        if (geometry->preLitColors != nullptr) {
            geometry->preLitColors[i] = preLit;
        }
        if (geometry->texCoords[0] != nullptr) {
            geometry->texCoords[0][i] = corners[i].uv;
        }
    }
    for (std::int32_t t = 0; t < kTriangles; ++t) {
        GeometryTriangle* triangle = &geometry->triangles[t];
        TriangleSetVertexIndices(geometry, triangle, kQuadTriangles[t][0], kQuadTriangles[t][1], kQuadTriangles[t][2]);
        TriangleSetMaterial(geometry, triangle, material);
    }
    MorphTargetCalcBoundingSphere(&geometry->morphTargets[0], &geometry->morphTargets[0].sphere);
    GeometryUnlock(geometry);
    // Clears whatever lock flags are still set, so the geometry is handed over with none.
    geometry->lockFlags = 0;
    return geometry;
}

Clump* MakeSingleClump(Geometry* geometry) {
    Clump* clump = ClumpCreate();
    EngineFrame* frame = FrameCreate();
    ClumpSetFrame(clump, frame);
    Atomic* atomic = AtomicCreate();
    AtomicSetGeometry(atomic, geometry, 0);
    // Clump and atomic share one frame, so moving it moves both.
    AtomicSetFrame(atomic, frame);
    ClumpAddAtomic(clump, atomic);
    return clump;
}

EngineWorld* MakeQuadWorld(float x, float y, float z, float half, std::uint32_t flags, Rgba preLit,
                           Material* material) {
    // The box is a cube about the origin that must hold the quad: z = 5 and half = 1 give 7, which
    // leaves room for x or y up to 6 either way.
    const float reach = z + half + 1.0f;
    const BBox box{{reach, reach, reach}, {-reach, -reach, -reach}};
    EngineWorld* world = WorldCreate(&box);
    world->flags = flags;
    MaterialListAppendMaterial(&world->materials, material);
    // Holds because a world created from a box alone has one sector as its root.
    auto* sector = static_cast<WorldSector*>(world->root);
    sector->positions = Allocate<Vector3>(kCorners);
    sector->normals = Allocate<std::uint32_t>(kCorners);
    sector->preLitColors = Allocate<Rgba>(kCorners);
    sector->texCoords[0] = Allocate<TexCoords>(kCorners);
    sector->triangles = Allocate<SectorTriangle>(kTriangles);
    const auto corners = Corners(x, y, z, half);
    for (std::int32_t i = 0; i < kCorners; ++i) {
        sector->positions[i] = corners[i].position;
        sector->normals[i] = kTowardsCamera;
        sector->preLitColors[i] = preLit;
        sector->texCoords[0][i] = corners[i].uv;
    }
    for (std::int32_t t = 0; t < kTriangles; ++t) {
        // Material 0 is the one appended above, the first in the world's list.
        sector->triangles[t] = {0, {kQuadTriangles[t][0], kQuadTriangles[t][1], kQuadTriangles[t][2]}};
    }
    sector->numVertices = kCorners;
    sector->numTriangles = kTriangles;
    // A created world starts with the empty header: built again from the triangles.
    WorldDestroySectorMeshes(world);
    // Comes last because the triangles, their count and the material must be in place before the
    // meshes are built from them.
    WorldBuildSectorMeshes(world);
    return world;
}

} // namespace enginetest
