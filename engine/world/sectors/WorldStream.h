#pragma once

#include "engine/world/plugin/PipelineRights.h"
#include "engine/world/sectors/World.h"
#include "engine/world/sectors/WorldBlock.h"

#include <cstdint>

namespace engine {

struct Stream;

constexpr std::uint32_t ChunkTypeWorldSector = 0x9;
constexpr std::uint32_t ChunkTypePlaneSector = 0xA;
constexpr std::uint32_t ChunkTypeWorld = 0xB;

// World flags only the stream gives meaning to (the others pass through unchanged).
enum WorldStreamFlags : std::uint32_t {
    WorldTextured = 0x04,
    WorldPreLit = 0x08,
    WorldNormals = 0x10,
    WorldTextured2 = 0x80,
    // Plane sectors carry their own left and right extents; the writer always sets it.
    WorldPlaneExtents = 0x40000000,
};

// The world chunk (0xB): the world with its material list and its whole sector tree. The reader is called inside the
// chunk (its header read) and refuses, recording why, a file whose sectors do not fit the block its totals size, whose
// counts disagree with its totals, whose sectors hold more than 65,535 vertices or triangles or name vertices they do
// not have, whose tree is deeper than a walk's stack, or whose collision blocks lie beyond their 384 bytes.
const EngineWorld* WorldStreamWrite(const EngineWorld* world, Stream* stream);
EngineWorld* WorldStreamRead(Stream* stream);
std::int32_t WorldStreamGetSize(const EngineWorld* world);

const WorldSector* WorldSectorStreamWrite(const WorldSector* sector, Stream* stream, const EngineWorld* world,
                                          std::uint32_t worldFlags);
const PlaneSector* PlaneSectorStreamWrite(const PlaneSector* plane, Stream* stream, const EngineWorld* world,
                                          std::uint32_t worldFlags);
// The bodies of a world-sector chunk, or of a plane-sector chunk with both subtrees, carved from the block. On a
// failure nothing they made is left but the carved bytes: the sectors' plugin data and mesh headers are gone.
WorldSector* WorldSectorStreamRead(Stream* stream, WorldBlockCursor* cursor, EngineWorld* world,
                                   std::uint32_t worldFlags);
PlaneSector* SectorStreamRead(Stream* stream, WorldBlockCursor* cursor, EngineWorld* world, std::uint32_t worldFlags);
std::int32_t WorldSectorStreamGetStructSize(const WorldSector* sector, const EngineWorld* world,
                                            std::uint32_t worldFlags);
std::int32_t WorldSectorStreamGetSize(const WorldSector* sector, const EngineWorld* world, std::uint32_t worldFlags);
std::int32_t PlaneSectorStreamGetSize(const PlaneSector* plane, const EngineWorld* world, std::uint32_t worldFlags);

// A struct chunk's fixed part only, as the world, plane-sector and world-sector chunks begin (52, 24 or 44 bytes,
// zero-filled when the struct is shorter), the rest of the struct passed over; `size` is the struct chunk's whole
// size, header included.
struct WorldStruct {
    std::int32_t rootIsWorldSector;
    Vector3 negatedOrigin;
    SurfaceProperties surface;
    std::uint32_t numTriangles;
    std::uint32_t numVertices;
    std::uint32_t numPlaneSectors;
    std::uint32_t numWorldSectors;
    std::uint32_t collisionBytes;
    std::uint32_t flags;
};
struct PlaneSectorStruct {
    std::int32_t type;
    float value;
    std::int32_t leftIsWorldSector;
    std::int32_t rightIsWorldSector;
    float leftExtent;
    float rightExtent;
};
struct WorldSectorStruct {
    std::uint32_t materialBase;
    std::uint32_t numTriangles;
    std::uint32_t numVertices;
    Vector3 inf;
    Vector3 sup;
    std::int32_t collisionBlock;
    std::int32_t unused;
};
Stream* WorldStreamReadStruct(Stream* stream, WorldStruct* record, std::int32_t* size);
Stream* PlaneSectorStreamReadStruct(Stream* stream, PlaneSectorStruct* record, std::int32_t* size);
Stream* WorldSectorStreamReadStruct(Stream* stream, WorldSectorStruct* record, std::int32_t* size);

// A collision block's used size: its nodes are 3 bytes in heap order from node 1, the top bit of a node's first byte
// marking one with children. -1 when the walk would reach beyond `available` bytes or stack more than 16 nodes.
std::int32_t WorldSectorCollisionBlockSize(const std::uint8_t* block, std::uint32_t available);

// The rights extension (0x1F) of worlds and world sectors: the plugin id and data word of the object's own pipeline.
// Reading fills the pending pair of that kind of object, which the chunk readers clear before the extensions and
// hand to the named plugin's rights callback after them.
PipelineRights& WorldPendingRights();
PipelineRights& WorldSectorPendingRights();
Stream* WorldRightsStreamRead(Stream* stream, std::uint32_t length, void* world, std::int32_t offset,
                              std::int32_t size);
Stream* WorldRightsStreamWrite(Stream* stream, std::uint32_t length, const void* world, std::int32_t offset,
                               std::int32_t size);
std::int32_t WorldRightsStreamGetSize(const void* world, std::int32_t offset, std::int32_t size);
Stream* WorldSectorRightsStreamRead(Stream* stream, std::uint32_t length, void* sector, std::int32_t offset,
                                    std::int32_t size);
Stream* WorldSectorRightsStreamWrite(Stream* stream, std::uint32_t length, const void* sector, std::int32_t offset,
                                     std::int32_t size);
std::int32_t WorldSectorRightsStreamGetSize(const void* sector, std::int32_t offset, std::int32_t size);

// The native-data extension (0x510) of world sectors: a native world's device data is made again, never streamed.
Stream* WorldSectorNativeStreamRead(Stream* stream, std::uint32_t length, void* sector, std::int32_t offset,
                                    std::int32_t size);
Stream* WorldSectorNativeStreamWrite(Stream* stream, std::uint32_t length, const void* sector, std::int32_t offset,
                                     std::int32_t size);
std::int32_t WorldSectorNativeStreamGetSize(const void* sector, std::int32_t offset, std::int32_t size);

// The stream module (engine module 0x50B) only counts its opens.
void* WorldStreamModuleOpen(void* instance, std::int32_t offset, std::int32_t size);
void* WorldStreamModuleClose(void* instance, std::int32_t offset, std::int32_t size);
std::int32_t WorldStreamModuleOpens();
bool WorldStreamModuleAttach();
// The native-data extensions of geometries and world sectors, then the rights extensions of worlds and world sectors.
bool WorldNativeDataAttach();
bool WorldRightsAttach();

} // namespace engine
