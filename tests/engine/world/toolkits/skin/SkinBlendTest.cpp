/*
 * Checks the skinning arithmetic against results worked out by hand. The SkinBlend tests pass
 * SkinVerticesBlend one vertex and a palette of their own, without starting the engine. The
 * SkinPaletteTest cases start it, build an atomic with a skin, and let SkinMatricesUpdate combine
 * skin-to-bone matrices, node poses and the atomic's frame into the palette that blending would
 * read. Nearly all the matrices are plain translations, so an expected position is a sum of
 * offsets.
 */
#include "engine/core/frame/Frame.h"
#include "tests/engine/world/toolkits/skin/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace enginetest {
namespace {

using engine::Matrix;
using engine::SkinVertexWeights;
using engine::Vector3;

constexpr std::uint32_t kStride = sizeof(Vector3);

// Each bone of the palette moves by its own translation: bone b by (10^b, 0, 0)... distinct per bone.
std::array<Matrix, 4> TranslatingPalette() {
    // Bones 1 and 2 have an axis to themselves and bones 0 and 3 share x with amounts of 1 and
    // 1000, so a wrong bone or weight shows up in the result.
    return {Translation(1, 0, 0), Translation(0, 10, 0), Translation(0, 0, 100), Translation(1000, 0, 0)};
}

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(SkinBlend, EveryPositiveWeightCountsAndAVertexWithoutOneFollowsItsFirstBone) {
    const std::array<Matrix, 4> palette = TranslatingPalette();
    const Vector3 p{1, 2, 3};
    // Traced for the second case: p is (1, 2, 3), bone 1 takes it to (1, 12, 3) and bone 2 to (1,
    // 2, 103), and half of each gives (1, 7, 53). Bone 3 sits between them with weight 0 and must
    // add nothing. Where no weight is positive, the first index is followed in full, so negative
    // weights on bones 0 and 3 still give (2, 2, 3).
    const struct {
        const char* what;
        SkinVertexWeights weights;
        std::uint32_t bones;
        Vector3 expected;
    } cases[] = {
        {"one bone", {{1, 0, 0, 0}}, Bones(3), {1001, 2, 3}},
        {"a zero weight between two", {{0.5f, 0, 0.5f, 0}}, Bones(1, 3, 2), {1, 7, 53}},
        {"all four", {{0.25f, 0.25f, 0.25f, 0.25f}}, Bones(0, 1, 2, 3), {251.25f, 4.5f, 28}},
        {"only a later weight", {{0, 0, 0, 1}}, Bones(0, 0, 0, 1), {1, 12, 3}},
        {"no weight at all", {{0, 0, 0, 0}}, Bones(2, 3), {1, 2, 103}},
        {"negative weights", {{-1, -0.5f, 0, 0}}, Bones(0, 3), {2, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stale contents of another model must never survive.
        Vector3 out{-7, -7, -7};
        Vector3 normalOut{-7, -7, -7};
        const Vector3 normal{0, 1, 0};
        engine::SkinVerticesBlend(1, &c.weights, &c.bones, palette.data(), &out, &p, &normal, &normalOut, kStride);
        ExpectNear(out, c.expected);
        // Translations leave normals alone, however the weights fall.
        const float sum = c.weights.weight[0] + c.weights.weight[1] + c.weights.weight[2] + c.weights.weight[3];
        // Blended normals are not normalised: their length is the sum of the weights. The fallback
        // to the first bone counts as a weight of 1, which also covers the negative case, whose
        // sum is -1.5.
        ExpectNear(normalOut, {0, sum > 0 ? sum : 1, 0});
    }
}

TEST(SkinBlend, NormalsTurnWithoutTranslationAndAreWrittenOnlyWhenGiven) {
    Matrix turn = engine::kMatrixIdentity;
    turn.right = {0, 1, 0};
    turn.up = {-1, 0, 0};
    turn.position = {5, 5, 5};
    // The flags copied from the identity no longer describe the matrix once its rows are replaced.
    turn.flags = 0;
    const SkinVertexWeights weights{{1, 0, 0, 0}};
    const std::uint32_t bones = Bones(0);
    // Position and normal interleaved, as in the device's vertices.
    struct {
        Vector3 position;
        Vector3 normal;
    } vertex{{0, 0, 0}, {9, 9, 9}};
    const Vector3 p{1, 0, 0};
    const Vector3 n{1, 0, 0};
    // The stride is that of the interleaved struct and serves both outputs. The point (1, 0, 0)
    // becomes the right row (0, 1, 0) plus the position (5, 5, 5), so (5, 6, 5); the normal gets
    // the row without the position.
    engine::SkinVerticesBlend(1, &weights, &bones, &turn, &vertex.position, &p, &n, &vertex.normal, sizeof(vertex));
    ExpectNear(vertex.position, {5, 6, 5});
    ExpectNear(vertex.normal, {0, 1, 0});
    // The marker value is put back so that a write during the next call, which has a destination
    // but no source normals, would be seen.
    vertex.normal = {9, 9, 9};
    engine::SkinVerticesBlend(1, &weights, &bones, &turn, &vertex.position, &p, nullptr, &vertex.normal,
                              sizeof(vertex));
    ExpectNear(vertex.normal, {9, 9, 9});
}

class SkinPaletteTest : public WorldTest {
protected:
    void SetUp() override { ASSERT_TRUE(StartEngineOnScriptedDevice(AttachSkinning)); }

    // An atomic on a frame at (0, 0, 5), with a skin of two bones whose skin-to-bone matrices move by -1 in y.
    void SetUpAtomic() {
        frame_ = engine::FrameCreate();
        const Vector3 at{0, 0, 5};
        engine::FrameTranslate(frame_, &at, engine::MatrixCombineReplace);
        atomic_ = engine::AtomicCreate();
        engine::AtomicSetFrame(atomic_, frame_);
        const Matrix matrices[] = {Translation(0, -1, 0), Translation(0, -1, 0)};
        skin_ = engine::SkinCreate(0, 2, true, nullptr, nullptr, matrices);
    }

    void TearDown() override {
        // This skin was never given to a geometry, so the test has to destroy it itself.
        engine::SkinDestroy(skin_);
        engine::AtomicDestroy(atomic_);
        engine::FrameDestroy(frame_);
    }

    engine::EngineFrame* frame_ = nullptr;
    engine::Atomic* atomic_ = nullptr;
    engine::Skin* skin_ = nullptr;
};

TEST_F(SkinPaletteTest, NodeMatricesAreTakenIntoTheAtomicsFrameUnlessTheyAreLocal) {
    SetUpAtomic();
    // Node 1 at (3, 2, 0) with the skin-to-bone move of -1 in y gives (3, 1, 0). World matrices
    // are then taken into the frame at z = 5, which leaves z = -5; local ones are used as they
    // are.
    const struct {
        const char* what;
        std::uint32_t flags;
        Vector3 bone1;
    } cases[] = {
        {"world matrices", 0, {3, 1, -5}},
        {"matrices relative to the root's parent", engine::HierarchyLocalSpaceMatrices, {3, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Hierarchy* hierarchy = MakeHierarchy(2, c.flags);
        hierarchy->matrixArray[0] = Translation(0, 0, 0);
        hierarchy->matrixArray[1] = Translation(3, 2, 0);
        const Matrix* palette = engine::SkinMatricesUpdate(atomic_, skin_, hierarchy);
        // The result is the module's one palette, not a copy, so it has to be read before another
        // update.
        EXPECT_EQ(palette, engine::SkinGetMatrixPalette());
        ExpectNear(palette[1].position, c.bone1);
        engine::HierarchyDestroy(hierarchy);
    }
}

TEST_F(SkinPaletteTest, WithoutMatricesTheBoundFramesPoseTheBones) {
    SetUpAtomic();
    engine::Hierarchy* hierarchy = MakeHierarchy(2, engine::HierarchyNoMatrices);
    engine::EngineFrame* bone = engine::FrameCreate();
    const Vector3 at{4, 0, 5};
    engine::FrameTranslate(bone, &at, engine::MatrixCombineReplace);
    hierarchy->nodes[1].frame = bone;
    const Matrix* palette = engine::SkinMatricesUpdate(atomic_, skin_, hierarchy);
    // The bone's frame at (4, 0, 5) moved by -1 in y is (4, -1, 5), and taking off the atomic's z
    // of 5 leaves (4, -1, 0).
    ExpectNear(palette[1].position, {4, -1, 0});
    // A node bound to no frame keeps the modelled pose, in the atomic's frame.
    ExpectNear(palette[0].position, {0, -1, -5});
    engine::FrameDestroy(bone);
    engine::HierarchyDestroy(hierarchy);
}

} // namespace
} // namespace enginetest
