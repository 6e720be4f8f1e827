/*
 * Checks that worlds survive being written to a chunk stream and read back, and that damaged or
 * inconsistent bytes are refused. Most tests build a small world, turn it into a string with
 * Written, patch single words of that string where needed and hand it to Read, then compare the
 * two sector trees. The patches depend on the exact chunk layout: a 12-byte header of type, length
 * and version before each body, with lengths that leave out the header itself. Worlds are
 * collected in the fixture and destroyed at the end of the test. A derived fixture adds a plugin
 * that owns pipelines, to check how they are written and given back.
 */
#include "engine/world/sectors/WorldStream.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/frame/FrameList.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineRecords.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/material/Material.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "engine/world/sectors/SectorTree.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/support/WorldTestFixture.h"
#include "tools/modelkit/world/KitWorld.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace enginetest {
namespace {

using engine::EngineWorld;
using engine::PlaneSector;
using engine::Sector;
using engine::WorldSector;

// The upper corner comes first and the lower one second, so this box spans -10 to 10 on each axis.
constexpr engine::BBox kBox{{10, 10, 10}, {-10, -10, -10}};
// Where the world struct's words lie in a world chunk written from the start of the bytes.
constexpr std::size_t kStructBody = 2 * engine::kChunkHeaderSize;
// The triangle total is the word just before this one, which the tests reach as kVerticesWord - 4.
constexpr std::size_t kVerticesWord = kStructBody + 32;
constexpr std::size_t kPlanesWord = kStructBody + 36;
constexpr std::size_t kSectorsWord = kStructBody + 40;
constexpr std::size_t kCollisionWord = kStructBody + 44;
constexpr std::size_t kFlagsWord = kStructBody + 48;
// Bytes of a sector's struct before its arrays begin. Its first three words are the material base,
// the triangle count and the vertex count, at offsets 0, 4 and 8.
constexpr std::size_t kSectorHead = 44;

// Memory comes from the engine's allocator because the world that receives the array frees it.
// Clearing it makes bytes that are not set afterwards zero, so comparisons with memcmp give the
// same answer each time.
template <typename T>
T* EngineArray(std::size_t count) {
    auto* array = static_cast<T*>(engine::EngineMalloc(sizeof(T) * count));
    std::memset(static_cast<void*>(array), 0, sizeof(T) * count);
    return array;
}

// A created sector's unit quad of two triangles around x, with every array the flags name; the world frees them.
void GiveQuad(WorldSector* sector, std::uint32_t flags, std::int32_t sets, float x, std::uint16_t material) {
    constexpr std::int32_t kCorners = 4;
    sector->positions = EngineArray<engine::Vector3>(kCorners);
    for (std::int32_t i = 0; i < kCorners; ++i) {
        // For x = 5 the corners are (5, 0, 0), (6, 0, 0.5), (5, 1, 1) and (6, 1, 1.5), so no two
        // corners are equal and a mixed-up order would show.
        sector->positions[i] = {x + static_cast<float>(i % 2), static_cast<float>(i / 2), 0.5f * static_cast<float>(i)};
    }
    if ((flags & engine::WorldNormals) != 0) {
        sector->normals = EngineArray<std::uint32_t>(kCorners);
        for (std::int32_t i = 0; i < kCorners; ++i) {
            sector->normals[i] = 0x007F0000u + static_cast<std::uint32_t>(i); // up, with a little x
        }
    }
    if ((flags & engine::WorldPreLit) != 0) {
        sector->preLitColors = EngineArray<engine::Rgba>(kCorners);
        for (std::int32_t i = 0; i < kCorners; ++i) {
            sector->preLitColors[i] = {static_cast<std::uint8_t>(10 * i), 200, 30, 255};
        }
    }
    for (std::int32_t set = 0; set < sets; ++set) {
        sector->texCoords[set] = EngineArray<engine::TexCoords>(kCorners);
        for (std::int32_t i = 0; i < kCorners; ++i) {
            // The set number goes into the first coordinate, so corner 1 is (1, 0.25) in set 0 and
            // (2, 0.25) in set 1, and swapped sets are noticed.
            sector->texCoords[set][i] = {static_cast<float>(set + i), 0.25f * static_cast<float>(i)};
        }
    }
    sector->triangles = EngineArray<engine::SectorTriangle>(2);
    // The two triangles share the edge between corners 1 and 2. Each index must stay below the
    // four vertices, or the reader refuses the written world.
    sector->triangles[0] = {material, {0, 1, 2}};
    sector->triangles[1] = {material, {2, 1, 3}};
    sector->numVertices = kCorners;
    sector->numTriangles = 2;
}

// The fixture owns each world put into its list, whether made or read. Tests that get a world from
// elsewhere must add it themselves, and must not destroy a listed one.
class WorldStreamTest : public WorldTest {
protected:
    void TearDown() override {
        for (EngineWorld* world : worlds) {
            engine::WorldDestroy(world);
        }
    }

