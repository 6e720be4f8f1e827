/*
 * Exercises the loading of unit and tree models: small models are built in memory, written as
 * files into the test's folder and loaded back. For a soldier or vehicle, load_model_bytes fills a
 * memory block, in which the tests look for the texture names it wrote, and the block is then read
 * as a clump to show that patching left it readable. The loader keeps state from one load to the
 * next, among it the order in which models were first asked for and a count behind the skin
 * variants. The fixture resets that state around each test, but within a test the order of loads
 * matters.
 */
#include "combat/UnitModels.h"

#include "battle/records/Soldier.h"
#include "combat/ModelNamePatch.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/lod/LodAtomic.h"
#include "tests/world/models/ModelFixture.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/modelkit/KitParts.h"
#include "tools/modelkit/units/UnitModelKit.h"
#include "world/models/AtomicTags.h"
#include "world/models/ClumpAtomics.h"
#include "world/models/ModelFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace combat::test {
namespace {

// A soldier-like model: a body textured by the placeholder skin and a head by the placeholder face, boxes of the
// given half size (so that the levels of detail differ).
engine::Clump* UnitModel(const std::string& skin, const std::string& face, float half = 0.5f) {
    // The boxes stand at heights 1 and 2 on one root frame. A smaller half size gives a smaller
    // bounding sphere, which is how the detail level test tells one file from another.
    engine::EngineFrame* root = modelkit::FrameAt(nullptr, {0, 0, 0});
    return modelkit::Assemble(root, {{root, {0, 1, 0}, {half, half, half}, skin.c_str(), {255, 255, 255, 255}},
                                     {root, {0, 2, 0}, {half, half, half}, face.c_str(), {255, 255, 255, 255}}});
}

// A view, not a copy: it is good only as long as the block's memory is.
std::span<const std::uint8_t> Bytes(const engine::StreamMemory& block) {
    return {reinterpret_cast<const std::uint8_t*>(block.start), block.size};
}

// The text of each string record that starts with the name.
std::vector<std::string> TextsAt(const engine::StreamMemory& block, const std::string& name) {
    std::vector<std::string> texts;
    // The positions are offsets from the block's start. Each text is read up to its zero byte, so
    // a shorter name written over a longer placeholder comes back without the placeholder's
    // remaining characters.
    for (const std::size_t at : find_name_positions(Bytes(block), name)) {
        texts.emplace_back(reinterpret_cast<const char*>(block.start) + at);
    }
    return texts;
}

class UnitModels : public worldtest::ModelTest {
protected:
    // Model indices are expected to start at 0 and skin variants at 0, so a test must not inherit
    // what an earlier one loaded.
    UnitModels() { reset_unit_models(); }
    ~UnitModels() override { reset_unit_models(); }

    void WriteModel(const std::string& name, engine::Clump* clump) { Write(name, FileOf(clump)); }

