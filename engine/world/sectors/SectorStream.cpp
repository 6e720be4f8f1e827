/*
 * Reads, writes and measures the chunk form of a world's sector tree, in which plane sectors split
 * space and world sectors are the leaves. Reading recurses from SectorStreamRead through
 * ReadChild, with records and arrays carved from one block whose WorldBlockCursor also carries the
 * current depth and the running totals. Writing mirrors this through WriteChild, and the size
 * functions must agree with it byte for byte because their results go into the chunk headers. The
 * tree readers and ReadChild expect the stream to stand just past the header of the sector's own
 * chunk, which the caller has already found. Failures come back as null, false or -1 and end the
 * whole recursion.
 */
#include "engine/core/plugin/PluginRegistryStream.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/plugin/ChunkWrite.h"
#include "engine/world/plugin/StructReader.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "engine/world/sectors/WorldStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint32_t kPlaneStructWords = 6;
// Three counts, six box coordinates, the collision flag and a last word written as 0: 11 words, so
// 44 bytes.
constexpr std::uint32_t kSectorHeadWords = 11;
constexpr std::uint32_t kSectorHeadSize = 4 * kSectorHeadWords;
// The 24 bytes of the struct plus three headers: the struct's own and one for each of the two
// children. The header of the plane's own chunk is not part of its body and is left out.
constexpr std::int32_t kPlaneBodyOverhead = 3 * kChunkHeaderSize + 4 * kPlaneStructWords;
// Used for memory and for the size put in the stream, so it has to match the four 16-bit values
// WriteTriangles emits per triangle.
constexpr std::uint32_t kTriangleSize = sizeof(SectorTriangle);
constexpr std::uint32_t kOldTriangleSize = 4;
// Sector chunks before this version keep each triangle's four values in a byte each.
constexpr std::uint32_t kFirstWideTriangleVersion = 0x30400;
// The sector keeps its counts in 16 bits, so 65535 is the largest that survives the narrowing in
// WorldSectorStreamRead.
constexpr std::uint32_t kMaxSectorCount = UINT16_MAX;
// Node i occupies bytes 3i to 3i + 2. The root is node 1, so the first three bytes of a block
// belong to no node.
constexpr std::uint32_t kCollisionNodeSize = 3;
constexpr std::uint8_t kNodeHasChildren = 0x80;
// Limits the right-hand children waiting during the walk; a tree that needs more is rejected, not
// followed.
constexpr std::int32_t kCollisionStack = 16;

// With this flag set, a sector's struct holds its counts but no vertex or triangle arrays. Reader,
// writer and size functions all have to ask this same question, or the struct length stops
// matching its contents.
bool Native(std::uint32_t worldFlags) {
    return (worldFlags & WorldInstanced) != 0;
}

// The type doubles as the axis when the tree is walked, as in CameraBuildSectorList, so a value
// from the stream is checked before it enters the tree.
bool KnownPlaneType(std::int32_t type) {
    return type == SectorTypePlaneX || type == SectorTypePlaneY || type == SectorTypePlaneZ;
}

// Up to `count` words of the struct, as many as it holds; the rest stay as they are.
bool ReadWords(StructReader& reader, std::int32_t* words, std::uint32_t count) {
    // A 16-byte struct yields four words. Callers zero the array first, so for a plane the two
    // extents then read as 0.
    return reader.Int32s(words, std::min<std::uint32_t>(count, reader.Remaining() / sizeof(std::int32_t)));
}

// Moves the bits without converting the number: the structs mix integers and floats but are read
// as one run of words.
float Real(std::int32_t word) {
    return std::bit_cast<float>(word);
}

std::int32_t Word(float real) {
    return std::bit_cast<std::int32_t>(real);
}

// The word order has to stay the same as in PlaneSectorStreamWrite: type, value, two child kinds,
// two extents.
PlaneSectorStruct PlaneFromWords(const std::int32_t (&w)[kPlaneStructWords]) {
    return {w[0], Real(w[1]), w[2], w[3], Real(w[4]), Real(w[5])};
}