    // A created world of one quad sector, or of two split on x at 0, with two plain materials.
    EngineWorld* MakeWorld(std::uint32_t flags, std::int32_t sets, bool split) {
        EngineWorld* world = engine::WorldCreate(&kBox);
        // Listed at once, so the world is destroyed even if a later expectation in the test fails.
        worlds.push_back(world);
        world->flags = flags;
        world->numTexCoordSets = sets;
        world->origin = {1, 2, 3};
        world->surface = {0.25f, 0.5f, 0.75f};
        for (engine::Rgba color : {engine::Rgba{200, 10, 10, 255}, engine::Rgba{10, 200, 10, 128}}) {
            engine::Material* material = engine::MaterialCreate();
            material->color = color;
            engine::MaterialListAppendMaterial(&world->materials, material);
            // The list keeps its own reference to the material, so the one from MaterialCreate is
            // given up here.
            engine::MaterialDestroy(material);
        }
        // The meshes made for the empty sector no longer fit once it has a quad. They are dropped
        // first and built again below, when the tree is complete.
        engine::WorldDestroySectorMeshes(world);
        auto* left = static_cast<WorldSector*>(world->root);
        GiveQuad(left, flags, sets, -5, 0);
        if (split) {
            WorldSector* right = engine::WorldSectorCreate(&kBox);
            GiveQuad(right, flags, sets, 5, 1);
            // The extents -3 and 4 differ from the plane's value 0 on purpose, so that a reader
            // that mixes up the three numbers is caught.
            world->root = engine::PlaneSectorCreate(engine::SectorTypePlaneX, 0.0f, left, right, -3.0f, 4.0f);
        }
        EXPECT_NE(engine::WorldBuildSectorMeshes(world), nullptr);
        return world;
    }

    static std::string Written(const EngineWorld* world) {
        return WrittenBytes([world](engine::Stream* stream) { engine::WorldStreamWrite(world, stream); });
    }

    // A whole world chunk read from the bytes; null when the reader refuses it. The world is destroyed with the test.
    EngineWorld* Read(const std::string& bytes) {
        engine::Stream* stream = ReadingStream(bytes);
        EngineWorld* world = nullptr;
        if (engine::StreamFindChunk(stream, engine::ChunkTypeWorld, nullptr, nullptr) != 0) {
            world = engine::WorldStreamRead(stream);
        }
        // The stream is closed whether or not the world was accepted, and only an accepted world
        // joins the list.
        engine::StreamClose(stream, nullptr);
        if (world != nullptr) {
            worlds.push_back(world);
        }
        return world;
    }

