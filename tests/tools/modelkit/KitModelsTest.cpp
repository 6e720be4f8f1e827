#include "tools/modelkit/KitModels.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/atomic/ClumpStream.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/WorldTestFixture.h"
#include "tools/datakit/units/ModelTextures.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/datakit/units/UnitTextures.h"
#include "tools/datakit/world/TreePictures.h"
#include "tools/modelkit/ModelEngine.h"
#include "tools/modelkit/units/UnitModelKit.h"

#include <cmath>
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
        ASSERT_TRUE(StartEngineOnScriptedDevice(modelkit::AttachModelPlugins));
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
         1,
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

// The soldier reads back as one skinned atomic on the skeleton's root frame, whose hierarchy can pose it: each box
// follows its own bone.
TEST_F(KitModelsTest, TheSoldierIsOneSkinnedAtomicOnItsSkeleton) {
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    Clump* model = modelkit::MakeSoldierFigure(skeleton.substr(engine::kChunkHeaderSize));
    ASSERT_NE(model, nullptr);
    Clump* read = Read(modelkit::ClumpFile(model));
    ASSERT_NE(read, nullptr);
    engine::Atomic* atomic = FirstAtomic(read);
    engine::Hierarchy* hierarchy = engine::FrameGetHierarchy(engine::ClumpGetFrame(read));
    ASSERT_NE(hierarchy, nullptr);
    EXPECT_EQ(engine::AtomicGetFrame(atomic), engine::ClumpGetFrame(read));
    EXPECT_EQ(engine::SkinAtomicGetType(atomic), static_cast<std::int32_t>(engine::kSkinAtomicType));
    const engine::Skin* skin = engine::GeometryGetSkin(atomic->geometry);
    ASSERT_NE(skin, nullptr);
    const auto bones = static_cast<std::int32_t>(datakit::SoldierSkeleton().size());
    EXPECT_EQ(engine::SkinGetNumBones(skin), bones);
    EXPECT_EQ(atomic->geometry->numVertices, bones * 24);
    EXPECT_EQ(engine::SkinAtomicSetHierarchy(atomic, hierarchy), atomic);
    // Box b's vertices sit around bone b, whose skin-to-bone matrix takes them back around the origin.
    const engine::Vector3& corner = atomic->geometry->morphTargets[0].positions[5 * 24];
    const std::uint32_t node = engine::SkinGetVertexBoneIndices(skin)[5 * 24];
    const engine::Matrix& back = engine::SkinGetSkinToBoneMatrices(skin)[node];
    EXPECT_NEAR(std::abs(corner.x + back.position.x), 0.08f, 1e-4f);
    EXPECT_NEAR(std::abs(corner.y + back.position.y), 0.1f, 1e-4f);
    EXPECT_EQ(engine::SkinGetVertexBoneWeights(skin)[5 * 24].weight[0], 1.0f);
    engine::ClumpDestroy(read);
    engine::ClumpDestroy(model);
}

TEST_F(KitModelsTest, TheDataKitDrawsEveryPictureTheModelsName) {
    std::set<std::string> drawn;
    for (const datakit::ModelTexture& texture : datakit::kModelTextures) {
        drawn.insert(std::string(texture.name));
    }
    const std::vector<std::string>& named = modelkit::KitModelTextureNames();
    EXPECT_EQ(drawn, std::set<std::string>(named.begin(), named.end()));
}

// Each tree level is one atomic whose every face takes its picture from one region of the species' picture, as the
// data kit lays it out: the side view on the left half, the view from above in the top right quarter, the bark in
// the bottom right one. A face straddling two regions would show the wrong part of the picture; nearer levels have
// no fewer faces, and every crown is seen from above.
TEST_F(KitModelsTest, TreeLevelsTakeEachFaceFromOneRegionOfTheirPicture) {
    ASSERT_EQ(2 * datakit::kTreeSideViewRight, datakit::kTreePictureSide);
    ASSERT_EQ(2 * datakit::kTreeTopViewBottom, datakit::kTreePictureSide);
    enum Region { Side, Above, Bark, Straddling };
    const auto region = [](const engine::TexCoords& uv) {
        if (uv.u < 0.0f || uv.u > 1.0f || uv.v < 0.0f || uv.v > 1.0f) {
            return Straddling;
        }
        return uv.u < 0.5f ? Side : (uv.v < 0.5f ? Above : Bark);
    };
    for (const modelkit::KitTreeModel& tree : modelkit::kKitTreeModels) {
        std::int32_t fewest = 0;
        for (std::int32_t level = 0; level < modelkit::kTreeLevels; ++level) {
            SCOPED_TRACE(std::string(tree.name) + " level " + std::to_string(level));
            Clump* model = modelkit::MakeTreeSpeciesLevel(tree, level);
            ASSERT_NE(model, nullptr);
            ASSERT_EQ(engine::ClumpGetNumAtomics(model), 1);
            const engine::Geometry* geometry = engine::AtomicOfClumpLink(model->atomics.next)->geometry;
            std::set<Region> used;
            for (std::int32_t t = 0; t < geometry->numTriangles; ++t) {
                const std::uint16_t* corners = geometry->triangles[t].vertex;
                const Region first = region(geometry->texCoords[0][corners[0]]);
                EXPECT_EQ(region(geometry->texCoords[0][corners[1]]), first) << "triangle " << t;
                EXPECT_EQ(region(geometry->texCoords[0][corners[2]]), first) << "triangle " << t;
                used.insert(first);
            }
            EXPECT_EQ(used.count(Straddling), 0u);
            EXPECT_EQ(used.count(Side), 1u);
            const bool crown = tree.shape != modelkit::TreeShape::Wire && tree.shape != modelkit::TreeShape::Grass;
            EXPECT_EQ(used.count(Above), crown ? 1u : 0u);
            EXPECT_GE(geometry->numTriangles, fewest);
            fewest = geometry->numTriangles;
            engine::ClumpDestroy(model);
        }
    }
}