// The order mirrors the head in WorldSectorStreamWrite, where the box's inf corner precedes sup.
// Counts become unsigned here, so a stored -1 turns into 4294967295 and fails the upper limit
// check without a separate test for negatives.
WorldSectorStruct SectorFromWords(const std::int32_t (&w)[kSectorHeadWords]) {
    return {static_cast<std::uint32_t>(w[0]),
            static_cast<std::uint32_t>(w[1]),
            static_cast<std::uint32_t>(w[2]),
            {Real(w[3]), Real(w[4]), Real(w[5])},
            {Real(w[6]), Real(w[7]), Real(w[8])},
            w[9],
            w[10]};
}

bool HasVertexData(const WorldSector* sector, std::uint32_t worldFlags) {
    return !Native(worldFlags) && sector->numVertices > 0;
}

// Fills the triangles already carved for the sector, then checks them, whichever form they came
// in.
bool ReadTriangles(StructReader& reader, WorldSector* sector, std::uint32_t version) {
    const std::uint32_t count = sector->numTriangles;
    if (version >= kFirstWideTriangleVersion) {
        if (!reader.Records<std::uint16_t>(sector->triangles, count)) {
            return false;
        }
    } else {
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint8_t narrow[kOldTriangleSize] = {};
            if (!reader.Bytes(narrow, kOldTriangleSize)) {
                return false;
            }
            // The first byte is the material and the other three are vertices: bytes 2, 10, 11, 12
            // give material 2 with vertices 10, 11 and 12.
            sector->triangles[i] = {narrow[0], {narrow[1], narrow[2], narrow[3]}};
        }
    }
    // Each index must name a vertex of this sector, so later code can use it on the vertex arrays.
    // With 4 vertices, 3 passes and 4 fails; with no vertices, a single triangle is enough to fail
    // the read.
    for (std::uint32_t i = 0; i < count; ++i) {
        for (std::uint16_t vertex : sector->triangles[i].vertex) {
            if (vertex >= sector->numVertices) {
                RaiseWorldError(ErrorInvalidFormat);
                return false;
            }
        }
    }
    return true;
}

// The vertex arrays the world's flags name, then the triangles, each carved from the back of the block.
bool ReadArrays(StructReader& reader, WorldBlockCursor* cursor, const EngineWorld* world, WorldSector* sector,
                std::uint32_t worldFlags, std::uint32_t version) {
    // The arrays carry no tags or lengths of their own. Their order here, and the conditions that
    // skip one, must therefore match WriteVertexData and WriteTriangles exactly, or everything
    // after the first difference is read from the wrong place.
    const std::uint32_t n = sector->numVertices;
    if (n > 0) {
        sector->positions = static_cast<Vector3*>(WorldBlockCarveArray(cursor, sizeof(Vector3) * std::uint64_t{n}));
        if (sector->positions == nullptr || !reader.Records<float>(sector->positions, n)) {
            return false;
        }
        // Normals take one 32-bit word per vertex and are copied as raw bytes, as are the colours,
        // while positions and texture coordinates are read as floats.
        if ((worldFlags & WorldNormals) != 0) {
            sector->normals =
                static_cast<std::uint32_t*>(WorldBlockCarveArray(cursor, sizeof(std::uint32_t) * std::uint64_t{n}));
            if (sector->normals == nullptr || !reader.Bytes(sector->normals, sizeof(std::uint32_t) * n)) {
                return false;
            }
        }
        if ((worldFlags & WorldPreLit) != 0) {
            sector->preLitColors = static_cast<Rgba*>(WorldBlockCarveArray(cursor, sizeof(Rgba) * std::uint64_t{n}));
            if (sector->preLitColors == nullptr || !reader.Bytes(sector->preLitColors, sizeof(Rgba) * n)) {
                return false;
            }
        }
        // The number of sets comes from the world, so numTexCoordSets has to be set before its
        // sectors are read.
        for (std::int32_t set = 0; set < world->numTexCoordSets; ++set) {
            sector->texCoords[set] =
                static_cast<TexCoords*>(WorldBlockCarveArray(cursor, sizeof(TexCoords) * std::uint64_t{n}));
            if (sector->texCoords[set] == nullptr || !reader.Records<float>(sector->texCoords[set], n)) {
                return false;
            }
        }
    }
    if (sector->numTriangles > 0) {
        sector->triangles = static_cast<SectorTriangle*>(
            WorldBlockCarveArray(cursor, kTriangleSize * std::uint64_t{sector->numTriangles}));
        if (sector->triangles == nullptr || !ReadTriangles(reader, sector, version)) {
            return false;
        }
    }
    return true;
}