    std::vector<EngineWorld*> worlds;
};

// Arrays are compared bit for bit, and only those the flags or the set count name, since the
// others are null. The caller must already have found the vertex and triangle counts equal,
// because the lengths come from the first sector alone.
void ExpectSameArrays(const WorldSector& a, const WorldSector& b, std::uint32_t flags, std::int32_t sets) {
    const std::size_t n = a.numVertices;
    EXPECT_EQ(std::memcmp(a.positions, b.positions, sizeof(engine::Vector3) * n), 0);
    if ((flags & engine::WorldNormals) != 0) {
        EXPECT_EQ(std::memcmp(a.normals, b.normals, sizeof(std::uint32_t) * n), 0);
    }
    if ((flags & engine::WorldPreLit) != 0) {
        EXPECT_EQ(std::memcmp(a.preLitColors, b.preLitColors, sizeof(engine::Rgba) * n), 0);
    }
    for (std::int32_t set = 0; set < sets; ++set) {
        EXPECT_EQ(std::memcmp(a.texCoords[set], b.texCoords[set], sizeof(engine::TexCoords) * n), 0) << set;
    }
    EXPECT_EQ(std::memcmp(a.triangles, b.triangles, sizeof(engine::SectorTriangle) * a.numTriangles), 0);
}

// Walks both trees in step and compares each pair of nodes. The type is asserted before the casts
// because it decides which kind of sector the pointers refer to.
void ExpectSameTree(const Sector* a, const Sector* b, std::uint32_t flags, std::int32_t sets) {
    ASSERT_EQ(a->type, b->type);
    if (a->type != engine::SectorTypeWorld) {
        const auto* pa = static_cast<const PlaneSector*>(a);
        const auto* pb = static_cast<const PlaneSector*>(b);
        EXPECT_EQ(pa->value, pb->value);
        EXPECT_EQ(pa->leftExtent, pb->leftExtent);
        EXPECT_EQ(pa->rightExtent, pb->rightExtent);
        ExpectSameTree(pa->left, pb->left, flags, sets);
        ExpectSameTree(pa->right, pb->right, flags, sets);
        return;
    }
    const auto* sa = static_cast<const WorldSector*>(a);
    const auto* sb = static_cast<const WorldSector*>(b);
    EXPECT_EQ(std::memcmp(&sa->box, &sb->box, sizeof sa->box), 0);
    EXPECT_EQ(sa->materialBase, sb->materialBase);
    ASSERT_EQ(sa->numVertices, sb->numVertices);
    ASSERT_EQ(sa->numTriangles, sb->numTriangles);
    ASSERT_EQ(sa->collisionTree != nullptr, sb->collisionTree != nullptr);
    // The arrays of an instanced world are not streamed, so the read sector has null pointers
    // there and comparing them would fail.
    if ((flags & engine::WorldInstanced) == 0) {
        ExpectSameArrays(*sa, *sb, flags, sets);
    }
    ASSERT_NE(sb->meshHeader, nullptr);
    EXPECT_EQ(sa->meshHeader->numMeshes, sb->meshHeader->numMeshes);
    EXPECT_EQ(sa->meshHeader->totalIndices, sb->meshHeader->totalIndices);
}

// Writes a header with no body after it. The version can be chosen so that a chunk can pose as one
// written by an older library.
std::string ChunkHeader(std::uint32_t type, std::uint32_t length, std::uint32_t version = engine::kLibraryVersion) {
    return WrittenBytes([=](engine::Stream* stream) {
        engine::StreamWriteChunkHeader(stream, type, length, version, engine::kLibraryBuild);
    });
}

// Materials read from a stream find their textures by name: a texture of every name asked for.
engine::EngineTexture* AnyNamedTexture(const char* name, const char*) {
    engine::EngineTexture* texture = engine::TextureCreate(nullptr);
    engine::TextureSetName(texture, name);
    return texture;
}

TEST_F(WorldStreamTest, TheKitsWorldReadBackIsTheSameWorldAndWritesTheSameBytes) {
    // Set before the world is read, since the kit's materials look up their textures while they
    // are being read.
    engine::TextureSetReadCallback(AnyNamedTexture);
    EngineWorld* kit = modelkit::MakeKitWorld();
    ASSERT_NE(kit, nullptr);
    worlds.push_back(kit);
    const std::string bytes = Written(kit);
    // WorldStreamGetSize leaves out the world chunk's own header, so that is added to get the
    // whole length.
    ASSERT_EQ(bytes.size(), engine::kChunkHeaderSize + static_cast<std::size_t>(engine::WorldStreamGetSize(kit)));
    // A tree in which each plane has two children has one more leaf than planes: three planes and
    // four world sectors.
    EXPECT_EQ(WordAt(bytes, kPlanesWord), 3u);
    EXPECT_EQ(WordAt(bytes, kSectorsWord), 4u);

    EngineWorld* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    // The writer adds two things to the flags: the mark for stored plane extents and the number of
    // texture-coordinate sets, here 1, shifted to its place. The shift binds tighter than the
    // bitwise or.
    EXPECT_EQ(read->flags, kit->flags | engine::WorldPlaneExtents | 1u << engine::kTexCoordSetsShift);
    EXPECT_EQ(read->numTexCoordSets, 1);
    EXPECT_EQ(read->materials.count, kit->materials.count);
    for (std::int32_t i = 0; i < kit->materials.count; ++i) {
        EXPECT_EQ(std::memcmp(&read->materials.materials[i]->color, &kit->materials.materials[i]->color, 4), 0);
    }
    EXPECT_EQ(std::memcmp(&read->surface, &kit->surface, sizeof kit->surface), 0);
    // The box that is read equals the one computed from the sectors, so that is what it is
    // compared with, not the box stored in the kit's world.
    engine::BBox sectorsBox{};
    engine::WorldCalcBoundingBox(kit, &sectorsBox);
    EXPECT_EQ(std::memcmp(&read->box, &sectorsBox, sizeof sectorsBox), 0);
    ExpectSameTree(kit->root, read->root, kit->flags, 1);
    // Writing the read world again gives the same bytes, which also covers fields that the tree
    // comparison leaves out.
    EXPECT_EQ(Written(read), bytes);
}

TEST_F(WorldStreamTest, TheKitsWorldFileCarriesItsLightsOnTheirFrames) {
    EngineWorld* kit = modelkit::MakeKitWorld();
    ASSERT_NE(kit, nullptr);
    worlds.push_back(kit);
    modelkit::KitLights lights = modelkit::AddKitLights(kit);
    ASSERT_EQ(lights.lights.size(), 4u);
    const std::string bytes = modelkit::WorldSceneFile(kit, lights);
    ASSERT_FALSE(bytes.empty());

    engine::Stream* stream = ReadingStream(bytes);
    ASSERT_NE(engine::StreamFindChunk(stream, engine::ChunkTypeWorld, nullptr, nullptr), 0);
    EngineWorld* read = engine::WorldStreamRead(stream);
    ASSERT_NE(read, nullptr);
    worlds.push_back(read);
    engine::FrameList frames{nullptr, 0};
    ASSERT_NE(engine::StreamFindChunk(stream, engine::ChunkTypeFrameList, nullptr, nullptr), 0);
    ASSERT_NE(engine::FrameListStreamRead(stream, &frames), nullptr);
    // Four lights need five frames: the root and one frame for each light.
    ASSERT_EQ(frames.count, 5);
    engine::FrameList originals{nullptr, 0};
    ASSERT_NE(engine::FrameListInitialize(&originals, lights.root), nullptr);
    for (std::int32_t i = 0; i + 1 < frames.count; ++i) {
        ASSERT_NE(engine::StreamFindChunk(stream, engine::ChunkTypeLight, nullptr, nullptr), 0) << i;
        engine::Light* light = engine::LightStreamRead(stream);
        ASSERT_NE(light, nullptr) << i;
        // Light i in the stream sits on frame i + 1 of the list. The same place in the list built
        // from the kit's own hierarchy gives the frame, and through it the light it was made from.
        const engine::Light* made = *std::find_if(lights.lights.begin(), lights.lights.end(), [&](engine::Light* l) {
            return engine::LightGetFrame(l) == originals.frames[i + 1];
        });
        EXPECT_EQ(engine::LightGetType(light), engine::LightGetType(made)) << i;
        EXPECT_EQ(std::memcmp(&light->color, &made->color, sizeof light->color), 0) << i;
        EXPECT_EQ(light->radius, made->radius) << i;
        const engine::Vector3& placed = frames.frames[i + 1]->modelling.position;
        const engine::Vector3& original = engine::LightGetFrame(made)->modelling.position;
        EXPECT_EQ(std::memcmp(&placed, &original, sizeof placed), 0) << i;
        // The read light goes before the frames, which are destroyed together through their root
        // after the loop.
        engine::LightDestroy(light);
    }
    engine::StreamClose(stream, nullptr);
    engine::FrameDestroyHierarchy(frames.frames[0]);
    engine::FrameListDeinitialize(&frames);
    // This list points at frames that still belong to the kit's lights, so only the list is
    // released here. The lights are removed on the next line while their world still exists.
    engine::FrameListDeinitialize(&originals);
    modelkit::RemoveKitLights(kit, lights);
}

TEST_F(WorldStreamTest, AWorldOfOneSectorHasNoPlaneSectorChunk) {
    EngineWorld* world = MakeWorld(engine::WorldNormals | engine::WorldPreLit, 2, false);
    const std::string bytes = Written(world);
    EXPECT_EQ(WordAt(bytes, kStructBody), 1u) << "the root is a world sector";
    EXPECT_EQ(WordAt(bytes, kPlanesWord), 0u);
    EXPECT_EQ(WordAt(bytes, kSectorsWord), 1u);
    // ChunkBody returns the size of the bytes when there is no chunk of that type.
    EXPECT_EQ(ChunkBody(bytes, engine::ChunkTypePlaneSector), bytes.size());

    EngineWorld* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    // The stream stores the origin negated, so getting 1 and 3 back shows that the reader turns
    // the sign again.
    EXPECT_EQ(read->origin.x, 1.0f);
    EXPECT_EQ(read->origin.z, 3.0f);
    EXPECT_EQ(read->surface.diffuse, 0.75f);
    EXPECT_EQ(read->renderOrder, engine::WorldRenderBackToFront);
    ExpectSameTree(world->root, read->root, world->flags, 2);
    EXPECT_EQ(engine::WorldSectorGetWorld(static_cast<WorldSector*>(read->root)), read);
}

TEST_F(WorldStreamTest, TheTextureSetCountComesFromTheFlags) {
    struct Case {
        std::uint32_t flags;
        std::int32_t sets;
    };
    // Bits 16 to 23 hold the count, and if they are not zero they win: 0x00010080 gives 1 although
    // 0x80 alone would give 2. Without a count, 0x80 means two sets, 0x04 means one and neither
    // means none.
    for (const Case& c : {Case{0, 0}, Case{0x04, 1}, Case{0x80, 2}, Case{0x84, 2}, Case{0x00030084, 3},
                          Case{0x00010080, 1}, Case{0x00FF0000, 255}}) {
        EXPECT_EQ(engine::WorldStreamTexCoordSets(c.flags), c.sets) << std::hex << c.flags;
    }
    // Written with two sets and read with the set count cleared, flag 0x80 alone says two.
    std::string bytes = Written(MakeWorld(engine::WorldTextured2, 2, true));
    SetWordAt(bytes, kFlagsWord, WordAt(bytes, kFlagsWord) & ~0x00FF0000u);
    EngineWorld* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->numTexCoordSets, 2);
    // The first entry of the list is the world that was written above, made by MakeWorld.
    ExpectSameTree(worlds[0]->root, read->root, engine::WorldTextured2, 2);