    // Loads, checks the block still reads as a clump, and answers the texts written.
    std::pair<std::string, std::string> Load(std::int32_t id, const ModelLook& look, std::int32_t level,
                                             const std::string& skinName) {
        engine::StreamMemory block{};
        // A function that returns a value cannot use the ASSERT macros, so a failure here is
        // recorded and the function runs on; hence the null check before the clump is destroyed.
        EXPECT_TRUE(load_model_bytes(id, look, block, level));
        const std::vector<std::string> skins = TextsAt(block, skinName);
        const std::vector<std::string> faces = TextsAt(block, std::string(kFaceTextureName));
        engine::Clump* clump = read_dff_from_memory(&block, 0);
        EXPECT_NE(clump, nullptr);
        if (clump != nullptr) {
            engine::ClumpDestroy(clump);
        }
        // A name that was not found comes back as an empty text, so the caller's comparison fails
        // instead of front() being called on an empty vector.
        return {skins.empty() ? "" : skins.front(), faces.empty() ? "" : faces.front()};
    }
};

// The variant or face number replaces the placeholder's digits if the name still fits. Variant 12
// fits over us_skin_export00 but not over us_skin_export0, which is left whole while the face
// beside it is still written.
TEST_F(UnitModels, PatchesSkinAndFaceWhereTheyFit) {
    const struct {
        const char* name;
        std::int32_t id;
        std::string skinPlaceholder;
        ModelLook look;
        std::int32_t level;
        const char* skin;
        const char* face;
    } cases[] = {
        {"face 0 writes t", 1001, "us_skin_export00", {0, 3, 0}, 0, "us_skin_export3", "Qn_face_exportt"},
        {"two-digit variant and face",
         12001,
         "ge_skin_export00",
         {4, 12, 17},
         0,
         "ge_skin_export12",
         "Qn_face_export17"},
        {"level 9 leaves the face", 1001, "us_skin_export00", {0, 2, 5}, 9, "us_skin_export2", "Qn_face_export00"},
        {"a variant too long for the file stays out",
         1002,
         "us_skin_export0",
         {0, 12, 1},
         0,
         "us_skin_export0",
         "Qn_face_export1"},
    };
    for (const auto& c : cases) {
        WriteModel("models/unit_dff/" + model_file_name(c.id, c.level).substr(16),
                   UnitModel(c.skinPlaceholder, "Qn_face_export00"));
        const auto [skin, face] = Load(c.id, c.look, c.level, skin_texture_name(c.look.nationality));
        EXPECT_EQ(skin, c.skin) << c.name;
        EXPECT_EQ(face, c.face) << c.name;
    }
}

TEST_F(UnitModels, TheKitSoldiersLeaveRoomForTwoDigits) {
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    for (const bool german : {false, true}) {
        const std::int32_t id = german ? modelkit::kGermanSoldierModel : modelkit::kAlliedSoldierModel;
        WriteModel("models/unit_dff/" + std::to_string(id) + ".dff",
                   modelkit::MakeUnitSoldier(skeleton.substr(engine::kChunkHeaderSize), german));
        // Both numbers have two digits, so a kit model whose names had room for only one would
        // keep its placeholder and fail the comparison.
        const ModelLook look{german ? 4 : 0, 11, 23};
        const auto [skin, face] = Load(id, look, 0, skin_texture_name(look.nationality));
        EXPECT_EQ(skin, skin_texture_name(look.nationality) + "11");
        EXPECT_EQ(face, "Qn_face_export23");
    }
}

TEST_F(UnitModels, AVehicleWritesOnlyItsFirstFace) {
    engine::EngineFrame* root = modelkit::FrameAt(nullptr, {0, 0, 0});
    WriteModel("models/vehicle/8001.dff",
               modelkit::Assemble(root, {{root, {0, 1, 0}, {1, 1, 1}, "us_skin_export00", {255, 255, 255, 255}},
                                         {root, {0, 2, 0}, {1, 1, 1}, "Qn_face_export00", {255, 255, 255, 255}},
                                         {root, {0, 3, 0}, {1, 1, 1}, "Qn_face_export00", {255, 255, 255, 255}}}));
    engine::StreamMemory block{};
    ASSERT_TRUE(load_model_bytes(8001, ModelLook{0, 1, 4}, block, 0));
    std::vector<std::string> faces = TextsAt(block, std::string(kFaceTextureName));
    // Sorting puts the untouched name first, as 0 sorts before 4. The check therefore shows that
    // exactly one of the two faces was written, not which one.
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, (std::vector<std::string>{"Qn_face_export00", "Qn_face_export4"}));
    engine::ClumpDestroy(read_dff_from_memory(&block, 0));
}

TEST_F(UnitModels, AMissingFileLeavesTheBlockEmpty) {
    engine::StreamMemory block{};
    EXPECT_FALSE(load_model_bytes(1003, ModelLook{}, block, 0));
    EXPECT_EQ(block.start, nullptr);
    EXPECT_EQ(block.size, 0u);
    // The models seen keep the order of first use, missing ones too.
    WriteModel("models/unit_dff/12001.dff", UnitModel("ge_skin_export00", "Qn_face_export00"));
    ASSERT_TRUE(load_model_bytes(12001, ModelLook{4, 0, 1}, block, 0));
    engine::ClumpDestroy(read_dff_from_memory(&block, 0));
    // 1003 was asked for first and holds index 0 although its file is missing; 1001 was not asked
    // for in this test and gives -1.
    EXPECT_EQ(find_model_index(1003), 0);
    EXPECT_EQ(find_model_index(12001), 1);
    EXPECT_EQ(find_model_index(1001), -1);
}

TEST_F(UnitModels, AnEmptyFileGivesAnEmptyBlockThatReadsAsNoClump) {
    Write("models/unit_dff/1004.dff", "");
    engine::StreamMemory block{};
    // An empty file counts as loaded, unlike a missing one, so a caller must also be ready for the
    // null clump that follows.
    ASSERT_TRUE(load_model_bytes(1004, ModelLook{}, block, 0));
    EXPECT_EQ(block.size, 0u);
    EXPECT_EQ(read_dff_from_memory(&block, 0), nullptr);
}

TEST_F(UnitModels, SkinVariantsMoveOnWithEachLevelNineFile) {
    WriteModel("models/unit_dff/1001u.dff", UnitModel("us_skin_export00", "Qn_face_export00"));
    battle::soldier unit;
    unit.animation.face_number = 6;
    const struct {
        std::int32_t levelNineLoads;
        std::int32_t infantry;  // model ids below 10000
        std::int32_t infantry2; // from 10000 on
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {4, 0, 4}, {6, 2, 0}};
    // Counts over all the cases, so the rows must be in rising order: they add 0, 1, 3 and 2
    // loads.
    std::int32_t loaded = 0;
    for (const auto& c : cases) {
        for (; loaded < c.levelNineLoads; ++loaded) {
            engine::StreamMemory block{};
            ASSERT_TRUE(load_model_bytes(1001, unit, block, 9));
            engine::ClumpDestroy(read_dff_from_memory(&block, 0));
        }
        // The expected variants are the level nine loads modulo 4 for ids below 10000 and modulo 6
        // from there on: after 6 loads, 2 and 0. Asking for a look does not move the count.
        EXPECT_EQ(model_look(unit, 1001).skin_variant, c.infantry) << c.levelNineLoads;
        EXPECT_EQ(model_look(unit, 12001).skin_variant, c.infantry2) << c.levelNineLoads;
        EXPECT_EQ(model_look(unit, 1001).face, 6);
    }
}

