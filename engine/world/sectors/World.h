#pragma once

#include "engine/core/base/EngineLink.h"
#include "engine/core/image/Image.h"
#include "engine/core/math/BBox.h"
#include "engine/core/plugin/PluginForwarders.h"
#include "engine/core/plugin/PluginRegistry.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/material/Material.h"
#include "engine/world/material/MaterialList.h"
#include "engine/world/plugin/EngineObject.h"

#include <cstdint>

namespace engine {

struct Clump;
struct MeshHeader;
struct Mesh;
struct Pipeline;
struct ResourceEntry;
struct WorldSector;

// The first field of both kinds of sector. A plane sector's type is the byte position of its axis in a vector.
enum SectorType : std::int32_t {
    SectorTypeWorld = -1,
    SectorTypePlaneX = 0,
    SectorTypePlaneY = 4,
    SectorTypePlaneZ = 8,
};

// Every walk of a sector tree keeps this many pending subtrees: trees are at most this deep.
constexpr std::int32_t kSectorStackDepth = 64;

struct Sector {
    std::int32_t type;
};

// An inner node: splits space by an axis-aligned plane. The left child holds the lower coordinates.
struct PlaneSector : Sector {
    float value;
    Sector* left;
    Sector* right;
    float leftExtent;  // everything on the left lies below it
    float rightExtent; // everything on the right lies above it
};

// Note the order: the material first, unlike a geometry's triangles.
struct SectorTriangle {
    std::uint16_t material; // relative to the sector's material window
    std::uint16_t vertex[3];
};

// A leaf: static triangles and the ties of the movable objects that overlap it. The plugins' blocks follow.
struct WorldSector : Sector {
    SectorTriangle* triangles;
    Vector3* positions;
    std::uint32_t* normals;
    TexCoords* texCoords[kMaxTexCoordSets];
    Rgba* preLitColors;
    ResourceEntry* instanceData;
    EngineLink collisionAtomicTies;
    EngineLink otherAtomicTies;
    EngineLink lightTies;
    BBox box;
    void* collisionTree;
    MeshHeader* meshHeader;
    Pipeline* pipeline;
    std::uint16_t materialBase;
    std::uint16_t numVertices;
    std::uint16_t numTriangles;
};

using WorldSectorCallback = WorldSector* (*)(WorldSector* sector);
using WorldSectorDataCallback = WorldSector* (*)(WorldSector* sector, void* data);

enum WorldFlags : std::uint32_t {
    WorldTriangleStrips = 0x01,
    WorldInstanced = 0x01000000,
    WorldInstancing = 0x02000000,
};

// The world's private flag: the world and its sectors are one block (read from a stream).
constexpr std::uint8_t WorldOneBlock = 0x01;

enum WorldRenderOrder : std::int32_t {
    WorldRenderFrontToBack = 1,
    WorldRenderBackToFront = 2,
};

// The static scene: a binary space partition of a box. The plugins' blocks follow the record.
struct EngineWorld {
    EngineObject header; // type 7
    std::uint32_t flags;
    std::int32_t renderOrder;
    MaterialList materials;
    Sector* root;
    std::int32_t numTexCoordSets;
    std::int32_t numClumps;
    EngineLink* clumpCursor; // where the round of clumps outside the frustum goes on
    EngineLink clumps;
    EngineLink localLights;
    EngineLink globalLights;
    Vector3 origin;
    BBox box;
    SurfaceProperties surface;
    WorldSectorCallback renderCallback;
    Pipeline* pipeline;
};

EngineWorld* WorldCreate(const BBox* box);
std::int32_t WorldDestroy(EngineWorld* world);
EngineWorld* WorldRender(EngineWorld* world);
EngineWorld* WorldSetSectorRenderCallback(EngineWorld* world, WorldSectorCallback callback);
WorldSectorCallback WorldGetSectorRenderCallback(const EngineWorld* world);
EngineWorld* WorldSetSurfaceProperties(EngineWorld* world, const SurfaceProperties* properties);
const SurfaceProperties* WorldGetSurfaceProperties(const EngineWorld* world);
WorldSector* WorldSectorRender(WorldSector* sector);
WorldSector* WorldSectorDefaultRender(WorldSector* sector);
// Draws the sector's atomics that the current camera sees, each once per render frame.
WorldSector* WorldSectorRenderAtomics(WorldSector* sector);
std::int32_t WorldInstance(EngineWorld* world);
EngineWorld* WorldSectorGetWorld(const WorldSector* sector);
std::int32_t WorldCalcBoundingBox(EngineWorld* world, BBox* box);
EngineWorld* WorldBuildSectorMeshes(EngineWorld* world);
EngineWorld* WorldDestroySectorMeshes(EngineWorld* world);
// Building one sector's header: false when it cannot be built.
bool WorldSectorBuildMeshHeader(EngineWorld* world, WorldSector* sector);
bool WorldRegister(EngineWorld* world, std::size_t size);
void WorldUnregister(EngineWorld* world);

using ClumpDataCallback = Clump* (*)(Clump* clump, void* data);
using MaterialDataCallback = Material* (*)(Material* material, void* data);
using SectorMeshCallback = Mesh* (*)(Mesh* mesh, MeshHeader* header, void* data);

EngineWorld* WorldForAllClumps(EngineWorld* world, ClumpDataCallback callback, void* data);
EngineWorld* WorldForAllMaterials(EngineWorld* world, MaterialDataCallback callback, void* data);
EngineWorld* WorldForAllWorldSectors(EngineWorld* world, WorldSectorDataCallback callback, void* data);
WorldSector* WorldSectorForAllMeshes(WorldSector* sector, SectorMeshCallback callback, void* data);

inline std::int32_t WorldSectorGetNumVertices(const WorldSector* sector) {
    return sector->numVertices;
}
inline std::int32_t WorldSectorGetNumTriangles(const WorldSector* sector) {
    return sector->numTriangles;
}
inline const BBox* WorldSectorGetBoundingBox(const WorldSector* sector) {
    return &sector->box;
}

// The registries of worlds and world sectors, for their extension chunks, and their plugin functions.
PluginRegistry* WorldRegistry();
inline constexpr auto WorldRegisterPlugin = PluginForwarders<WorldRegistry>::Register;
inline constexpr auto WorldRegisterPluginStream = PluginForwarders<WorldRegistry>::RegisterStream;
inline constexpr auto WorldSetStreamAlwaysCallback = PluginForwarders<WorldRegistry>::SetStreamAlways;
inline constexpr auto WorldSetStreamRightsCallback = PluginForwarders<WorldRegistry>::SetStreamRights;
inline constexpr auto WorldGetPluginOffset = PluginForwarders<WorldRegistry>::GetOffset;

PluginRegistry* WorldSectorRegistry();
inline constexpr auto WorldSectorRegisterPlugin = PluginForwarders<WorldSectorRegistry>::Register;
inline constexpr auto WorldSectorRegisterPluginStream = PluginForwarders<WorldSectorRegistry>::RegisterStream;
inline constexpr auto WorldSectorSetStreamAlwaysCallback = PluginForwarders<WorldSectorRegistry>::SetStreamAlways;
inline constexpr auto WorldSectorSetStreamRightsCallback = PluginForwarders<WorldSectorRegistry>::SetStreamRights;
inline constexpr auto WorldSectorGetPluginOffset = PluginForwarders<WorldSectorRegistry>::GetOffset;

// The world module (engine module 0x507) and the sector module (0x50A).
bool WorldModuleAttach();
bool SectorModuleAttach();

} // namespace engine