// The stream holds a block of fixed size however small the tree is. It goes to a local buffer
// first, because the length worth keeping is known only after the nodes have been walked.
bool ReadCollisionBlock(StructReader& reader, WorldBlockCursor* cursor, WorldSector* sector) {
    std::uint8_t block[kCollisionBlockSize] = {};
    if (!reader.Bytes(block, kCollisionBlockSize)) {
        return false;
    }
    const std::int32_t used = WorldSectorCollisionBlockSize(block, kCollisionBlockSize);
    if (used < 0) {
        RaiseWorldError(ErrorInvalidFormat);
        return false;
    }
    // The room carved is worked out from the used bytes, and the cursor's total counts that room,
    // not the used length.
    const std::uint32_t bytes = WorldCollisionBlockBytes(static_cast<std::uint32_t>(used));
    void* tree = WorldBlockCarveArray(cursor, bytes);
    if (tree == nullptr) {
        return false;
    }
    std::memcpy(tree, block, static_cast<std::size_t>(used));
    sector->collisionTree = tree;
    cursor->collisionBytes += bytes;
    return true;
}

// The sector's extension chunk, with the rights callback of the plugin it names; on a failure the sector's plugin
// data and any mesh header it read are given up.
WorldSector* ReadSectorExtensions(Stream* stream, WorldSector* sector) {
    if (PluginRegistryInitObject(WorldSectorRegistry(), sector) == nullptr) {
        return nullptr;
    }
    // The pending rights are a slot shared by all sectors. Clearing it first keeps rights left by
    // an earlier sector from being applied to this one.
    WorldSectorPendingRights() = {0, 0};
    if (PluginRegistryReadDataChunks(WorldSectorRegistry(), stream, sector) == nullptr) {
        WorldBlockReleaseTree(sector);
        return nullptr;
    }
    // The rights callback runs after the data chunks have been read, so it finds the sector's
    // plugin data loaded.
    const PipelineRights rights = WorldSectorPendingRights();
    if (rights.pluginId != 0) {
        PluginRegistryInvokeRights(WorldSectorRegistry(), rights.pluginId, sector, rights.data);
    }
    return sector;
}

// The parent's struct has already said which kind the child is, so only that chunk type is looked
// for. For a plane child this calls back into SectorStreamRead, which closes the recursion.
Sector* ReadChild(Stream* stream, WorldBlockCursor* cursor, EngineWorld* world, std::uint32_t worldFlags,
                  bool worldSector) {
    if (!FindWorldChunk(stream, worldSector ? ChunkTypeWorldSector : ChunkTypePlaneSector, nullptr)) {
        return nullptr;
    }
    return worldSector ? static_cast<Sector*>(WorldSectorStreamRead(stream, cursor, world, worldFlags))
                       : SectorStreamRead(stream, cursor, world, worldFlags);
}

// The child's own header is not included; kPlaneBodyOverhead accounts for it.
std::int32_t ChildBodySize(const Sector* child, const EngineWorld* world, std::uint32_t worldFlags) {
    return child->type == SectorTypeWorld
               ? WorldSectorStreamGetSize(static_cast<const WorldSector*>(child), world, worldFlags)
               : PlaneSectorStreamGetSize(static_cast<const PlaneSector*>(child), world, worldFlags);
}