    // Three sets cannot be expressed by the two texture flags, so this world reads back correctly
    // only through the count in the flags.
    EngineWorld* three = MakeWorld(engine::WorldTextured | engine::WorldTextured2, 3, false);
    EngineWorld* readThree = Read(Written(three));
    ASSERT_NE(readThree, nullptr);
    EXPECT_EQ(readThree->numTexCoordSets, 3);
    ExpectSameTree(three->root, readThree->root, three->flags, 3);
}

TEST_F(WorldStreamTest, PlaneSectorsWithoutTheirOwnExtentsTakeThePlaneValue) {
    std::string bytes = Written(MakeWorld(0, 0, true));
    // Skips the header of the struct inside the plane sector chunk, so offsets count from the
    // struct's first word: the axis at 0 and the plane's value at 4.
    const std::size_t plane = ChunkBody(bytes, engine::ChunkTypePlaneSector) + engine::kChunkHeaderSize;
    // 0x3F800000 is 1.0 as a float. The stored extents still read as -3 and 4 while the flag says
    // they are there, although the plane has moved.
    SetWordAt(bytes, plane + 4, 0x3F800000); // the plane at x = 1
    EngineWorld* withExtents = Read(bytes);
    ASSERT_NE(withExtents, nullptr);
    EXPECT_EQ(static_cast<PlaneSector*>(withExtents->root)->leftExtent, -3.0f);
    EXPECT_EQ(static_cast<PlaneSector*>(withExtents->root)->rightExtent, 4.0f);

    // With the flag cleared the same stored extents are ignored, and both sides get the plane's
    // value 1.
    SetWordAt(bytes, kFlagsWord, WordAt(bytes, kFlagsWord) & ~engine::WorldPlaneExtents);
    EngineWorld* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    const auto* root = static_cast<PlaneSector*>(read->root);
    EXPECT_EQ(root->value, 1.0f);
    EXPECT_EQ(root->leftExtent, 1.0f);
    EXPECT_EQ(root->rightExtent, 1.0f);
}

TEST_F(WorldStreamTest, ANativeWorldsSectorsCarryOnlyTheirHeads) {
    EngineWorld* world = MakeWorld(std::uint32_t{engine::WorldInstanced} | engine::WorldNormals, 1, true);
    const std::string bytes = Written(world);
    for (std::int32_t nth = 0; nth < 2; ++nth) {
        // The sector chunk's body starts with the header of its struct, and the length is the
        // second word of that header, hence the offset of 4.
        const std::size_t sector = ChunkBody(bytes, engine::ChunkTypeWorldSector, nth);
        EXPECT_EQ(WordAt(bytes, sector + 4), kSectorHead) << "the struct's length";
    }
    EngineWorld* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    const auto* left = static_cast<WorldSector*>(static_cast<PlaneSector*>(read->root)->left);
    EXPECT_EQ(left->numVertices, 4);
    EXPECT_EQ(left->numTriangles, 2);
    EXPECT_EQ(left->positions, nullptr);
    EXPECT_EQ(left->normals, nullptr);
    EXPECT_EQ(left->texCoords[0], nullptr);
    EXPECT_EQ(left->triangles, nullptr);
    // With the instanced flag the comparison leaves out the arrays but still checks the mesh
    // headers, which here come from the mesh extensions.
    ExpectSameTree(world->root, read->root, world->flags, 1);

    // Without their mesh extensions the sectors have nothing in memory to build headers from: they draw nothing.
    std::string withoutMeshes = bytes;
    for (std::int32_t nth = 0; nth < 2; ++nth) {
        // The type word stands 12 bytes before the body. Once the first extension is renamed the
        // search no longer finds it, so the second pass reaches the other sector's extension.
        SetWordAt(withoutMeshes, ChunkBody(withoutMeshes, engine::WorldPluginMeshExtension) - 12, 0x7FF);
    }
    EngineWorld* bare = Read(withoutMeshes);
    ASSERT_NE(bare, nullptr);
    const auto* bareLeft = static_cast<WorldSector*>(static_cast<PlaneSector*>(bare->root)->left);
    ASSERT_NE(bareLeft->meshHeader, nullptr);
    EXPECT_EQ(bareLeft->meshHeader->numMeshes, 0);
}

