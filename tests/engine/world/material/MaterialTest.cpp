/*
 * Tests how materials and material lists are counted, searched and written to streams. The stream
 * tests write real objects to a byte string, inspect or alter the bytes, and read them back
 * through a second stream that is first moved to the right chunk. Lists hold a reference for each
 * entry, so a test may drop its own references while the fixture's list still names the materials;
 * TearDown releases those.
 */
#include "engine/world/material/Material.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/material/MaterialList.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <vector>

namespace enginetest {
namespace {

using engine::Material;
using engine::MaterialList;

class MaterialTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::MaterialListInitialize(&list);
    }
    void TearDown() override { engine::MaterialListDeinitialize(&list); }

    // Each appended entry holds one reference, also when the same material is appended twice.
    MaterialList list{};
};

TEST_F(MaterialTest, ARepeatedMaterialIsWrittenOnceAndNamedAfter) {
    Material* a = engine::MaterialCreate();
    Material* b = engine::MaterialCreate();
    Material* c = engine::MaterialCreate();
    // Different reds make the materials tell apart after reading, when the pointers are new.
    a->color.red = 1;
    b->color.red = 2;
    c->color.red = 3;
    for (Material* material : {a, b, a, c, b}) {
        engine::MaterialListAppendMaterial(&list, material);
    }
    const std::string bytes =
        WrittenBytes([this](engine::Stream* stream) { engine::MaterialListStreamWrite(&list, stream); });
    // The size a list reports leaves out its own chunk header, which is added here.
    EXPECT_EQ(bytes.size(),
              engine::kChunkHeaderSize + static_cast<std::size_t>(engine::MaterialListStreamGetSize(&list)));
    // The first word of the struct's body is stepped over; after it comes one word per entry.
    const std::size_t words = ChunkBody(bytes, engine::ChunkTypeStruct) + 4;
    std::vector<std::int32_t> stored;
    for (std::size_t i = 0; i < 5; ++i) {
        stored.push_back(static_cast<std::int32_t>(WordAt(bytes, words + 4 * i)));
    }
    // -1 marks an entry whose material is stored in the stream, and any other value is the index
    // of an earlier equal entry. In a, b, a, c, b the second a names entry 0 and the second b
    // names entry 1.
    EXPECT_EQ(stored, (std::vector<std::int32_t>{-1, -1, 0, -1, 1}));
    // Index 3 asks for a fourth material chunk; ChunkBody answers with the end of the bytes when
    // there is none.
    EXPECT_EQ(ChunkBody(bytes, engine::ChunkTypeMaterial, 3), bytes.size()); // three material chunks

    MaterialList read{};
    engine::MaterialListInitialize(&read);
    engine::Stream* stream = ReadingStream(bytes);
    ASSERT_NE(engine::StreamFindChunk(stream, engine::ChunkTypeMaterialList, nullptr, nullptr), 0);
    ASSERT_NE(engine::MaterialListStreamRead(stream, &read), nullptr);
    engine::StreamClose(stream, nullptr);
    ASSERT_EQ(read.count, 5);
    EXPECT_EQ(read.materials[0], read.materials[2]);
    EXPECT_EQ(read.materials[1], read.materials[4]);
    // Two entries make two references, and nothing else holds the material, so deinitialising the
    // list frees it.
    EXPECT_EQ(read.materials[0]->refCount, 2);
    EXPECT_EQ(read.materials[1]->refCount, 2);
    EXPECT_EQ(read.materials[3]->color.red, 3);
    engine::MaterialListDeinitialize(&read);
    for (Material* material : {a, b, c}) {
        engine::MaterialDestroy(material);
    }
}

