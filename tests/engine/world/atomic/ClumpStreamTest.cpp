/*
 * Writes clumps, geometries and materials to memory and reads them back, checking both the round
 * trip and the exact bytes. Tests either read the written string again or change single words in
 * it first. Words are found through the chunk tree: the body of a clump, atomic or geometry opens
 * with a struct chunk, so one more header is skipped to reach the first field. Reading reverses
 * the atomics, which decides how results are compared. The last test starts the engine with an
 * extra plugin, to see that pipeline rights are written and handed back.
 */
#include "engine/world/atomic/ClumpStream.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineRecords.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/support/TestModels.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <functional>
#include <vector>

namespace enginetest {
namespace {

using engine::Atomic;
using engine::Clump;

class ClumpStreamTest : public WorldTest {
protected:
    // The assertion sits in a lambda because a fatal gtest assertion needs a function that returns
    // void. When it fires, it leaves only the lambda, not the test.
    static std::string Written(Clump* clump) {
        return WrittenBytes(
            [clump](engine::Stream* stream) { ASSERT_NE(engine::ClumpStreamWrite(clump, stream), nullptr); });
    }

    // Reads a whole clump chunk from the bytes; null when the reader refuses it.
    static Clump* Read(const std::string& bytes) {
        // StreamFindChunk takes the stream past the clump's header and ClumpStreamRead carries on
        // from there. The stream is closed whether or not the read works; the clump returned is
        // the caller's to destroy.
        engine::Stream* stream = ReadingStream(bytes);
        Clump* clump = nullptr;
        if (engine::StreamFindChunk(stream, engine::ChunkTypeClump, nullptr, nullptr) != 0) {
            clump = engine::ClumpStreamRead(stream);
        }
        engine::StreamClose(stream, nullptr);
        return clump;
    }