TEST_F(WorldStreamTest, OldSectorChunksKeepEachTriangleInFourBytes) {
    EngineWorld* world = MakeWorld(0, 0, false);
    std::string bytes = Written(world);
    constexpr std::uint32_t kOldVersion = 0x30300;
    constexpr std::size_t kShrink = 8;
    const std::size_t sector = ChunkBody(bytes, engine::ChunkTypeWorldSector);
    const std::size_t structBody = sector + engine::kChunkHeaderSize;
    // This world has no normals, colours or texture coordinates, so the triangles directly follow
    // the four positions: 44 + 4 * 12 = 92 bytes into the struct.
    const std::size_t triangles = structBody + kSectorHead + 4 * sizeof(engine::Vector3);
    // One byte for the material and one for each corner: material 0 with corners 0, 1, 2 and then
    // 2, 1, 3, the same triangles as GiveQuad makes in eight bytes each.
    const std::string narrow{0, 0, 1, 2, 0, 2, 1, 3};
    bytes.replace(triangles, 2 * sizeof(engine::SectorTriangle), narrow);
    // Two triangles shrink from 16 to 8 bytes. The struct, the sector chunk and the world chunk
    // enclose them, so all three lengths drop by 8; the single sector has no plane chunk around
    // it.
    const std::uint32_t structLength = WordAt(bytes, structBody - 8) - kShrink;
    // Only this struct's header carries the old version, which makes the reader expect the narrow
    // triangles.
    bytes.replace(structBody - engine::kChunkHeaderSize, engine::kChunkHeaderSize,
                  ChunkHeader(engine::ChunkTypeStruct, structLength, kOldVersion));
    SetWordAt(bytes, sector - 8, WordAt(bytes, sector - 8) - kShrink);
    SetWordAt(bytes, 4, WordAt(bytes, 4) - kShrink);

    EngineWorld* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    ExpectSameTree(world->root, read->root, 0, 0);
}

TEST_F(WorldStreamTest, ACollisionBlockIsSizedByWalkingItsNodes) {
    std::uint8_t block[engine::kCollisionBlockSize] = {};
    // Node n takes three bytes at 3 * n, and the size ends after the highest node reached. With
    // node 1 alone that is 3 * 1 + 3 = 6.
    EXPECT_EQ(engine::WorldSectorCollisionBlockSize(block, sizeof block), 6) << "node 1 without children";
    // The top bit of a node's first byte says it has children, at 2n and 2n + 1. Splitting nodes 1
    // and 2 reaches node 5 as the highest, so the block takes 3 * 5 + 3 = 18 bytes, and 17 are one
    // too few.
    block[3] = 0x80; // node 1
    block[6] = 0x80; // node 2
    EXPECT_EQ(engine::WorldSectorCollisionBlockSize(block, sizeof block), 18) << "nodes 4, 5 and 3 are leaves";
    EXPECT_EQ(engine::WorldSectorCollisionBlockSize(block, 17), -1) << "node 5 beyond what is there";

    // Always the left child down to node 64, whose children would lie beyond 384 bytes.
    std::uint8_t deep[engine::kCollisionBlockSize] = {};
    for (std::uint32_t node = 1; node <= 64; node *= 2) {
        deep[3 * node] = 0x80;
    }
    // The 384 bytes hold nodes 0 to 127, while node 64 would have the children 128 and 129.
    EXPECT_EQ(engine::WorldSectorCollisionBlockSize(deep, sizeof deep), -1);
    // As a leaf, node 64 ends the walk. Its sibling 65 is then the highest node, which gives 198
    // bytes.
    deep[3 * 64] = 0;
    EXPECT_EQ(engine::WorldSectorCollisionBlockSize(deep, sizeof deep), 3 * 65 + 3)
        << "node 65 is the last one reached";
}

