/*
 * Covers the life of a skin outside the drawing itself: creating it, attaching it to a geometry,
 * streaming it in the current and the older form, copying it, and binding a hierarchy to the
 * atomic that uses it. Most tests build a small skinned triangle or clump, write it to a byte
 * string, sometimes alter the bytes, read them back and compare the arrays. The engine is started
 * for each test, because the palette and the skinning pipeline exist only while the skin module is
 * open.
 */
#include "engine/core/pipeline/PipelineRecords.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/atomic/ClumpStream.h"
#include "engine/world/toolkits/skin/SkinModule.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/toolkits/skin/SkinTestSupport.h"
#include "tests/engine/world/toolkits/support/TestShapes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace enginetest {
namespace {

using engine::Atomic;
using engine::Geometry;
using engine::Hierarchy;
using engine::Matrix;
using engine::Skin;
using engine::SkinVertexWeights;

class SkinTest : public WorldTest {
protected:
    void SetUp() override {
        // The stubs for a camera's begin and end of update report success with 1, and they are in
        // place before the engine starts on the scripted device.
        for (engine::StandardFunctionSlot slot : {engine::SlotCameraBeginUpdate, engine::SlotCameraEndUpdate}) {
            TheScriptedDevice().standardFunctions[slot] = [](void*, void*, std::int32_t) { return 1; };
        }
        ASSERT_TRUE(StartEngineOnScriptedDevice(AttachSkinning));
    }

    // Three vertices on two bones with distinct weights, indices, map values and matrices.
    static Geometry* MakeSkinnedTriangle() {
        // Vertex 1 lists bone 1 before bone 0 and vertex 2 the other way round, so a lost order of
        // indices or weights changes the stored bytes.
        Geometry* geometry = engine::GeometryCreate(3, 1, engine::GeometryPositions);
        engine::TriangleSetVertexIndices(geometry, &geometry->triangles[0], 0, 1, 2);
        const SkinVertexWeights weights[] = {{{1, 0, 0, 0}}, {{0.25f, 0.75f, 0, 0}}, {{0.5f, 0.5f, 0, 0}}};
        const std::uint32_t indices[] = {Bones(0), Bones(1, 0), Bones(0, 1)};
        const Matrix matrices[] = {Translation(0, -1, 0), Translation(2, -3, 4)};
        Skin* skin = engine::SkinCreate(3, 2, false, weights, indices, matrices);
        // A skin created with matrices starts with each bone's own index in its map. The values 7
        // and 9 differ from that, so a reader that left the map at its default would be caught.
        skin->boneMap[0] = 7;
        skin->boneMap[1] = 9;
        // From here the skin belongs to the geometry: callers destroy the geometry and never the
        // skin on its own.
        engine::GeometrySetSkin(geometry, skin);
        return geometry;
    }

    static engine::Clump* MakeSkinnedClump() {
        engine::Clump* clump = MakeClump({0, 0, 0});
        Geometry* geometry = MakeSkinnedTriangle();
        engine::AtomicSetGeometry(FirstAtomic(clump), geometry, 0);
        // Gives up the creator's hold on the geometry; the atomic keeps it alive until the clump
        // is destroyed.
        engine::GeometryDestroy(geometry);
        return clump;
    }

    static std::string WrittenClump(engine::Clump* clump) {
        return WrittenBytes(
            [clump](engine::Stream* stream) { ASSERT_NE(engine::ClumpStreamWrite(clump, stream), nullptr); });
    }

    // Null when the reader refuses the bytes.
    static engine::Clump* ReadClump(const std::string& bytes) {
        engine::Stream* stream = ReadingStream(bytes);
        engine::Clump* clump = engine::StreamFindChunk(stream, engine::ChunkTypeClump, nullptr, nullptr) != 0
                                   ? engine::ClumpStreamRead(stream)
                                   : nullptr;
        engine::StreamClose(stream, nullptr);
        return clump;
    }

    // Takes the first sub-chunk with the skin's id anywhere in the tree. The result 0 stands both
    // for no such sub-chunk and for an empty one.
    static std::uint32_t SkinSubChunkLength(const std::string& bytes) {
        for (const ChunkAt& chunk : ChunkTree(bytes)) {
            if (chunk.type == engine::kSkinPluginId) {
                return chunk.length;
            }
        }
        return 0;
    }