TEST_F(MaterialTest, AnOldStructTakesTheDefaultCoefficients) {
    Material* material = engine::MaterialCreate();
    material->surface = {0.5f, 0.5f, 0.5f};
    std::string bytes =
        WrittenBytes([material](engine::Stream* stream) { engine::MaterialStreamWrite(material, stream); });
    engine::MaterialDestroy(material);
    // Cut the struct to its 16-byte form.
    const std::size_t structBody = ChunkBody(bytes, engine::ChunkTypeStruct);
    // Drops the last 12 of 28 bytes, which are the three surface coefficients.
    bytes.erase(structBody + 16, 12);
    // Both sizes have to shrink with the data, or the reader would run past the struct: the
    // struct's own size word, 8 bytes before its body, and that of the enclosing material chunk at
    // offset 4.
    SetWordAt(bytes, structBody - 8, 16);
    SetWordAt(bytes, 4, WordAt(bytes, 4) - 12);

    // Differs from the 0.5 written above, so the value read back shows where it came from.
    const engine::SurfaceProperties defaults{0.125f, 0.25f, 0.375f};
    engine::MaterialSetDefaultSurfaceProperties(&defaults);
    engine::Stream* stream = ReadingStream(bytes);
    engine::StreamFindChunk(stream, engine::ChunkTypeMaterial, nullptr, nullptr);
    Material* read = engine::MaterialStreamRead(stream);
    engine::StreamClose(stream, nullptr);
    // Null restores the built-in defaults, so that later tests are not affected.
    engine::MaterialSetDefaultSurfaceProperties(nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->surface.specular, 0.25f);
    engine::MaterialDestroy(read);

    engine::MaterialStruct record{};
    std::int32_t size = 0;
    stream = ReadingStream(bytes);
    engine::StreamFindChunk(stream, engine::ChunkTypeMaterial, nullptr, nullptr);
    ASSERT_NE(engine::MaterialStreamReadStruct(stream, &record, &size), nullptr);
    engine::StreamClose(stream, nullptr);
    // Reading the bare struct fills the missing coefficients with 1, and the size reported is the
    // full 28 although only 16 bytes were stored.
    EXPECT_EQ(record.surface.diffuse, 1.0f);
    EXPECT_EQ(size, 28);
}

TEST_F(MaterialTest, ATextureThatCannotBeFoundLeavesTheMaterialUntextured) {
    Material* material = engine::MaterialCreate();
    engine::EngineTexture* texture = engine::TextureCreate(nullptr);
    engine::TextureSetName(texture, "nowhere");
    engine::MaterialSetTexture(material, texture);
    engine::TextureDestroy(texture);
    // The material holds its own reference, so the texture outlives the test's one.
    EXPECT_EQ(texture->refCount, 1);
    const std::string bytes =
        WrittenBytes([material](engine::Stream* stream) { engine::MaterialStreamWrite(material, stream); });
    engine::MaterialDestroy(material);
    engine::Stream* stream = ReadingStream(bytes);
    engine::StreamFindChunk(stream, engine::ChunkTypeMaterial, nullptr, nullptr);
    Material* read = engine::MaterialStreamRead(stream);
    engine::StreamClose(stream, nullptr);
    // A missing texture must not make the whole read fail; the material comes back without one.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->texture, nullptr);
    engine::MaterialDestroy(read);
}

TEST_F(MaterialTest, ListsFindTheLastEntryAndGrowByTwenty) {
    Material* material = engine::MaterialCreate();
    Material* other = engine::MaterialCreate();
    EXPECT_EQ(engine::MaterialListFindMaterial(&list, material), -1);
    for (Material* entry : {other, material, other, material}) {
        engine::MaterialListAppendMaterial(&list, entry);
    }
    // The material sits at 1 and 3, and the search returns the later place.
    EXPECT_EQ(engine::MaterialListFindMaterial(&list, material), 3);
    EXPECT_EQ(list.capacity, 20);
    while (list.count < 20) {
        engine::MaterialListAppendMaterial(&list, other);
    }
    // The twentieth entry only fills the list; it is the twenty-first that makes it grow from 20
    // to 40.
    engine::MaterialListAppendMaterial(&list, other);
    EXPECT_EQ(list.capacity, 40);

    // A material held twice only loses one reference.
    engine::MaterialAddRef(material);
    engine::MaterialDestroy(material);
    // One from creation, two from the list and one added make 4, less the one just given up.
    EXPECT_EQ(material->refCount, 3);
    engine::MaterialDestroy(material);
    engine::MaterialDestroy(other);
}

} // namespace
} // namespace enginetest