// Every picture a unit's model names is one the data kit draws: the vehicles' paint, tracks, tyres and markings by
// name, the soldiers' uniform and face placeholders in every variant the game writes into them, and the face the
// farthest detail level keeps. Each side's soldier wears his own cloth under his own helmet: the two figures differ in
// their boxes, not only in their pictures.
TEST_F(KitModelsTest, TheDataKitDrawsEveryPictureTheUnitsName) {
    std::set<std::string> drawn;
    for (const datakit::UnitTexture& texture : datakit::UnitTextures()) {
        EXPECT_TRUE(drawn.insert(texture.name).second) << texture.name;
    }
    std::set<std::string> named;
    for (const modelkit::KitVehicleModel& model : modelkit::kKitVehicleModels) {
        Clump* vehicle = modelkit::MakeCodedVehicle(model);
        ASSERT_NE(vehicle, nullptr) << model.id;
        const std::set<std::string> names = TextureNames(vehicle);
        named.insert(names.begin(), names.end());
        engine::ClumpDestroy(vehicle);
    }
    const std::vector<std::string>& listed = modelkit::UnitModelTextureNames();
    EXPECT_EQ(named, std::set<std::string>(listed.begin(), listed.end()));
    for (const std::string& name : named) {
        EXPECT_TRUE(drawn.contains(name)) << name;
    }
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    std::vector<std::int32_t> vertices;
    for (const bool german : {false, true}) {
        Clump* soldier = modelkit::MakeUnitSoldier(skeleton.substr(engine::kChunkHeaderSize), german);
        ASSERT_NE(soldier, nullptr);
        const std::string skin = german ? "ge_skin_export" : "us_skin_export";
        EXPECT_EQ(TextureNames(soldier), (std::set<std::string>{skin + "00", "Qn_face_export00"}));
        // The farthest detail level's face stays as written: a picture of its own name.
        Clump* far = modelkit::MakeUnitSoldier(skeleton.substr(engine::kChunkHeaderSize), german,
                                               modelkit::SoldierWeapon::Rifle, true);
        ASSERT_NE(far, nullptr);
        for (const std::string& name : TextureNames(far)) {
            EXPECT_TRUE(name.starts_with(skin) || drawn.contains(name)) << name;
        }
        engine::ClumpDestroy(far);
        for (int variant = 0; variant < 6; ++variant) {
            EXPECT_TRUE(drawn.contains(skin + std::to_string(variant))) << skin << variant;
        }
        vertices.push_back(FirstAtomic(soldier)->geometry->numVertices);
        engine::ClumpDestroy(soldier);
    }
    EXPECT_NE(vertices[0], vertices[1]) << "the M1 helmet and the German helmet are shaped apart";
    // The game names face 0 with a "t", the others by their numbers.
    for (const char* face : {"Qn_face_exportt", "Qn_face_export1", "Qn_face_export2", "Qn_face_export3"}) {
        EXPECT_TRUE(drawn.contains(face)) << face;
    }
}

// A soldier's neck, hands and the sides of his head take the bare skin of his face picture, his muzzle flash its
// brightest spot: in every face the kit paints, the skin's band holds nothing but skin and the flash's point lies on
// an eye's white.
TEST_F(KitModelsTest, TheFacePicturesHoldTheSkinAndTheFlashTheSoldiersTake) {
    const auto channel = [](std::uint32_t colour, int shift) { return static_cast<int>(colour >> shift & 0xFF); };
    int faces = 0;
    for (const datakit::UnitTexture& texture : datakit::UnitTextures()) {
        if (!texture.name.starts_with("Qn_face_export")) {
            continue;
        }
        SCOPED_TRACE(texture.name);
        ++faces;
        const datakit::Picture& face = texture.picture;
        const auto at = [&](const engine::TexCoords& uv) {
            return face.At(static_cast<std::int32_t>(uv.u * static_cast<float>(face.Width())),
                           static_cast<std::int32_t>(uv.v * static_cast<float>(face.Height())));
        };
        const std::uint32_t skin = at({0.5f, 0.5f * (modelkit::kFaceSkinFrom.v + modelkit::kFaceSkinTo.v)});
        for (float v = modelkit::kFaceSkinFrom.v; v < modelkit::kFaceSkinTo.v; v += 1.0f / 64) {
            for (float u = modelkit::kFaceSkinFrom.u; u < modelkit::kFaceSkinTo.u; u += 1.0f / 64) {
                const std::uint32_t colour = at({u, v});
                for (const int shift : {16, 8, 0}) {
                    EXPECT_NEAR(channel(colour, shift), channel(skin, shift), 24) << u << " " << v;
                }
            }
        }
        const std::uint32_t flash = at(modelkit::kFaceFlashPoint);
        for (const int shift : {16, 8, 0}) {
            EXPECT_GE(channel(flash, shift), 0xE0);
        }
    }
    EXPECT_EQ(faces, datakit::kKitFaces);
}

} // namespace
} // namespace enginetest
