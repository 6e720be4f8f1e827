/*
 * Reads and writes a world as a chunk: a struct of totals and flags, the material list, the root
 * sector with its subtree, and the plugins' extensions. Reading checks the totals against the
 * bytes left in the stream, allocates one block from them, has the sectors carved out of it and
 * then compares the totals with what was carved. Writing counts the tree first, because the totals
 * come before the sectors in the stream. The order of the struct's words is shared by both
 * directions and must change in both together.
 */
#include "engine/world/sectors/WorldStream.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/plugin/PluginRegistryStream.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/material/Material.h"
#include "engine/world/plugin/ChunkWrite.h"
#include "engine/world/plugin/StructReader.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "engine/world/sectors/SectorWalk.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {
namespace {

// One word for the kind of root, three for the origin, three for the surface, five totals and the
// flags.
constexpr std::uint32_t kStructWords = 13;
constexpr std::uint32_t kStructSize = 4 * kStructWords;
// The world chunk's body beyond its material list, root and extension: the struct and three chunk headers.
constexpr std::int32_t kBodyOverhead = 3 * kChunkHeaderSize + kStructSize;
// The bits of the flags that hold the number of texture-coordinate sets; writing clears them
// before putting in the world's own count.
constexpr std::uint32_t kTexCoordSetBits = kTexCoordSetsMask << kTexCoordSetsShift;
// The fewest bytes the stream spends on each thing the totals count, so that no total makes room for more than
// the stream could fill: a plane sector's chunk and struct headers; a world sector's chunk, struct and extension
// headers and its head; a vertex's position; a triangle in the oldest layout.
constexpr std::uint64_t kLeastPlaneBytes = 2 * kChunkHeaderSize;
constexpr std::uint64_t kLeastSectorBytes = 3 * kChunkHeaderSize + 44;
constexpr std::uint64_t kLeastVertexBytes = sizeof(Vector3);
constexpr std::uint64_t kLeastTriangleBytes = 4;

// Copies the bits rather than converting the number, so a float survives the trip through an
// integer word exactly: 0x3F800000 is 1.0.
float Real(std::int32_t word) {
    return std::bit_cast<float>(word);
}

std::int32_t Word(float real) {
    return std::bit_cast<std::int32_t>(real);
}

// The braces fill WorldStruct in the order its members are declared, so that order has to stay the
// stream's order.
WorldStruct FromWords(const std::int32_t (&w)[kStructWords]) {
    return {w[0],
            {Real(w[1]), Real(w[2]), Real(w[3])},
            {Real(w[4]), Real(w[5]), Real(w[6])},
            static_cast<std::uint32_t>(w[7]),
            static_cast<std::uint32_t>(w[8]),
            static_cast<std::uint32_t>(w[9]),
            static_cast<std::uint32_t>(w[10]),
            static_cast<std::uint32_t>(w[11]),
            static_cast<std::uint32_t>(w[12])};
}

// The struct's fixed part, zero where the struct is shorter; the rest is passed over.
bool ReadStructChunk(Stream* stream, WorldStruct* record, std::uint32_t* length) {
    if (!FindWorldChunk(stream, ChunkTypeStruct, length)) {
        return false;
    }
    StructReader reader(stream, *length);
    std::int32_t words[kStructWords] = {};
    // A struct of 40 bytes fills ten words and leaves the last three zero; one of 60 bytes fills
    // all thirteen and its last 8 bytes are skipped.
    const std::uint32_t held = std::min<std::uint32_t>(kStructWords, reader.Remaining() / sizeof(std::int32_t));
    if (!reader.Int32s(words, held) || !reader.SkipRest()) {
        return false;
    }
    *record = FromWords(words);
    return true;
}

// Kept in 32 bits because each total is written as one word of the struct.
struct TreeTotals {
    std::uint32_t planeSectors = 0;
    std::uint32_t worldSectors = 0;
    std::uint32_t vertices = 0;
    std::uint32_t triangles = 0;
    std::uint32_t collisionBytes = 0;
};

// False for a tree deeper than a walk's stack or with a collision block the format cannot hold.
bool CountTree(const Sector* root, TreeTotals& totals) {
    // The walk takes a mutable root, but neither callback writes to the tree, so casting away
    // const changes nothing in it.
    return WalkSectorTree(
        const_cast<Sector*>(root),
        [&totals](PlaneSector* plane) {
            ++totals.planeSectors;
            return SectorChoice{plane->left, plane->right};
        },
        [&totals](WorldSector* sector) {
            ++totals.worldSectors;
            totals.vertices += sector->numVertices;
            totals.triangles += sector->numTriangles;
            if (sector->collisionTree != nullptr) {
                const std::int32_t used = WorldSectorCollisionBlockSize(
                    static_cast<const std::uint8_t*>(sector->collisionTree), kCollisionBlockSize);
                // A negative size ends the walk, which makes CountTree false and stops
                // WorldStreamWrite before it has written anything.
                if (used < 0) {
                    return false;
                }
                // Counts the rounded size, the same measure that PlausibleTotals and BlockSize
                // apply to this total.
                totals.collisionBytes += WorldCollisionBlockBytes(static_cast<std::uint32_t>(used));
            }
            return true;
        });
}

// A tree has one more world sector than plane sectors, collision blocks take whole words, and the stream must hold
// at least the least of each.
bool PlausibleTotals(const WorldStruct& head, bool native, std::uint64_t streamBytes) {
    // The sum is made in 64 bits so that a plane count of 0xFFFFFFFF cannot wrap round to zero.
    // Three plane sectors call for four world sectors, and a root that is a world sector calls for
    // no plane sectors at all.
    if (head.numWorldSectors != std::uint64_t{head.numPlaneSectors} + 1 ||
        (head.rootIsWorldSector != 0) != (head.numPlaneSectors == 0) ||
        WorldCollisionBlockBytes(head.collisionBytes) != head.collisionBytes) {
        return false;
    }
    // The 64-bit constants make each product 64 bits wide, so large totals cannot wrap to a small
    // sum and pass the test.
    std::uint64_t least =
        kLeastPlaneBytes * head.numPlaneSectors + kLeastSectorBytes * head.numWorldSectors + head.collisionBytes;
    // Vertices and triangles of a native world are left out here, just as BlockSize gives them no
    // room.
    if (!native) {
        least += kLeastVertexBytes * head.numVertices + kLeastTriangleBytes * head.numTriangles;
    }
    return least <= streamBytes;
}

// Has to agree with the carving: records are rounded by the same WorldBlockRecordSize that
// WorldBlockCarveRecord uses. If sectors ask for more than this, the carving fails instead of
// running past the block.
std::uint64_t BlockSize(const WorldStruct& head, std::int32_t texCoordSets) {
    std::uint64_t size =
        WorldBlockRecordSize(static_cast<std::uint64_t>(WorldRegistry()->objectSize)) +
        head.numPlaneSectors * WorldBlockRecordSize(sizeof(PlaneSector)) +
        head.numWorldSectors * WorldBlockRecordSize(static_cast<std::uint64_t>(WorldSectorRegistry()->objectSize)) +
        head.collisionBytes;
    if ((head.flags & WorldInstanced) == 0) {
        size += std::uint64_t{head.numVertices} * WorldSectorVertexBytes(head.flags, texCoordSets) +
                std::uint64_t{sizeof(SectorTriangle)} * head.numTriangles;
    }
    return size;
}

// Carving alone only notices when the block runs out. This also catches sectors that use less than
// announced, or fewer vertices made up for by more triangles.
bool TotalsMatch(const WorldStruct& head, const WorldBlockCursor& cursor) {
    return cursor.planeSectors == head.numPlaneSectors && cursor.worldSectors == head.numWorldSectors &&
           cursor.vertices == head.numVertices && cursor.triangles == head.numTriangles &&
           cursor.collisionBytes == head.collisionBytes;
}

// The world record at the start of its block, as far as the struct tells it; no sector yet.
void InitializeRecord(EngineWorld* world, const WorldStruct& head, std::int32_t texCoordSets) {
    // The block is already zeroed, so the root is null until ReadRoot sets it, and Abandon can be
    // called before then.
    world->header.type = ObjectTypeWorld;
    world->header.privateFlags = WorldOneBlock;
    world->flags = head.flags;
    world->renderOrder = WorldRenderBackToFront;
    world->surface = head.surface;
    // The stream holds the origin negated; WorldStreamWrite negates it again on the way out.
    world->origin = Vector3Negate(head.negatedOrigin);
    world->numTexCoordSets = texCoordSets;
    MaterialListInitialize(&world->materials);
    LinkInitList(world->clumps);
    LinkInitList(world->localLights);
    LinkInitList(world->globalLights);
    world->clumpCursor = &world->clumps;
    world->renderCallback = WorldSectorDefaultRender;
}

bool ReadMaterials(Stream* stream, EngineWorld* world) {
    if (!FindWorldChunk(stream, ChunkTypeMaterialList, nullptr)) {
        return false;
    }
    // Materials that carry no coefficients take the world's.
    MaterialSetDefaultSurfaceProperties(&world->surface);
    const bool read = MaterialListStreamRead(stream, &world->materials) != nullptr;
    // Reset whether or not the read worked: the default points into this world, which a failed
    // read goes on to free.
    MaterialSetDefaultSurfaceProperties(nullptr);
    return read;
}

// The struct's first word decides which kind of chunk to look for. If that chunk is missing or
// cannot be read, the root stays null.
bool ReadRoot(Stream* stream, WorldBlockCursor& cursor, EngineWorld* world, const WorldStruct& head) {
    if (head.rootIsWorldSector != 0) {
        world->root = FindWorldChunk(stream, ChunkTypeWorldSector, nullptr)
                          ? WorldSectorStreamRead(stream, &cursor, world, world->flags)
                          : nullptr;
    } else {
        world->root = FindWorldChunk(stream, ChunkTypePlaneSector, nullptr)
                          ? SectorStreamRead(stream, &cursor, world, world->flags)
                          : nullptr;
    }
    return world->root != nullptr;
}

// The world's extension chunk, with the rights callback of the plugin it names.
bool ReadExtensions(Stream* stream, EngineWorld* world) {
    // Cleared first, so that rights left from an earlier read are not applied to this world.
    WorldPendingRights() = {0, 0};
    if (PluginRegistryReadDataChunks(WorldRegistry(), stream, world) == nullptr) {
        return false;
    }
    const PipelineRights rights = WorldPendingRights();
    // A plugin id of zero means that the extensions named no rights. The callback runs only after
    // the extension chunks have been read.
    if (rights.pluginId != 0) {
        PluginRegistryInvokeRights(WorldRegistry(), rights.pluginId, world, rights.data);
    }
    return true;
}

// Undoes a read that failed after the block was registered: nothing of the world stays.
void Abandon(EngineWorld* world, bool constructed) {
    // The sectors, materials and world record are given up first and the block is freed last,
    // since the records lie inside it. `constructed` tells whether the world's plugin data exists;
    // deinitialising it is right only then.
    WorldBlockReleaseTree(world->root);
    MaterialListDeinitialize(&world->materials);
    if (constructed) {
        PluginRegistryDeinitObject(WorldRegistry(), world);
    }
    WorldUnregister(world);
    engineInstance->memoryFuncs.MemFree(world);
}

std::int32_t RootBodySize(const EngineWorld* world) {
    const Sector* root = world->root;
    return root->type == SectorTypeWorld
               ? WorldSectorStreamGetSize(static_cast<const WorldSector*>(root), world, world->flags)
               : PlaneSectorStreamGetSize(static_cast<const PlaneSector*>(root), world, world->flags);
}

} // namespace