TEST_F(WorldStreamTest, ACollisionBlockTravelsWithItsSectorAndCountsRounded) {
    EngineWorld* world = MakeWorld(0, 0, true);
    auto* right = static_cast<WorldSector*>(static_cast<PlaneSector*>(world->root)->right);
    // The walk needs 18 bytes; the array has 20 because the totals count the block rounded up to
    // whole words.
    auto* tree = EngineArray<std::uint8_t>(20);
    tree[3] = 0x80;
    tree[6] = 0x80;
    tree[13] = 0x5A; // inside node 4
    right->collisionTree = tree;
    std::string bytes = Written(world);
    EXPECT_EQ(WordAt(bytes, kCollisionWord), 20u);
    const std::size_t structBody = ChunkBody(bytes, engine::ChunkTypeWorldSector, 1) + engine::kChunkHeaderSize;
    // The struct holds the head, four positions, two triangles and a block of the full fixed size,
    // although the world's total counts only the 20 bytes that are used.
    EXPECT_EQ(WordAt(bytes, structBody - 8), kSectorHead + 4 * 12 + 2 * 8 + engine::kCollisionBlockSize);

    EngineWorld* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    const auto* readRight = static_cast<WorldSector*>(static_cast<PlaneSector*>(read->root)->right);
    ASSERT_NE(readRight->collisionTree, nullptr);
    // Only the 18 bytes the walk reaches are compared, since the rest does not belong to the tree.
    EXPECT_EQ(std::memcmp(readRight->collisionTree, tree, 18), 0);
    EXPECT_EQ(Written(read), bytes);

    // A block whose walk leaves its 384 bytes is refused.
    const std::size_t block = structBody + kSectorHead + 4 * 12 + 2 * 8;
    // Marks the nodes 1, 2, 4 and so on up to 64 as split, the same path that makes the size walk
    // return -1.
    for (std::uint32_t node = 1; node <= 64; node *= 2) {
        bytes[block + 3 * node] = static_cast<char>(0x80);
    }
    EXPECT_EQ(Read(bytes), nullptr);
    EXPECT_EQ(PendingError(), engine::ErrorInvalidFormat);
}

// Patches of a written two-sector world that no reader may trust.
struct Crafted {
    const char* what;
    // Changes a copy of the written bytes in place and leaves their length as it was.
    std::function<void(std::string&)> patch;
};

TEST_F(WorldStreamTest, CountsTheSectorsDoNotHoldAreRefusedWithNothingLeft) {
    const std::string bytes = Written(MakeWorld(engine::WorldNormals | engine::WorldPreLit, 1, true));
    const auto sectorHead = [&bytes](std::int32_t nth) {
        return ChunkBody(bytes, engine::ChunkTypeWorldSector, nth) + engine::kChunkHeaderSize;
    };
    const std::size_t plane = ChunkBody(bytes, engine::ChunkTypePlaneSector) + engine::kChunkHeaderSize;
    // Each vertex takes 12 bytes of position, 4 of normal, 4 of colour and 8 of texture
    // coordinates, so the triangles start 44 + 4 * 28 = 156 bytes into the struct.
    const std::size_t firstTriangle = sectorHead(0) + kSectorHead + 4 * (12 + 4 + 4 + 8);
    // The written world has 8 vertices, 4 triangles, one plane and two sectors, and each case
    // contradicts one of these facts or a limit of the format. A triangle starts with a two-byte
    // material, so its first corner is at offset 2, and 4 is one past the last vertex. The length
    // of 60 leaves 16 bytes after the head, far fewer than the arrays need.
    const std::vector<Crafted> cases = {
        {"more vertices in the totals than in the sectors", [](std::string& b) { SetWordAt(b, kVerticesWord, 12); }},
        {"fewer vertices in the totals than in the sectors", [](std::string& b) { SetWordAt(b, kVerticesWord, 4); }},
        {"fewer triangles in the totals", [](std::string& b) { SetWordAt(b, kVerticesWord - 4, 3); }},
        {"collision bytes no sector has", [](std::string& b) { SetWordAt(b, kCollisionWord, 8); }},
        {"collision bytes that are no whole words", [](std::string& b) { SetWordAt(b, kCollisionWord, 1); }},
        {"more world sectors than a tree of one plane has", [](std::string& b) { SetWordAt(b, kSectorsWord, 3); }},
        {"a root of the wrong kind", [](std::string& b) { SetWordAt(b, kStructBody, 1); }},
        {"nine texture-coordinate sets", [](std::string& b) { SetWordAt(b, kFlagsWord, 0x40090000); }},
        {"a plane on no axis", [plane](std::string& b) { SetWordAt(b, plane, 12); }},
        {"a plane sector that says it is a world sector", [plane](std::string& b) { SetWordAt(b, plane, ~0u); }},
        {"a triangle naming a fifth vertex", [firstTriangle](std::string& b) { b[firstTriangle + 2] = 4; }},
        {"a sector's arrays beyond its struct", [&](std::string& b) { SetWordAt(b, sectorHead(1) - 8, 60); }},
    };
    for (const Crafted& c : cases) {
        std::string broken = bytes;
        c.patch(broken);
        EXPECT_EQ(Read(broken), nullptr) << c.what;
        EXPECT_NE(PendingError(), 0) << c.what;
    }
    // Shows that the refusals above come from the patches and not from the world itself.
    EXPECT_NE(Read(bytes), nullptr) << "the unpatched world reads";
}

TEST_F(WorldStreamTest, SectorsOfMoreThan65535VerticesOrTrianglesAreRefused) {
    // A native world streams no arrays, so only the counts tell.
    const std::string bytes = Written(MakeWorld(engine::WorldInstanced, 0, false));
    const std::size_t head = ChunkBody(bytes, engine::ChunkTypeWorldSector) + engine::kChunkHeaderSize;
    struct Case {
        std::size_t sectorWord;
        std::size_t totalWord;
        std::uint32_t count;
        bool read;
    };
    // Offset 8 is the vertex count, 4 the triangle count and 0 the material base. The first two
    // are accepted up to 65535, and a base of 65536 is refused as well.
    for (const Case& c : {Case{8, kVerticesWord, 65535, true}, Case{8, kVerticesWord, 65536, false},
                          Case{4, kVerticesWord - 4, 65535, true}, Case{4, kVerticesWord - 4, 65536, false},
                          Case{0, kVerticesWord, 65536, false}}) {
        std::string patched = bytes;
        SetWordAt(patched, head + c.sectorWord, c.count);
        // The world's total is changed along with the sector's count. Otherwise the mismatch alone
        // would get the world refused and the limit would not be tested. The material base has no
        // total.
        if (c.sectorWord != 0) {
            SetWordAt(patched, c.totalWord, c.count);
        }
        EngineWorld* read = Read(patched);
        EXPECT_EQ(read != nullptr, c.read) << c.sectorWord << " " << c.count;
        if (read != nullptr) {
            const auto* sector = static_cast<WorldSector*>(read->root);
            EXPECT_EQ(c.sectorWord == 8 ? sector->numVertices : sector->numTriangles, c.count);
        }
        PendingError();
    }
}