bool WriteChild(const Sector* child, Stream* stream, const EngineWorld* world, std::uint32_t worldFlags) {
    return child->type == SectorTypeWorld
               ? WorldSectorStreamWrite(static_cast<const WorldSector*>(child), stream, world, worldFlags) != nullptr
               : PlaneSectorStreamWrite(static_cast<const PlaneSector*>(child), stream, world, worldFlags) != nullptr;
}

// The arrays the world's flags name must exist wherever a sector has vertices.
bool WriteVertexData(const WorldSector* sector, Stream* stream, const EngineWorld* world, std::uint32_t worldFlags) {
    const std::uint32_t n = sector->numVertices;
    const bool normals = (worldFlags & WorldNormals) != 0;
    const bool preLit = (worldFlags & WorldPreLit) != 0;
    // Every needed pointer is checked before the first array goes out, since an array left out
    // would shift all that follow it.
    bool complete = sector->positions != nullptr && (!normals || sector->normals != nullptr) &&
                    (!preLit || sector->preLitColors != nullptr);
    for (std::int32_t set = 0; set < world->numTexCoordSets; ++set) {
        complete = complete && sector->texCoords[set] != nullptr;
    }
    if (!complete) {
        RaiseWorldError(ErrorInvalidFormat);
        return false;
    }
    if (StreamWriteRecords32(stream, sector->positions, n) == nullptr ||
        (normals && StreamWrite(stream, sector->normals, sizeof(std::uint32_t) * n) == nullptr) ||
        (preLit && StreamWrite(stream, sector->preLitColors, sizeof(Rgba) * n) == nullptr)) {
        return false;
    }
    for (std::int32_t set = 0; set < world->numTexCoordSets; ++set) {
        if (StreamWriteRecords32(stream, sector->texCoords[set], n) == nullptr) {
            return false;
        }
    }
    return true;
}

// Always writes the wide form, material first, as ReadTriangles expects from version 0x30400 on.
bool WriteTriangles(const WorldSector* sector, Stream* stream) {
    if (sector->triangles == nullptr) {
        RaiseWorldError(ErrorInvalidFormat);
        return false;
    }
    for (std::uint16_t i = 0; i < sector->numTriangles; ++i) {
        const SectorTriangle& triangle = sector->triangles[i];
        // The casts only change the type the writer wants; the bits stay. Index 40000 goes out as
        // -25536 and is read back as 40000.
        const std::int16_t values[4] = {
            static_cast<std::int16_t>(triangle.material), static_cast<std::int16_t>(triangle.vertex[0]),
            static_cast<std::int16_t>(triangle.vertex[1]), static_cast<std::int16_t>(triangle.vertex[2])};
        if (StreamWriteInt16s(stream, values, sizeof values) == nullptr) {
            return false;
        }
    }
    return true;
}

// The block's used bytes, then zeros up to its full size.
bool WriteCollisionBlock(const WorldSector* sector, Stream* stream) {
    const auto* tree = static_cast<const std::uint8_t*>(sector->collisionTree);
    const std::int32_t used = WorldSectorCollisionBlockSize(tree, kCollisionBlockSize);
    if (used < 0) {
        RaiseWorldError(ErrorInvalidFormat);
        return false;
    }
    std::uint8_t block[kCollisionBlockSize] = {};
    // Only the used bytes are copied: ReadCollisionBlock carves room for those and not for a full
    // block, so copying kCollisionBlockSize bytes could run past the tree's end.
    std::memcpy(block, tree, static_cast<std::size_t>(used));
    return StreamWrite(stream, block, kCollisionBlockSize) != nullptr;
}

} // namespace