// Reads the struct alone, without building a world. `size` gets the length of the whole struct
// chunk, header included: 52 bytes of body plus one chunk header for the layout written here.
Stream* WorldStreamReadStruct(Stream* stream, WorldStruct* record, std::int32_t* size) {
    std::uint32_t length = 0;
    if (!ReadStructChunk(stream, record, &length)) {
        return nullptr;
    }
    *size = static_cast<std::int32_t>(length + kChunkHeaderSize);
    return stream;
}

// The length that goes into the world chunk's header, so it leaves that header out. Four inner
// chunk headers are counted, three in kBodyOverhead and one added here. It must equal what
// WorldStreamWrite puts out after the header.
std::int32_t WorldStreamGetSize(const EngineWorld* world) {
    return kBodyOverhead + MaterialListStreamGetSize(&world->materials) + RootBodySize(world) + kChunkHeaderSize +
           PluginRegistryGetDataChunksSize(WorldRegistry(), world);
}

const EngineWorld* WorldStreamWrite(const EngineWorld* world, Stream* stream) {
    TreeTotals totals;
    if (!CountTree(world->root, totals)) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    // Replaces the count held in the flags with the world's own: a count of 2 turns 0x00010001
    // into 0x00020001, with WorldPlaneExtents added. The shift binds tighter than the `|`.
    const std::uint32_t flags = (world->flags & ~kTexCoordSetBits) | WorldPlaneExtents |
                                static_cast<std::uint32_t>(world->numTexCoordSets) << kTexCoordSetsShift;
    const std::int32_t words[kStructWords] = {world->root->type == SectorTypeWorld ? 1 : 0,
                                              Word(-world->origin.x),
                                              Word(-world->origin.y),
                                              Word(-world->origin.z),
                                              Word(world->surface.ambient),
                                              Word(world->surface.specular),
                                              Word(world->surface.diffuse),
                                              static_cast<std::int32_t>(totals.triangles),
                                              static_cast<std::int32_t>(totals.vertices),
                                              static_cast<std::int32_t>(totals.planeSectors),
                                              static_cast<std::int32_t>(totals.worldSectors),
                                              static_cast<std::int32_t>(totals.collisionBytes),
                                              static_cast<std::int32_t>(flags)};
    const Sector* root = world->root;
    // The parts are written in stream order and the chain stops at the first failure. What was
    // written by then stays in the stream.
    const bool written =
        WriteChunkHeader(stream, ChunkTypeWorld, static_cast<std::uint32_t>(WorldStreamGetSize(world))) &&
        WriteChunkHeader(stream, ChunkTypeStruct, kStructSize) &&
        StreamWriteInt32s(stream, words, sizeof words) != nullptr &&
        MaterialListStreamWrite(&world->materials, stream) != nullptr &&
        (root->type == SectorTypeWorld
             ? WorldSectorStreamWrite(static_cast<const WorldSector*>(root), stream, world, world->flags) != nullptr
             : PlaneSectorStreamWrite(static_cast<const PlaneSector*>(root), stream, world, world->flags) != nullptr) &&
        PluginRegistryWriteDataChunks(WorldRegistry(), stream, world) != nullptr;
    return written ? world : nullptr;
}