// A chain of plane sectors, each with an empty world sector on its left, deepest on the right.
EngineWorld* MakeChain(std::int32_t planes) {
    EngineWorld* world = engine::WorldCreate(&kBox);
    for (std::int32_t i = 0; i < planes; ++i) {
        world->root = engine::PlaneSectorCreate(engine::SectorTypePlaneX, 0.0f, engine::WorldSectorCreate(&kBox),
                                                world->root, 0.0f, 0.0f);
    }
    engine::WorldBuildSectorMeshes(world);
    return world;
}

// One more plane sector above the root, with the first world sector's chunk copied to its left.
std::string DeeperByOne(const std::string& bytes) {
    // ChunkBody gives the start of a body, so going back by one header gives the start of the
    // whole chunk. The first plane sector chunk is the root, because a parent is written around
    // its children.
    const std::size_t root = ChunkBody(bytes, engine::ChunkTypePlaneSector) - engine::kChunkHeaderSize;
    const std::size_t rootEnd = root + engine::kChunkHeaderSize + WordAt(bytes, root + 4);
    const std::size_t sector = ChunkBody(bytes, engine::ChunkTypeWorldSector) - engine::kChunkHeaderSize;
    // The sectors of the chain are empty, so another copy adds no vertices or triangles and those
    // totals in the world struct stay right.
    const std::string leaf = bytes.substr(sector, engine::kChunkHeaderSize + WordAt(bytes, sector + 4));
    const std::string oldRoot = bytes.substr(root, rootEnd - root);
    std::string planeStruct(24, '\0');
    // The third word says that the left child is a world sector. The zeros around it make the
    // right child a plane sector and put the plane at x = 0.
    SetWordAt(planeStruct, 8, 1);
    const std::string plane =
        ChunkHeader(engine::ChunkTypePlaneSector, static_cast<std::uint32_t>(12 + 24 + leaf.size() + oldRoot.size())) +
        ChunkHeader(engine::ChunkTypeStruct, 24) + planeStruct + leaf + oldRoot;
    std::string deeper = bytes.substr(0, root) + plane + bytes.substr(rootEnd);
    // The world chunk grows by everything added around the old root. The plane and sector totals
    // each go up by one to match, so only the depth can make the reader refuse the bytes.
    SetWordAt(deeper, 4, WordAt(deeper, 4) + static_cast<std::uint32_t>(plane.size() - oldRoot.size()));
    SetWordAt(deeper, kPlanesWord, WordAt(deeper, kPlanesWord) + 1);
    SetWordAt(deeper, kSectorsWord, WordAt(deeper, kSectorsWord) + 1);
    return deeper;
}

TEST_F(WorldStreamTest, ATreeDeeperThanAWalksStackIsRefused) {
    // One plane fewer than the stack holds. One more level still fits, and two more must be
    // refused before any walk has to go that deep.
    EngineWorld* chain = MakeChain(engine::kSectorStackDepth - 1);
    worlds.push_back(chain);
    const std::string bytes = Written(chain);
    ASSERT_NE(Read(bytes), nullptr);
    ASSERT_NE(Read(DeeperByOne(bytes)), nullptr) << "as deep as the stack";
    EXPECT_EQ(Read(DeeperByOne(DeeperByOne(bytes))), nullptr);
    EXPECT_EQ(PendingError(), engine::ErrorInvalidFormat);
}