    // Compares bit for bit, since a skin that is stored and read or copied goes through no
    // arithmetic. The caller gives the vertex count, and both skins must have at least that many.
    // Unequal bone counts end the helper before the per-bone comparisons, which would otherwise
    // run past the smaller skin's arrays; the calling test itself goes on after such a failure.
    static void ExpectSameSkin(const Skin* a, const Skin* b, std::int32_t vertices) {
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(a->numBones, b->numBones);
        EXPECT_EQ(std::memcmp(a->vertexBoneIndices, b->vertexBoneIndices, sizeof(std::uint32_t) * vertices), 0);
        EXPECT_EQ(std::memcmp(a->vertexWeights, b->vertexWeights, sizeof(SkinVertexWeights) * vertices), 0);
        EXPECT_EQ(std::memcmp(a->boneMap, b->boneMap, sizeof(std::int32_t) * a->numBones), 0);
        EXPECT_EQ(std::memcmp(a->skinToBoneMatrices, b->skinToBoneMatrices, sizeof(Matrix) * a->numBones), 0);
    }
};

TEST_F(SkinTest, ASkinnedGeometryWritesItsSkinAndReadsItBack) {
    Geometry* geometry = MakeSkinnedTriangle();
    const std::string bytes = WrittenGeometry(geometry);
    // Four bytes of bone count, then 4 of indices and 16 of weights for each of 3 vertices, then 4
    // of map value and 64 of matrix for each of 2 bones: 4 + 60 + 136 = 200. The vertex count is
    // not stored, so a reader has to take it from the geometry.
    EXPECT_EQ(SkinSubChunkLength(bytes), 4u + 3u * 20u + 2u * 68u);
    Geometry* read = ReadGeometry(bytes);
    ASSERT_NE(read, nullptr);
    ExpectSameSkin(engine::GeometryGetSkin(read), engine::GeometryGetSkin(geometry), 3);
    engine::GeometryDestroy(read);
    engine::GeometryDestroy(geometry);
}

TEST_F(SkinTest, AnUnskinnedGeometryWritesNoSkin) {
    Geometry* geometry = engine::GeometryCreate(3, 1, engine::GeometryPositions);
    EXPECT_EQ(SkinSubChunkLength(WrittenGeometry(geometry)), 0u);
    engine::GeometryDestroy(geometry);
}

// The bone count is the one size the sub-chunk states about itself, so it must be checked against
// the length before anything is allocated or read by it.
TEST_F(SkinTest, ASkinSubChunkThatCannotHoldItsCountsIsRefused) {
    Geometry* geometry = MakeSkinnedTriangle();
    const std::string bytes = WrittenGeometry(geometry);
    const std::size_t body = ChunkBody(bytes, engine::kSkinPluginId);
    // The intact body is cut out so that each case can change one thing about it.
    const std::string skin = bytes.substr(body, SkinSubChunkLength(bytes));
    // Three bones would need 4 + 60 + 204 = 268 bytes where 200 are present. The huge count is
    // 0x0FFFFFFF, and at 68 bytes a bone its size passes 32 bits, so a product kept in 32 bits
    // would wrap. The strings are given a length of 4 because they may hold zero bytes, which
    // would end a plain literal early.
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"a negative bone count", std::string("\xFF\xFF\xFF\xFF", 4) + skin.substr(4)},
        {"one bone more than it holds", std::string("\x03\x00\x00\x00", 4) + skin.substr(4)},
        {"a huge bone count", std::string("\xFF\xFF\xFF\x0F", 4) + skin.substr(4)},
        {"one byte short", skin.substr(0, skin.size() - 1)},
        {"no bone count", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadGeometry(WithSubChunkBody(bytes, engine::kSkinPluginId, c.body)), nullptr);
        PendingError();
    }
    engine::GeometryDestroy(geometry);
}