EngineWorld* WorldStreamRead(Stream* stream) {
    WorldStruct head{};
    std::uint32_t length = 0;
    if (!ReadStructChunk(stream, &head, &length)) {
        return nullptr;
    }
    const std::int32_t texCoordSets = WorldStreamTexCoordSets(head.flags);
    // Tested before anything is allocated. A sector has room for only kMaxTexCoordSets pointers,
    // and the block's size depends on these totals.
    if (texCoordSets > kMaxTexCoordSets ||
        !PlausibleTotals(head, (head.flags & WorldInstanced) != 0, StreamBytesLeft(stream))) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    const std::uint64_t size = BlockSize(head, texCoordSets);
    auto* block = static_cast<std::byte*>(WorldAlloc(size));
    if (block == nullptr) {
        return nullptr;
    }
    // The zeroes give each record null pointers and empty counts until it is filled in.
    std::memset(block, 0, size);
    auto* world = reinterpret_cast<EngineWorld*>(block);
    InitializeRecord(world, head, texCoordSets);
    if (!WorldRegister(world, size)) {
        // The world is not in the list yet, so this undoes the setup directly and leaves Abandon
        // out.
        MaterialListDeinitialize(&world->materials);
        engineInstance->memoryFuncs.MemFree(block);
        return nullptr;
    }
    WorldBlockCursor cursor{block, block + size, 0, 0, 0, 0, 0, 0};
    // The first record carved starts at the front of the block, which is the world itself; any
    // other result means it did not fit. The materials are read before the root because they come
    // first in the stream.
    if (WorldBlockCarveRecord(&cursor, static_cast<std::uint64_t>(WorldRegistry()->objectSize)) != world ||
        !ReadMaterials(stream, world) || !ReadRoot(stream, cursor, world, head)) {
        Abandon(world, false);
        return nullptr;
    }
    if (!TotalsMatch(head, cursor)) {
        RaiseWorldError(ErrorInvalidFormat);
        Abandon(world, false);
        return nullptr;
    }
    // The struct carries no box, so it is worked out from the sectors, before the world's plugin
    // data is constructed.
    WorldCalcBoundingBox(world, &world->box);
    if (PluginRegistryInitObject(WorldRegistry(), world) == nullptr) {
        Abandon(world, false);
        return nullptr;
    }
    if (!ReadExtensions(stream, world)) {
        // From here the world's plugin data exists, so it has to be deinitialised as well.
        Abandon(world, true);
        return nullptr;
    }
    if (WorldBuildSectorMeshes(world) == nullptr) {
        // The world is complete but for its meshes, so the ordinary release applies; it also
        // destroys the headers built before the failure.
        WorldDestroy(world);
        return nullptr;
    }
    return world;
}

} // namespace engine