// Walks the tree depth first, the children of node i being 2i and 2i + 1, and returns the bytes up
// to the end of its highest node, or -1 if a node lies outside the available bytes or the stack is
// full. A root with two leaves visits nodes 1, 2 and 3 and gives 3 * 3 + 3 = 12.
std::int32_t WorldSectorCollisionBlockSize(const std::uint8_t* block, std::uint32_t available) {
    std::uint32_t stack[kCollisionStack];
    std::int32_t depth = 0;
    std::uint32_t node = 1;
    std::uint32_t largest = node;
    for (;;) {
        // Tested before the node's byte is read. The root ends at byte 6, so 6 available bytes
        // pass and 5 give -1.
        if (std::uint64_t{kCollisionNodeSize} * node + kCollisionNodeSize > available) {
            return -1;
        }
        // The last node visited need not be the highest. If nodes 1 and 2 have children, the order
        // is 1, 2, 4, 5, 3, and node 5 sets the size: 18 bytes.
        largest = std::max(largest, node);
        if ((block[kCollisionNodeSize * node] & kNodeHasChildren) != 0) {
            if (depth == kCollisionStack) {
                return -1;
            }
            // The right child waits on the stack while the left one is followed, and a leaf takes
            // the latest one waiting. The walk ends at a leaf with nothing left to take.
            stack[depth++] = 2 * node + 1;
            node = 2 * node;
        } else if (depth > 0) {
            node = stack[--depth];
        } else {
            break;
        }
    }
    return static_cast<std::int32_t>(kCollisionNodeSize * largest + kCollisionNodeSize);
}

// Counts the bytes after the struct's header, and must follow the same conditions as
// WorldSectorStreamWrite. An instanced sector without a collision tree comes to the 44 bytes of
// the head alone.
std::int32_t WorldSectorStreamGetStructSize(const WorldSector* sector, const EngineWorld* world,
                                            std::uint32_t worldFlags) {
    std::uint32_t size = kSectorHeadSize;
    if (!Native(worldFlags)) {
        size += sector->numVertices * WorldSectorVertexBytes(worldFlags, world->numTexCoordSets) +
                kTriangleSize * sector->numTriangles;
    }
    if (sector->collisionTree != nullptr) {
        size += kCollisionBlockSize;
    }
    return static_cast<std::int32_t>(size);
}

// The two headers are those of the struct and extension chunks inside the body; the sector's own
// is left to the caller.
std::int32_t WorldSectorStreamGetSize(const WorldSector* sector, const EngineWorld* world, std::uint32_t worldFlags) {
    return WorldSectorStreamGetStructSize(sector, world, worldFlags) + 2 * kChunkHeaderSize +
           PluginRegistryGetDataChunksSize(WorldSectorRegistry(), sector);
}

// Recurses over the whole subtree, so both children must be present.
std::int32_t PlaneSectorStreamGetSize(const PlaneSector* plane, const EngineWorld* world, std::uint32_t worldFlags) {
    return kPlaneBodyOverhead + ChildBodySize(plane->left, world, worldFlags) +
           ChildBodySize(plane->right, world, worldFlags);
}

// Writes the sector's header, then its struct, then its extension chunk. The chain stops at the
// first step that fails and returns null, with whatever was written before it still in the stream.
const WorldSector* WorldSectorStreamWrite(const WorldSector* sector, Stream* stream, const EngineWorld* world,
                                          std::uint32_t worldFlags) {
    const BBox& box = sector->box;
    const std::int32_t head[kSectorHeadWords] = {sector->materialBase,
                                                 sector->numTriangles,
                                                 sector->numVertices,
                                                 Word(box.inf.x),
                                                 Word(box.inf.y),
                                                 Word(box.inf.z),
                                                 Word(box.sup.x),
                                                 Word(box.sup.y),
                                                 Word(box.sup.z),
                                                 sector->collisionTree != nullptr ? 1 : 0,
                                                 0};
    const bool written =
        WriteChunkHeader(stream, ChunkTypeWorldSector,
                         static_cast<std::uint32_t>(WorldSectorStreamGetSize(sector, world, worldFlags))) &&
        WriteChunkHeader(stream, ChunkTypeStruct,
                         static_cast<std::uint32_t>(WorldSectorStreamGetStructSize(sector, world, worldFlags))) &&
        StreamWriteInt32s(stream, head, sizeof head) != nullptr &&
        (!HasVertexData(sector, worldFlags) || WriteVertexData(sector, stream, world, worldFlags)) &&
        (Native(worldFlags) || sector->numTriangles == 0 || WriteTriangles(sector, stream)) &&
        (sector->collisionTree == nullptr || WriteCollisionBlock(sector, stream)) &&
        PluginRegistryWriteDataChunks(WorldSectorRegistry(), stream, sector) != nullptr;
    return written ? sector : nullptr;
}