TEST_F(SkinTest, TheOlderAtomicFormIsReadWithinItsSubChunk) {
    const std::int32_t offset = engine::AtomicGetPluginOffset(engine::kSkinPluginId);
    const std::string old = OldAtomicSkin(2, 3);
    // The older form is larger: 8 bytes of head with its padding word, and 12 bytes before each
    // 64-byte matrix, which makes 8 + 60 + 152 = 220.
    ASSERT_EQ(old.size(), 8u + 3u * 20u + 2u * 76u);
    // The stream holds all 220 bytes in each case and only the stated length changes. The reader
    // must therefore stop at the length it is given, even when more bytes could be read.
    const struct {
        const char* what;
        std::uint32_t length;
        bool read;
    } cases[] = {
        {"whole", static_cast<std::uint32_t>(old.size()), true},
        {"cut by its length", static_cast<std::uint32_t>(old.size() - 1), false},
        {"no bone count", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Atomic* atomic = engine::AtomicCreate();
        Geometry* geometry = engine::GeometryCreate(3, 1, engine::GeometryPositions);
        // The geometry has to be on the atomic before the read: it receives the skin, and its 3
        // vertices supply the count that the older form does not store.
        engine::AtomicSetGeometry(atomic, geometry, 0);
        engine::Stream* stream = ReadingStream(old);
        EXPECT_EQ(engine::SkinAtomicStreamRead(stream, c.length, atomic, offset, 0) != nullptr, c.read);
        const Skin* skin = engine::GeometryGetSkin(geometry);
        // A refused read must leave the geometry without a skin, not with a half-filled one.
        EXPECT_EQ(skin != nullptr, c.read);
        if (skin != nullptr) {
            EXPECT_EQ(skin->numBones, 2);
            EXPECT_EQ(skin->boneMap[1], 11);
            // Vertex 2 follows bone 2 % 2 = 0, and bone 1 carries map value 1 + 10 = 11 and a move
            // by 1 in x. These hold only if the padding words were stepped over at the right
            // places.
            EXPECT_EQ(skin->vertexBoneIndices[2], 0u);
            EXPECT_EQ(skin->skinToBoneMatrices[1].position.x, 1.0f);
            EXPECT_EQ(stream->bytesPassed, old.size());
        }
        engine::StreamClose(stream, nullptr);
        engine::GeometryDestroy(geometry);
        engine::AtomicDestroy(atomic);
        PendingError();
    }
}

TEST_F(SkinTest, TheOlderAtomicFormIsSkippedWhenTheGeometryHasASkin) {
    Atomic* atomic = engine::AtomicCreate();
    Geometry* geometry = MakeSkinnedTriangle();
    engine::AtomicSetGeometry(atomic, geometry, 0);
    const Skin* own = engine::GeometryGetSkin(geometry);
    const std::string old = OldAtomicSkin(2, 3);
    engine::Stream* stream = ReadingStream(old);
    EXPECT_NE(engine::SkinAtomicStreamRead(stream, static_cast<std::uint32_t>(old.size()), atomic,
                                           engine::AtomicGetPluginOffset(engine::kSkinPluginId), 0),
              nullptr);
    // Even a skin that is not wanted must be consumed to its last byte, or the next chunk would be
    // looked for in the middle of this one.
    EXPECT_EQ(stream->bytesPassed, old.size());
    EXPECT_EQ(engine::GeometryGetSkin(geometry), own);
    // The older data would have put 10 here, so 7 shows that the contents stayed as well as the
    // pointer.
    EXPECT_EQ(engine::GeometryGetSkin(geometry)->boneMap[0], 7);
    engine::StreamClose(stream, nullptr);
    engine::GeometryDestroy(geometry);
    engine::AtomicDestroy(atomic);
}

TEST_F(SkinTest, AModelWithTheOlderFormGivesItsGeometryTheSkin) {
    engine::Clump* clump = MakeClump({0, 0, 0});
    // The appended skin is sized by the vertex count of the clump's own geometry, because a
    // different count would shift each array that follows the indices.
    engine::Clump* read =
        ReadClump(WithOldAtomicSkin(WrittenClump(clump), 2, FirstAtomic(clump)->geometry->numVertices));
    ASSERT_NE(read, nullptr);
    Atomic* atomic = FirstAtomic(read);
    const Skin* skin = engine::GeometryGetSkin(atomic->geometry);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->numBones, 2);
    EXPECT_EQ(skin->boneMap[1], 11);
    // Vertex 3 follows bone 3 % 2 = 1.
    EXPECT_EQ(skin->vertexBoneIndices[3], 1u);
    EXPECT_EQ(engine::SkinAtomicGetType(atomic), static_cast<std::int32_t>(engine::kSkinAtomicType));
    engine::ClumpDestroy(read);
    engine::ClumpDestroy(clump);
}

