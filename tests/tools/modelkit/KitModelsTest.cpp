#include "tools/modelkit/KitModels.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/atomic/ClumpStream.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/WorldTestFixture.h"
#include "tools/datakit/ModelTextures.h"
#include "tools/datakit/SoldierSkeleton.h"
#include "tools/modelkit/ModelEngine.h"

#include <functional>
#include <set>
#include <string>

namespace enginetest {
namespace {

using engine::Clump;

class KitModelsTest : public WorldTest {
protected:
    // The pictures' textures, found by name as the models are read.
    void SetUp() override {
        WorldTest::SetUp();
        dictionary = engine::TexDictionaryCreate();
        for (const datakit::ModelTexture& picture : datakit::kModelTextures) {
            engine::EngineTexture* texture = engine::TextureCreate(nullptr);
            engine::TextureSetName(texture, std::string(picture.name).c_str());
            engine::TexDictionaryAddTexture(dictionary, texture);
        }
        engine::TexDictionarySetCurrent(dictionary);
    }
    void TearDown() override { engine::TexDictionaryDestroy(dictionary); }

    engine::TexDictionary* dictionary = nullptr;

    static Clump* Read(const std::string& bytes) {
        engine::Stream* stream = ReadingStream(bytes);
        Clump* clump = nullptr;
        if (engine::StreamFindChunk(stream, engine::ChunkTypeClump, nullptr, nullptr) != 0) {
            clump = engine::ClumpStreamRead(stream);
        }
        engine::StreamClose(stream, nullptr);
        return clump;
    }

    static std::set<std::string> TextureNames(Clump* clump) {
        std::set<std::string> names;
        for (engine::EngineLink* link = clump->atomics.next; link != &clump->atomics; link = link->next) {
            const engine::MaterialList& materials = engine::AtomicOfClumpLink(link)->geometry->materials;
            for (std::int32_t i = 0; i < materials.count; ++i) {
                if (materials.materials[i]->texture != nullptr) {
                    names.insert(materials.materials[i]->texture->name);
                }
            }
        }
        return names;
    }
};

// Each model is written, read and written again: after two rounds (each reverses the atomics) the bytes are the
// first ones.
TEST_F(KitModelsTest, EveryModelReadsBackToTheSameBytes) {
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    struct Case {
        const char* name;
        std::function<Clump*()> make;
        std::int32_t atomics;
        std::set<std::string> textures;
    };
    const Case cases[] = {
        {"house", modelkit::MakeBoxHouse, 2, {"house_wall", "house_roof"}},
        {"tank", modelkit::MakeTankLikeVehicle, 3, {"tank_hull", "tank_turret"}},
        {"tree", modelkit::MakeTree, 2, {"tree_bark", "tree_leaves"}},
        {"soldier",
         [&skeleton] { return modelkit::MakeSoldierFigure(skeleton.substr(engine::kChunkHeaderSize)); },
         static_cast<std::int32_t>(datakit::SoldierSkeleton().size()),
         {"soldier_uniform"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clump* model = c.make();
        ASSERT_NE(model, nullptr);
        const std::string first = modelkit::ClumpFile(model);
        ASSERT_FALSE(first.empty());
        Clump* once = Read(first);
        ASSERT_NE(once, nullptr);
        EXPECT_EQ(engine::ClumpGetNumAtomics(once), c.atomics);
        EXPECT_EQ(TextureNames(once), c.textures);
        Clump* twice = Read(modelkit::ClumpFile(once));
        ASSERT_NE(twice, nullptr);
        EXPECT_EQ(modelkit::ClumpFile(twice), first);
        for (Clump* clump : {model, once, twice}) {
            engine::ClumpDestroy(clump);
        }
    }
}

TEST_F(KitModelsTest, TheDataKitDrawsEveryPictureTheModelsName) {
    std::set<std::string> drawn;
    for (const datakit::ModelTexture& texture : datakit::kModelTextures) {
        drawn.insert(std::string(texture.name));
    }
    const std::vector<std::string>& named = modelkit::KitModelTextureNames();
    EXPECT_EQ(drawn, std::set<std::string>(named.begin(), named.end()));
}

} // namespace
} // namespace enginetest