const PlaneSector* PlaneSectorStreamWrite(const PlaneSector* plane, Stream* stream, const EngineWorld* world,
                                          std::uint32_t worldFlags) {
    // The third and fourth words are 1 for a world sector child and 0 for a plane. ReadChild
    // depends on them to know which chunk to look for.
    const std::int32_t words[kPlaneStructWords] = {plane->type,
                                                   Word(plane->value),
                                                   plane->left->type == SectorTypeWorld ? 1 : 0,
                                                   plane->right->type == SectorTypeWorld ? 1 : 0,
                                                   Word(plane->leftExtent),
                                                   Word(plane->rightExtent)};
    const bool written =
        WriteChunkHeader(stream, ChunkTypePlaneSector,
                         static_cast<std::uint32_t>(PlaneSectorStreamGetSize(plane, world, worldFlags))) &&
        WriteChunkHeader(stream, ChunkTypeStruct, sizeof words) &&
        StreamWriteInt32s(stream, words, sizeof words) != nullptr &&
        WriteChild(plane->left, stream, world, worldFlags) && WriteChild(plane->right, stream, world, worldFlags);
    return written ? plane : nullptr;
}

// Reads the struct alone, with no sector built and no values checked. The size includes the chunk
// header, so it is the full length of the struct chunk; both outputs are set only on success.
Stream* PlaneSectorStreamReadStruct(Stream* stream, PlaneSectorStruct* record, std::int32_t* size) {
    std::uint32_t length = 0;
    if (StreamFindChunk(stream, ChunkTypeStruct, &length, nullptr) == 0) {
        return nullptr;
    }
    StructReader reader(stream, length);
    std::int32_t words[kPlaneStructWords] = {};
    if (!ReadWords(reader, words, kPlaneStructWords) || !reader.SkipRest()) {
        return nullptr;
    }
    *record = PlaneFromWords(words);
    *size = static_cast<std::int32_t>(length + kChunkHeaderSize);
    return stream;
}

// Accepts a struct shorter than the head, leaving the absent words 0, whereas
// WorldSectorStreamRead insists on all 11. Skipping the rest passes over the arrays and the
// collision block.
Stream* WorldSectorStreamReadStruct(Stream* stream, WorldSectorStruct* record, std::int32_t* size) {
    std::uint32_t length = 0;
    if (StreamFindChunk(stream, ChunkTypeStruct, &length, nullptr) == 0) {
        return nullptr;
    }
    StructReader reader(stream, length);
    std::int32_t words[kSectorHeadWords] = {};
    if (!ReadWords(reader, words, kSectorHeadWords) || !reader.SkipRest()) {
        return nullptr;
    }
    *record = SectorFromWords(words);
    *size = static_cast<std::int32_t>(length + kChunkHeaderSize);
    return stream;
}