TEST_F(SkinTest, AReadSkinnedAtomicIsDrawnThroughTheSkinningPipeline) {
    engine::Clump* clump = MakeSkinnedClump();
    Atomic* atomic = FirstAtomic(clump);
    // Giving a geometry a skin does not change the atomic that draws it. The atomic built in
    // memory stays at type 0, while the one that is read is switched to the skinning pipeline.
    EXPECT_EQ(engine::SkinAtomicGetType(atomic), 0);
    engine::Clump* read = ReadClump(WrittenClump(clump));
    ASSERT_NE(read, nullptr);
    Atomic* readAtomic = FirstAtomic(read);
    EXPECT_EQ(readAtomic->pipeline, engine::SkinModule().pipeline);
    EXPECT_EQ(engine::SkinAtomicGetType(readAtomic), static_cast<std::int32_t>(engine::kSkinAtomicType));
    ExpectSameSkin(engine::GeometryGetSkin(readAtomic->geometry), engine::GeometryGetSkin(atomic->geometry), 3);
    engine::ClumpDestroy(read);
    engine::ClumpDestroy(clump);
}

TEST_F(SkinTest, ACopiedClumpHasItsOwnSkinsAndSharesTheHierarchy) {
    engine::Clump* clump = MakeSkinnedClump();
    Atomic* atomic = FirstAtomic(clump);
    Hierarchy* hierarchy = MakeHierarchy(2);
    // The binding is made before the clone, so that the clone has a hierarchy to take over.
    ASSERT_EQ(engine::SkinAtomicSetHierarchy(atomic, hierarchy), atomic);
    engine::Clump* copy = engine::ClumpClone(clump);
    ASSERT_NE(copy, nullptr);
    Atomic* copied = FirstAtomic(copy);
    EXPECT_EQ(engine::SkinAtomicGetHierarchy(copied), hierarchy);
    // Atomics of a clone share their geometry; a copied geometry gets a skin of its own with equal contents.
    Geometry* destination = engine::GeometryCreate(3, 1, engine::GeometryPositions);
    // This runs the plugins' copy functions, not a copy of the geometry's own data. The
    // destination is therefore created with the same 3 vertices beforehand.
    engine::PluginRegistryCopyObject(engine::GeometryRegistry(), destination, atomic->geometry);
    const Skin* skin = engine::GeometryGetSkin(destination);
    EXPECT_NE(skin, engine::GeometryGetSkin(atomic->geometry));
    ExpectSameSkin(skin, engine::GeometryGetSkin(atomic->geometry), 3);
    engine::GeometryDestroy(destination);
    engine::ClumpDestroy(copy);
    engine::ClumpDestroy(clump);
    // Original and clone point to the same hierarchy, so it is destroyed once, after both clumps.
    engine::HierarchyDestroy(hierarchy);
}