TEST_F(WorldStreamTest, TheFixedPartsOfTheStructsReadAlone) {
    const std::string bytes = Written(MakeWorld(engine::WorldNormals, 1, true));
    engine::Stream* stream = ReadingStream(bytes);
    ASSERT_NE(engine::StreamFindChunk(stream, engine::ChunkTypeWorld, nullptr, nullptr), 0);
    engine::WorldStruct world{};
    std::int32_t size = 0;
    ASSERT_NE(engine::WorldStreamReadStruct(stream, &world, &size), nullptr);
    // The reported size includes the struct's header: 12 + 52 for the world, and 12 + 24 = 36 for
    // the plane sector below.
    EXPECT_EQ(size, 64);
    EXPECT_EQ(world.rootIsWorldSector, 0);
    EXPECT_EQ(world.negatedOrigin.y, -2.0f);
    EXPECT_EQ(world.numVertices, 8u);
    EXPECT_EQ(world.numTriangles, 4u);
    EXPECT_EQ(world.numPlaneSectors, 1u);
    // The written flags carry the mark for plane extents and, in bits 16 to 23, the count of one
    // texture-coordinate set.
    EXPECT_EQ(world.flags, engine::WorldNormals | engine::WorldPlaneExtents | 0x00010000u);
    engine::PlaneSectorStruct plane{};
    // Searching on from the world's struct passes over the chunks between it and the tree. The
    // reads must follow the order in the stream, because it only moves forward.
    ASSERT_NE(engine::StreamFindChunk(stream, engine::ChunkTypePlaneSector, nullptr, nullptr), 0);
    ASSERT_NE(engine::PlaneSectorStreamReadStruct(stream, &plane, &size), nullptr);
    EXPECT_EQ(size, 36);
    EXPECT_EQ(plane.rightExtent, 4.0f);
    EXPECT_EQ(plane.leftIsWorldSector, 1);
    engine::WorldSectorStruct sector{};
    ASSERT_NE(engine::StreamFindChunk(stream, engine::ChunkTypeWorldSector, nullptr, nullptr), 0);
    ASSERT_NE(engine::WorldSectorStreamReadStruct(stream, &sector, &size), nullptr);
    // The size covers the arrays too, although only the fixed record is filled: 12 + 44 + 96 + 16
    // = 168 bytes for four vertices with normals and one texture set, and two triangles.
    EXPECT_EQ(size, static_cast<std::int32_t>(12 + kSectorHead + 4 * (12 + 4 + 8) + 2 * 8));
    EXPECT_EQ(sector.numVertices, 4u);
    EXPECT_EQ(sector.inf.x, -10.0f);
    engine::StreamClose(stream, nullptr);

    // A short struct leaves the rest of the record zero.
    const std::string shortStruct = ChunkHeader(engine::ChunkTypeStruct, 8) + std::string("\x01\0\0\0\0\0\x80\x3F", 8);
    stream = ReadingStream(shortStruct);
    // The record still holds the values of the first read, so flags of zero show that the reader
    // clears what the short struct does not supply.
    ASSERT_NE(engine::WorldStreamReadStruct(stream, &world, &size), nullptr);
    EXPECT_EQ(size, 20);
    EXPECT_EQ(world.rootIsWorldSector, 1);
    EXPECT_EQ(world.negatedOrigin.x, 1.0f);
    EXPECT_EQ(world.flags, 0u);
    engine::StreamClose(stream, nullptr);
}

TEST_F(WorldStreamTest, TheStreamModuleCountsItsOpens) {
    // The fixture has started the engine once for this test, so the stream module has been opened
    // once.
    EXPECT_EQ(engine::WorldStreamModuleOpens(), 1);
}

constexpr std::uint32_t kOwnerPlugin = 0x131;
// The objects and their data in the order TakeRights was called; emptied in SetUp so that no
// earlier test's entries remain.
std::vector<std::pair<void*, std::uint32_t>> rightsTaken;

// Takes nothing over, but notes which object was offered back and with which data. The data is the
// value the pipeline carried as ownerData when it was written.
void* TakeRights(void* object, std::int32_t, std::int32_t, std::uint32_t data) {
    rightsTaken.emplace_back(object, data);
    return object;
}

// The world plugin with a plugin that owns the pipelines of worlds and world sectors.
class WorldRightsTest : public WorldStreamTest {
protected:
    void SetUp() override {
        rightsTaken.clear();
        // The registrations run inside the callback that starts the engine, after the world plugin
        // is attached. They return a negative number on failure, while attaching returns zero.
        ASSERT_TRUE(StartEngineOnScriptedDevice([] {
            return engine::WorldPluginAttach() != 0 &&
                   engine::WorldRegisterPlugin(0, kOwnerPlugin, nullptr, nullptr, nullptr) >= 0 &&
                   engine::WorldSetStreamRightsCallback(kOwnerPlugin, TakeRights) >= 0 &&
                   engine::WorldSectorRegisterPlugin(0, kOwnerPlugin, nullptr, nullptr, nullptr) >= 0 &&
                   engine::WorldSectorSetStreamRightsCallback(kOwnerPlugin, TakeRights) >= 0;
        }));
    }
};

TEST_F(WorldRightsTest, OnlyPipelinesAPluginOwnsAreWrittenAndTheirOwnersTakeThemBack) {
    EngineWorld* world = MakeWorld(0, 0, true);
    const std::string plain = Written(world);
    EXPECT_EQ(ChunkBody(plain, engine::WorldPluginRights), plain.size()) << "no pipeline";
    engine::Pipeline* unowned = engine::PipelineCreate();
    // The owner of a newly created pipeline is not a plugin that can take it back, so writing
    // leaves it out and the bytes stay the same.
    world->pipeline = unowned;
    EXPECT_EQ(Written(world), plain) << "a pipeline of no plugin";

    engine::Pipeline* owned = engine::PipelineCreate();
    owned->ownerId = kOwnerPlugin;
    owned->ownerData = 55;
    world->pipeline = owned;
    auto* right = static_cast<WorldSector*>(static_cast<PlaneSector*>(world->root)->right);
    // One pipeline serves the world and one of its sectors, so it is written twice, once with each
    // object.
    right->pipeline = owned;
    const std::string bytes = Written(world);
    // Each rights chunk is a header and eight bytes, so the two add 2 * (12 + 8) = 40 bytes.
    EXPECT_EQ(bytes.size(), plain.size() + 2 * (engine::kChunkHeaderSize + 8));
    EngineWorld* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    const auto* readRight = static_cast<PlaneSector*>(read->root)->right;
    // The sector comes first because it is read completely, with its rights, before the reader
    // gets to the world's own rights.
    EXPECT_EQ(rightsTaken,
              (std::vector<std::pair<void*, std::uint32_t>>{{const_cast<Sector*>(readRight), 55u}, {read, 55u}}));
    // Both pointers are cleared before the pipeline is destroyed, so the worlds destroyed in
    // TearDown do not refer to it any more.
    world->pipeline = nullptr;
    right->pipeline = nullptr;
    engine::PipelineDestroy(owned);
    engine::PipelineDestroy(unowned);
}

} // namespace
} // namespace enginetest