// Builds a plane and, through ReadChild, everything below it. The cursor's depth is raised only
// while the children are read, so siblings see the same depth and the limit applies to nesting,
// not to the number of planes.
PlaneSector* SectorStreamRead(Stream* stream, WorldBlockCursor* cursor, EngineWorld* world, std::uint32_t worldFlags) {
    // Every later walk of the tree keeps this many pending subtrees.
    if (cursor->depth >= kSectorStackDepth) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    std::uint32_t length = 0;
    if (!FindWorldChunk(stream, ChunkTypeStruct, &length)) {
        return nullptr;
    }
    StructReader reader(stream, length);
    std::int32_t words[kPlaneStructWords] = {};
    if (!ReadWords(reader, words, kPlaneStructWords) || !reader.SkipRest()) {
        return nullptr;
    }
    const PlaneSectorStruct head = PlaneFromWords(words);
    if (!KnownPlaneType(head.type)) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    auto* plane = static_cast<PlaneSector*>(WorldBlockCarveRecord(cursor, sizeof(PlaneSector)));
    if (plane == nullptr) {
        return nullptr;
    }
    const bool extents = (worldFlags & WorldPlaneExtents) != 0;
    *plane = {};
    plane->type = head.type;
    plane->value = head.value;
    // Without stored extents both sides end at the plane itself. For value 10 and a frustum
    // starting at 12, the test in CameraBuildSectorList gives 12 - 10 = 2, not negative, so only
    // the right side is walked.
    plane->leftExtent = extents ? head.leftExtent : head.value;
    plane->rightExtent = extents ? head.rightExtent : head.value;
    ++cursor->planeSectors;
    ++cursor->depth;
    // The left child comes first in the stream. If it fails, the right one is not attempted, as
    // the stream position can no longer be relied on.
    plane->left = ReadChild(stream, cursor, world, worldFlags, head.leftIsWorldSector != 0);
    plane->right =
        plane->left != nullptr ? ReadChild(stream, cursor, world, worldFlags, head.rightIsWorldSector != 0) : nullptr;
    --cursor->depth;
    // A null right child stands for either failure. When only the right one failed, the left
    // subtree is complete, with plugin data of its own, and must be given up here because the
    // caller receives nothing but null.
    if (plane->right == nullptr) {
        WorldBlockReleaseTree(plane->left);
        return nullptr;
    }
    return plane;
}

WorldSector* WorldSectorStreamRead(Stream* stream, WorldBlockCursor* cursor, EngineWorld* world,
                                   std::uint32_t worldFlags) {
    std::uint32_t length = 0;
    std::uint32_t version = 0;
    if (!FindWorldChunk(stream, ChunkTypeStruct, &length, &version)) {
        return nullptr;
    }
    StructReader reader(stream, length);
    std::int32_t words[kSectorHeadWords] = {};
    // Unlike the plane's struct, a short head is an error here.
    if (!reader.Int32s(words, kSectorHeadWords)) {
        return nullptr;
    }
    const WorldSectorStruct head = SectorFromWords(words);
    // Indices are 16 bits wide: larger counts could not be named, nor kept.
    if (head.numVertices > kMaxSectorCount || head.numTriangles > kMaxSectorCount ||
        head.materialBase > kMaxSectorCount) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    // The size comes from the registry and not from sizeof, so that it covers the plugin data
    // ReadSectorExtensions sets up in the sector.
    auto* sector = static_cast<WorldSector*>(
        WorldBlockCarveRecord(cursor, static_cast<std::uint64_t>(WorldSectorRegistry()->objectSize)));
    if (sector == nullptr) {
        return nullptr;
    }
    sector->type = SectorTypeWorld;
    sector->box = {head.sup, head.inf};
    sector->materialBase = static_cast<std::uint16_t>(head.materialBase);
    sector->numTriangles = static_cast<std::uint16_t>(head.numTriangles);
    sector->numVertices = static_cast<std::uint16_t>(head.numVertices);
    // ForEachTie stops when it arrives back at the list head, so the heads must be set up as empty
    // lists before anything walks this sector.
    LinkInitList(sector->collisionAtomicTies);
    LinkInitList(sector->otherAtomicTies);
    LinkInitList(sector->lightTies);
    // The order is that of the struct: arrays, collision block, then any bytes left over, which
    // puts the stream at the extension chunk. A failure can simply return, since no plugin data
    // has been constructed yet.
    const bool read = (Native(worldFlags) || ReadArrays(reader, cursor, world, sector, worldFlags, version)) &&
                      (head.collisionBlock == 0 || ReadCollisionBlock(reader, cursor, sector)) && reader.SkipRest();
    if (!read) {
        return nullptr;
    }
    ++cursor->worldSectors;
    cursor->vertices += head.numVertices;
    cursor->triangles += head.numTriangles;
    return ReadSectorExtensions(stream, sector);
}

} // namespace engine