TEST_F(UnitModels, FaceTexturesCountFromOne) {
    const struct {
        std::vector<int> faces;
        // The count is the first number, from 1 up, that has no file: with 1, 2 and 4 present it
        // is 3, and the 4 is not reached.
        std::int32_t count;
    } cases[] = {{{}, 1}, {{1, 2, 3}, 4}, {{1, 2, 4}, 3}, {{2}, 1}};
    for (const auto& c : cases) {
        testsupport::FixtureFolder folder;
        // Declared after the folder and so destroyed before it, which ends the stay inside before
        // the folder object goes.
        testsupport::ScopedCurrentFolder inside(folder.Path());
        for (const int n : c.faces) {
            folder.WriteFile("textures/models/Qn_face_export" + std::to_string(n) + ".bmp", "BM");
        }
        EXPECT_EQ(count_face_textures(), c.count);
    }
}

TEST_F(UnitModels, DetailLevelsComeFromTheLevelFilesThatStartThem) {
    WriteModel("models/unit_dff/1001.dff", UnitModel("us_skin_export00", "Qn_face_export00", 0.5f));
    // Every level file is written; the table reads only those of levels 2, 4, 6 and 9.
    for (std::int32_t level = 1; level <= kModelDetailLevels; ++level) {
        // The half size shrinks by 0.04 a level: 0.42 at level 2, 0.34 at 4, 0.26 at 6 and 0.14 at
        // 9. Had level 3's own file been used, its 0.38 box would differ from level 2's.
        WriteModel("models/unit_dff/" + model_file_name(1001, level).substr(16),
                   UnitModel("us_skin_export00", "Qn_face_export00", 0.5f - 0.04f * static_cast<float>(level)));
    }
    ClumpWrapperClass wrapper;
    ASSERT_EQ(wrapper.LoadClump("models\\unit_dff\\1001.dff", ClumpWrapperClass::kPartsNone), 1);
    battle::soldier unit;
    attach_detail_levels(wrapper, kModelDetailLevels, 1001, 0, kModelDetailRange, unit);
    for (engine::Atomic* atomic : ClumpAtomics(wrapper.GetClump())) {
        std::vector<float> radii;
        for (std::int32_t level = 0; level <= kModelDetailLevels; ++level) {
            const engine::Geometry* geometry = engine::LODAtomicGetGeometry(atomic, level);
            ASSERT_NE(geometry, nullptr) << level;
            radii.push_back(geometry->morphTargets[0].sphere.radius);
        }
        // Levels 0-1 the main model, 2-3 level 2's file, 4-5 level 4's, 6-8 level 6's, 9 its own.
        const auto size = [&radii](std::int32_t level) { return radii[static_cast<std::size_t>(level)]; };
        for (const auto& [first, last] : {std::pair{0, 1}, {2, 3}, {4, 5}, {6, 8}}) {
            for (std::int32_t level = first; level <= last; ++level) {
                EXPECT_FLOAT_EQ(size(level), size(first)) << level;
            }
        }
        // Strictly falling radii show that the five groups come from five different files;
        // equality within the groups alone would also hold if all levels shared one geometry.
        EXPECT_GT(size(0), size(2));
        EXPECT_GT(size(2), size(4));
        EXPECT_GT(size(4), size(6));
        EXPECT_GT(size(6), size(9));
        EXPECT_FLOAT_EQ(engine::LODAtomicGetRange(atomic), kModelDetailRange);
    }
}

TEST_F(UnitModels, TreeModelsReadThreeFilesAndTagOnlyWhenAsked) {
    for (int n = 0; n < 3; ++n) {
        WriteModel("models/oak" + std::to_string(n) + ".dff", UnitModel("tree_bark", "tree_leaves"));
    }
    for (const bool tag : {false, true}) {
        const TreeModels trees = load_tree_models("models\\oak", tag);
        for (std::size_t n = 0; n < trees.levels.size(); ++n) {
            ASSERT_NE(trees.levels[n], nullptr) << n;
            EXPECT_EQ(first_atomic_geometry(trees.levels[n]), ClumpAtomics(trees.levels[n]).front()->geometry);
            const std::vector<std::string> texts = AtomicTagTexts(ClumpAtomics(trees.levels[n]).front());
            // A tagged model carries 22000 plus its place in the list, so the third one reads
            // 22002; an untagged one has no texts at all.
            EXPECT_EQ(texts, tag ? std::vector<std::string>{std::to_string(22000 + n)} : std::vector<std::string>{});
            engine::ClumpDestroy(trees.levels[n]);
        }
    }
    // A null clump is allowed and gives no geometry.
    EXPECT_EQ(first_atomic_geometry(nullptr), nullptr);
}

} // namespace
} // namespace combat::test