TEST_F(SkinTest, AHierarchyIsBoundOnlyWhenItCanPoseTheSkin) {
    // A hierarchy is accepted when it has no more nodes than the skin has bones, no more than 256
    // nodes, and more nodes than the highest bone index. Each refused case breaks one of these: 4
    // nodes for 3 bones, 257 nodes, and index 4 with nodes 0 to 3. Having fewer nodes than bones
    // is fine as long as no vertex names a missing one.
    const struct {
        const char* what;
        std::int32_t bones;
        std::int32_t nodes;
        std::uint32_t highBone;
        bool bound;
    } cases[] = {
        {"as many nodes as bones", 4, 4, 3, true},
        {"fewer nodes than bones", 6, 4, 3, true},
        {"the most the palette holds", 300, 256, 255, true},
        {"more nodes than bones", 3, 4, 2, false},
        {"more nodes than the palette holds", 300, 257, 3, false},
        {"a bone index at the node count", 4, 4, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Geometry* geometry = engine::GeometryCreate(2, 0, engine::GeometryPositions);
        const SkinVertexWeights weights[] = {{{1, 0, 0, 0}}, {{0.5f, 0.5f, 0, 0}}};
        // The highest index sits where its weight is 0: every index must name a node all the same.
        const std::uint32_t indices[] = {Bones(0), Bones(1, 0, c.highBone)};
        engine::GeometrySetSkin(geometry, engine::SkinCreate(2, c.bones, true, weights, indices, nullptr));
        // Bound before the geometry came, when nothing could be checked; a refused binding leaves none.
        Atomic* atomic = engine::AtomicCreate();
        // One node could not pose vertex 1, which names bone 1. The binding succeeds because the
        // atomic has no geometry to check against yet.
        Hierarchy* earlier = MakeHierarchy(1);
        ASSERT_EQ(engine::SkinAtomicSetHierarchy(atomic, earlier), atomic);
        engine::AtomicSetGeometry(atomic, geometry, 0);
        Hierarchy* hierarchy = MakeHierarchy(c.nodes);
        EXPECT_EQ(engine::SkinAtomicSetHierarchy(atomic, hierarchy) == atomic, c.bound);
        // After a refusal the getter must give null and not `earlier`, so a failed binding also
        // ends the one before it.
        EXPECT_EQ(engine::SkinAtomicGetHierarchy(atomic), c.bound ? hierarchy : nullptr);
        engine::AtomicDestroy(atomic);
        engine::GeometryDestroy(geometry);
        engine::HierarchyDestroy(hierarchy);
        engine::HierarchyDestroy(earlier);
    }
}

TEST_F(SkinTest, CreatedSkinsKeepWhatTheyAreGiven) {
    const Matrix matrices[] = {Translation(1, 2, 3), Translation(4, 5, 6), Translation(7, 8, 9)};
    // Null weights and indices are allowed and leave those arrays zeroed, as the checks on the
    // last vertex show.
    Skin* withMatrices = engine::SkinCreate(5, 3, false, nullptr, nullptr, matrices);
    ASSERT_NE(withMatrices, nullptr);
    EXPECT_EQ(engine::SkinGetNumBones(withMatrices), 3);
    EXPECT_EQ(engine::SkinGetSkinToBoneMatrices(withMatrices)[2].position.y, 8.0f);
    // With matrices given, the map starts with each bone's own index; the skin made without them
    // below has 0 there.
    EXPECT_EQ(withMatrices->boneMap[2], 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(withMatrices->boneMap) % 16, 0u);
    EXPECT_EQ(engine::SkinGetVertexBoneIndices(withMatrices)[4], 0u);
    EXPECT_EQ(engine::SkinGetVertexBoneWeights(withMatrices)[4].weight[3], 0.0f);
    EXPECT_EQ(engine::SkinDestroy(withMatrices), nullptr);
    Skin* bare = engine::SkinCreate(2, 3, false, nullptr, nullptr, nullptr);
    EXPECT_EQ(bare->boneMap[2], 0);
    engine::SkinDestroy(bare);
    // Negative counts are refused with null, so there is nothing to destroy.
    EXPECT_EQ(engine::SkinCreate(-1, 2, true, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(engine::SkinCreate(2, -1, true, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(SkinTest, ThePaletteIsAlignedAndTheSkinningPipelineMarked) {
    Matrix* palette = engine::SkinGetMatrixPalette();
    ASSERT_NE(palette, nullptr);
    // Aligned four-float vector loads need addresses that are multiples of 16.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(palette) % 16, 0u);
    ASSERT_NE(engine::SkinModule().pipeline, nullptr);
    EXPECT_EQ(engine::SkinModule().pipeline->ownerId, engine::kSkinPluginId);
    Atomic* atomic = engine::AtomicCreate();
    // The requested type 0 is accepted but not kept: the atomic reports 1 afterwards.
    EXPECT_EQ(engine::SkinAtomicSetType(atomic, 0), atomic);
    EXPECT_EQ(engine::SkinAtomicGetType(atomic), 1);
    engine::AtomicDestroy(atomic);
}

// The palette and the pipeline are the module's: made at its first open, gone at its last close, and made again.
TEST_F(SkinTest, ThePaletteAndPipelineLiveWhileTheModuleIsOpen) {
    // The start in SetUp is the one open that is counted, so a single shutdown brings the count to
    // 0.
    EXPECT_EQ(engine::SkinModule().openCount, 1);
    ShutDownEngine();
    EXPECT_EQ(engine::SkinModule().openCount, 0);
    EXPECT_EQ(engine::SkinGetMatrixPalette(), nullptr);
    EXPECT_EQ(engine::SkinModule().pipeline, nullptr);
    // Starting again shows that closing left nothing behind to block a second open, and the test
    // ends with the engine running, as the others do.
    ASSERT_TRUE(StartEngineOnScriptedDevice(AttachSkinning));
    EXPECT_NE(engine::SkinGetMatrixPalette(), nullptr);
    EXPECT_NE(engine::SkinModule().pipeline, nullptr);
}

} // namespace
} // namespace enginetest