    static std::vector<Atomic*> Atomics(Clump* clump) {
        std::vector<Atomic*> atomics;
        // Follows the ring from its head until it meets the head again, so the result has the
        // list's order and is empty for a clump without atomics.
        for (engine::EngineLink* link = clump->atomics.next; link != &clump->atomics; link = link->next) {
            atomics.push_back(engine::AtomicOfClumpLink(link));
        }
        return atomics;
    }
};

// With the model's atomics as A, B, C, the order is C, B, A after one reading, A, B, C after two
// and C, B, A after three. That is why the third copy's bytes are compared with the first copy's.
TEST_F(ClumpStreamTest, AModelReadBackWritesTheSameBytes) {
    Clump* model = MakeTestModel();
    const std::string first = Written(model);
    // ClumpStreamGetSize counts the body alone, so the clump's own header is added.
    EXPECT_EQ(first.size(), engine::kChunkHeaderSize + static_cast<std::size_t>(engine::ClumpStreamGetSize(model)));

    // Each reading reverses the atomics: a model read twice writes what the model read once wrote.
    Clump* once = Read(first);
    ASSERT_NE(once, nullptr);
    const std::string onceBytes = Written(once);
    Clump* twice = Read(onceBytes);
    ASSERT_NE(twice, nullptr);
    Clump* thrice = Read(Written(twice));
    ASSERT_NE(thrice, nullptr);
    EXPECT_EQ(Written(thrice), onceBytes);
    EXPECT_EQ(onceBytes.size(), first.size());

    const std::vector<Atomic*> before = Atomics(model);
    const std::vector<Atomic*> after = Atomics(once);
    ASSERT_EQ(after.size(), 3u);
    // The model's first atomic comes back last, and the other way round.
    const engine::Geometry* body = after.front()->geometry;
    // Because of the reversal the copy's first atomic pairs with the model's last.
    const engine::Geometry* source = before.back()->geometry;
    EXPECT_EQ(body->numMorphTargets, 2);
    // Two atomics that shared a geometry must share one again, not get a copy apiece.
    EXPECT_EQ(after[1]->geometry, after[2]->geometry);
    ASSERT_EQ(body->materials.count, 2);
    EXPECT_EQ(body->materials.materials[1]->color.alpha, 128);
    EXPECT_EQ(body->materials.materials[1]->surface.diffuse, 0.75f);
    EXPECT_EQ(body->preLitColors[2].red, source->preLitColors[2].red);
    EXPECT_EQ(body->texCoords[0][3].u, 3.0f);
    EXPECT_EQ(body->morphTargets[1].positions[1].x, source->morphTargets[1].positions[1].x);
    EXPECT_EQ(body->morphTargets[0].normals[4].y, 1.0f);
    for (Clump* clump : {model, once, twice, thrice}) {
        engine::ClumpDestroy(clump);
    }
}

TEST_F(ClumpStreamTest, ASharedGeometryIsWrittenOnce) {
    Clump* model = MakeTestModel();
    const std::string bytes = Written(model);
    const std::size_t list = ChunkBody(bytes, engine::ChunkTypeGeometryList);
    EXPECT_EQ(WordAt(bytes, list + engine::kChunkHeaderSize), 2u); // two geometries for three atomics
    // The child's two atomics, newest first, name the same entry; the root's the other.
    const auto geometryIndex = [&bytes](std::int32_t atomic) {
        // In the atomic's struct the frame index comes first, the geometry index is at byte 4 and
        // the flags are at byte 8.
        return WordAt(bytes, ChunkBody(bytes, engine::ChunkTypeAtomic, atomic) + engine::kChunkHeaderSize + 4);
    };
    EXPECT_EQ(geometryIndex(0), 0u);
    EXPECT_EQ(geometryIndex(1), 0u);
    EXPECT_EQ(geometryIndex(2), 1u);
    EXPECT_EQ(WordAt(bytes, ChunkBody(bytes, engine::ChunkTypeAtomic, 0) + engine::kChunkHeaderSize + 8),
              0x05u); // collision and render
    engine::ClumpDestroy(model);
}

TEST_F(ClumpStreamTest, ATriangleIsStoredSecondVertexFirst) {
    engine::Geometry* geometry = MakeRingGeometry(3, engine::GeometryPositions, {});
    engine::TriangleSetVertexIndices(geometry, &geometry->triangles[0], 1, 2, 0);
    const std::string bytes =
        WrittenBytes([geometry](engine::Stream* stream) { engine::GeometryStreamWrite(geometry, stream); });
    // With no colours or texture coordinates, the triangles follow directly on the 28 bytes of
    // fixed fields.
    const std::size_t triangle = ChunkBody(bytes, engine::ChunkTypeStruct) + 28;
    // The corners are 1, 2, 0. The first word holds the second corner, 2, in its low half and the
    // first, 1, in its high half. The next word holds the material in its low half, 0xFFFF for
    // none, and the third corner, 0, above it.
    EXPECT_EQ(WordAt(bytes, triangle), 2u | (1u << 16));
    EXPECT_EQ(WordAt(bytes, triangle + 4), 0xFFFFu | (0u << 16));
    engine::GeometryDestroy(geometry);
}

// Every count and index a model stream gives is checked against what backs it: a broken file is refused whole,
// with nothing left made (the sanitizers see any overrun or leak).
TEST_F(ClumpStreamTest, BrokenModelsAreRefused) {
    Clump* model = MakeTestModel();
    // The model is needed only for its bytes; each row below patches a fresh copy of them.
    const std::string good = Written(model);
    engine::ClumpDestroy(model);
    struct Case {
        const char* name;
        std::function<void(std::string&)> breakIt;
    };
    // The struct of the lit geometry: the second in the list, which follows the atomics' newest-first order.
    const std::size_t body = ChunkBody(good, engine::ChunkTypeGeometry, 1) + engine::kChunkHeaderSize;
    // From body on, the format is at 0, the triangle count at 4, the vertex count at 8 and the
    // morph target count at 12. After 28 fixed bytes the lit geometry has 24 bytes of colours and
    // 48 of texture coordinates for its six vertices, so its triangles start at 100 and take 8
    // bytes each. Triangle 2 is thus at 116, and the vertex 6 written there is one past the last,
    // 5. Where a patch adds 4 to a chunk's body, it hits the size word of the struct header.
    const Case cases[] = {
        {"a negative atomic count",
         [](std::string& b) { SetWordAt(b, engine::kChunkHeaderSize + engine::kChunkHeaderSize, 0xFFFFFFFFu); }},
        {"a frame index beyond the frame list",
         [](std::string& b) { SetWordAt(b, ChunkBody(b, engine::ChunkTypeAtomic, 0) + engine::kChunkHeaderSize, 2); }},
        {"a negative frame index",
         [](std::string& b) {
             // Only the sign bit is set: a signed check against the upper bound alone would let
             // this through.
             SetWordAt(b, ChunkBody(b, engine::ChunkTypeAtomic, 0) + engine::kChunkHeaderSize, 0x80000000u);
         }},
        {"a geometry index beyond the list",
         [](std::string& b) {
             // The model has two geometries, so 2 is the lowest index out of range.
             SetWordAt(b, ChunkBody(b, engine::ChunkTypeAtomic, 1) + engine::kChunkHeaderSize + 4, 2);
         }},
        {"an atomic struct longer than its fields",
         [](std::string& b) { SetWordAt(b, ChunkBody(b, engine::ChunkTypeAtomic, 0) + 4, 20); }},
        {"more geometries than the list can hold",
         [](std::string& b) {
             // The list's length stays as it was, so it cannot back the 268,435,456 geometries now
             // claimed.
             SetWordAt(b, ChunkBody(b, engine::ChunkTypeGeometryList) + engine::kChunkHeaderSize, 0x10000000u);
         }},
        {"nine texture-coordinate sets", [body](std::string& b) { SetWordAt(b, body, WordAt(b, body) | 0x90000u); }},
        {"a negative vertex count", [body](std::string& b) { SetWordAt(b, body + 8, 0xFFFFFFFFu); }},
        {"more vertices than 16-bit indices reach", [body](std::string& b) { SetWordAt(b, body + 8, 70000); }},
        {"more triangles than the struct holds", [body](std::string& b) { SetWordAt(b, body + 4, 0x01000000u); }},
        {"no morph target", [body](std::string& b) { SetWordAt(b, body + 12, 0); }},
        {"more morph targets than the struct holds", [body](std::string& b) { SetWordAt(b, body + 12, 0x00FFFFFFu); }},
        {"a triangle vertex beyond the vertices",
         [body](std::string& b) { SetWordAt(b, body + 28 + 24 + 48 + 8 * 2, 6); }},
        {"a triangle material beyond the list",
         [body](std::string& b) { SetWordAt(b, body + 28 + 24 + 48 + 4, 0x00020002u); }},
        {"normals a geometry without them announces",
         [](std::string& b) {
             // The plain geometry has two triangles of 8 bytes after its 28 fixed bytes. Its morph
             // target follows: 16 bytes of sphere, then the has-positions word at 16 and the
             // has-normals word at 20, which puts the patched word at byte 64.
             const std::size_t plain = ChunkBody(b, engine::ChunkTypeGeometry, 0) + engine::kChunkHeaderSize;
             SetWordAt(b, plain + 28 + 8 * 2 + 20, 1);
         }},
        {"a has-positions word of 2",
         [](std::string& b) {
             const std::size_t plain = ChunkBody(b, engine::ChunkTypeGeometry, 0) + engine::kChunkHeaderSize;
             // Byte 60 of the struct. A value of 2 tells a check for exactly 0 or 1 apart from a
             // mere test for non-zero.
             SetWordAt(b, plain + 28 + 8 * 2 + 16, 2);
         }},
        {"a material list naming an entry not read yet",
         [](std::string& b) {
             // The word after the count belongs to entry 0. A reference can only reach entries
             // before its own, so 1 points forward.
             SetWordAt(b, ChunkBody(b, engine::ChunkTypeMaterialList, 0) + engine::kChunkHeaderSize + 4, 1);
         }},
        {"a negative material count",
         [](std::string& b) {
             SetWordAt(b, ChunkBody(b, engine::ChunkTypeMaterialList, 0) + engine::kChunkHeaderSize, 0xFFFFFFFFu);
         }},
        {"a material struct shorter than the old form",
         [](std::string& b) { SetWordAt(b, ChunkBody(b, engine::ChunkTypeMaterial, 0) + 4, 8); }},
        {"mesh counts that do not add up to the total",
         [](std::string& b) {
             // Only the total at byte 8 grows, by 3, while the counts of the meshes themselves
             // stay as written.
             SetWordAt(b, ChunkBody(b, engine::WorldPluginMeshExtension, 0) + 8,
                       WordAt(b, ChunkBody(b, engine::WorldPluginMeshExtension, 0) + 8) + 3);
         }},
        {"an unknown mesh flag",
         [](std::string& b) { SetWordAt(b, ChunkBody(b, engine::WorldPluginMeshExtension, 0), 3); }},
        {"a mesh material beyond the list",
         [](std::string& b) { SetWordAt(b, ChunkBody(b, engine::WorldPluginMeshExtension, 0) + 16, 7); }},
        {"a mesh index beyond the vertices",
         [](std::string& b) { SetWordAt(b, ChunkBody(b, engine::WorldPluginMeshExtension, 0) + 20, 9); }},
        {"a model cut short", [](std::string& b) { b.resize(b.size() / 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string broken = good;
        c.breakIt(broken);
        // A patch that wrote the value already there would prove nothing, so the bytes must differ
        // from the good ones.
        ASSERT_NE(broken, good);
        EXPECT_EQ(Read(broken), nullptr);
        // The refusal is what counts here: the error is fetched but its code is not compared.
        PendingError();
    }
}

TEST_F(ClumpStreamTest, AMaterialStructLongerThanItsFieldsIsReadAsFarAsKnown) {
    engine::Material* material = engine::MaterialCreate();
    material->color = {1, 2, 3, 4};
    std::string bytes =
        WrittenBytes([material](engine::Stream* stream) { engine::MaterialStreamWrite(material, stream); });
    engine::MaterialDestroy(material);
    // Four more bytes in the struct, and in the chunk around it.
    const std::size_t structBody = ChunkBody(bytes, engine::ChunkTypeStruct);
    // The known fields take 28 bytes, so the filler lands right after them and structBody stays
    // valid. A reader that did not skip it would take it for the next chunk's header.
    bytes.insert(structBody + 28, std::string(4, '\x7F'));
    // The struct's size word lies 8 bytes before its body and goes from 28 to 32. The material's
    // own header opens the bytes, so its size word is at 4.
    SetWordAt(bytes, structBody - 8, 32);
    SetWordAt(bytes, 4, WordAt(bytes, 4) + 4);
    engine::Stream* stream = ReadingStream(bytes);
    ASSERT_NE(engine::StreamFindChunk(stream, engine::ChunkTypeMaterial, nullptr, nullptr), 0);
    engine::Material* read = engine::MaterialStreamRead(stream);
    engine::StreamClose(stream, nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->color.alpha, 4);
    engine::MaterialDestroy(read);
}

constexpr std::uint32_t kOwnerPlugin = 0x130;
// These two are at file scope because the callback that sets them is a lambda without captures,
// the kind that converts to a plain function pointer.
std::uint32_t rightsData = 0;
std::int32_t rightsCalls = 0;

// The world plugin with a plugin on atomics that owns pipelines and takes their rights back when one is read.
class AtomicRightsTest : public EngineTest {
protected:
    void SetUp() override {
        rightsData = 0;
        rightsCalls = 0;
        // Registration is part of the attach step handed to the engine's start. The && also fixes
        // the order: the rights callback is set for a plugin id that is already registered on
        // atomics.
        ASSERT_TRUE(StartEngineOnScriptedDevice([] {
            return engine::WorldPluginAttach() != 0 &&
                   engine::AtomicRegisterPlugin(0, kOwnerPlugin, nullptr, nullptr, nullptr) >= 0 &&
                   engine::AtomicSetStreamRightsCallback(
                       kOwnerPlugin, [](void* object, std::int32_t, std::int32_t, std::uint32_t extra) {
                           rightsData = extra;
                           ++rightsCalls;
                           return object;
                       }) >= 0;
        }));
    }
};

TEST_F(AtomicRightsTest, AnAtomicWhosePipelineHasAnOwnerCarriesItsRights) {
    Clump* model = MakeTestModel();
    engine::Pipeline* owned = engine::PipelineCreate();
    ASSERT_NE(owned, nullptr);
    owned->ownerId = kOwnerPlugin;
    owned->ownerData = 77;
    // The pipeline is assigned straight to the field and stays the test's own. It is destroyed
    // last, after both clumps whose atomics could still point to it.
    engine::AtomicOfClumpLink(model->atomics.next)->pipeline = owned;
    const std::string bytes =
        WrittenBytes([model](engine::Stream* stream) { engine::ClumpStreamWrite(model, stream); });
    EXPECT_EQ(bytes.size(), engine::kChunkHeaderSize + static_cast<std::size_t>(engine::ClumpStreamGetSize(model)));
    // Asks for a second rights chunk; ChunkBody answers with the end of the bytes when there is
    // none.
    EXPECT_EQ(ChunkBody(bytes, engine::WorldPluginRights, 1), bytes.size()); // one atomic only

    engine::Stream* stream = ReadingStream(bytes);
    ASSERT_NE(engine::StreamFindChunk(stream, engine::ChunkTypeClump, nullptr, nullptr), 0);
    Clump* read = engine::ClumpStreamRead(stream);
    engine::StreamClose(stream, nullptr);
    ASSERT_NE(read, nullptr);
    // Three atomics are read but only one had an owned pipeline, so there is one call, and it
    // carries the 77 set as owner data.
    EXPECT_EQ(rightsCalls, 1);
    EXPECT_EQ(rightsData, 77u);
    engine::ClumpDestroy(read);
    engine::ClumpDestroy(model);
    engine::PipelineDestroy(owned);
}

} // namespace
} // namespace enginetest
