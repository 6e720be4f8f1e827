/*
 * Checks the matrix functions: classification, the combine modes, products, inverses,
 * orthonormalising and reading a rotation back. Vectors are rows multiplied from the left, so
 * right, up and at are the images of the axes and position is added last. The flags are claims
 * about those rows that other functions act on, for instance to replace a product by a copy, so
 * many tests set or compare them explicitly. Optimisations and the multiply function are settings
 * shared by later calls, which makes the order of calls matter where a test changes them.
 */
#include "engine/core/math/Matrix.h"

#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/VectorMatchers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace enginetest {
namespace {

using namespace engine;

// The type bits of a pure rotation or translation: unit rows at right angles, without the identity
// bit.
constexpr std::uint32_t kOrthonormal = MatrixTypeNormal | MatrixTypeOrthogonal;

class MatrixTest : public StartedEngineTest {
protected:
    // The axis may have any length except zero. Replace mode discards the identity that m starts
    // from, so the result holds the rotation alone.
    static Matrix Rotation(const Vector3& axis, float degrees) {
        Matrix m = kMatrixIdentity;
        MatrixRotate(&m, &axis, degrees, MatrixCombineReplace);
        return m;
    }

    // Each row and the position within the tolerance.
    static void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance) {
        // Flags are not compared here; tests that depend on them check them separately.
        EXPECT_THAT(actual.right, VectorNear(expected.right, tolerance));
        EXPECT_THAT(actual.up, VectorNear(expected.up, tolerance));
        EXPECT_THAT(actual.at, VectorNear(expected.at, tolerance));
        EXPECT_THAT(actual.position, VectorNear(expected.position, tolerance));
    }
};

TEST_F(MatrixTest, ANewMatrixIsTheIdentityAndClassifiesAsSuch) {
    Matrix* m = MatrixCreate();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->flags, MatrixTypeMask) << "every type flag";
    EXPECT_EQ(MatrixClassify(m, 0.001f)->flags, MatrixTypeMask);
    EXPECT_EQ(MatrixDeterminant(m), 1.0f);
    // Once the rows may have been edited by hand the flags can no longer be relied on, so marking
    // a matrix as modified drops them.
    EXPECT_EQ(MatrixMarkModified(m)->flags, 0u);
    EXPECT_EQ(MatrixDestroy(m), 1);
}

TEST_F(MatrixTest, ClassificationTellsEachPropertyApartAndKeepsOtherBits) {
    Matrix m = Rotation({0.0f, 1.0f, 0.0f}, 30.0f);
    constexpr std::uint32_t kOtherBit = 0x100;
    // Overwriting the flags removes what MatrixRotate had set, so classification has to work from
    // the rows. The extra bit lies outside the type mask and must survive.
    m.flags = kOtherBit;
    EXPECT_EQ(MatrixClassify(&m, 0.001f)->flags, kOtherBit | kOrthonormal) << "a rotation is no identity";
    // The rows are perpendicular but have length 2.
    m.right = {2.0f, 0.0f, 0.0f};
    m.up = {0.0f, 2.0f, 0.0f};
    m.at = {0.0f, 0.0f, 2.0f};
    EXPECT_EQ(MatrixClassify(&m, 0.001f)->flags, kOtherBit | MatrixTypeOrthogonal) << "a scale is not normal";
    // Now up equals right: every row has unit length, but the dot product of these two is 1 where
    // it should be 0.
    m.up = {1.0f, 0.0f, 0.0f};
    m.right = {1.0f, 0.0f, 0.0f};
    m.at = {0.0f, 0.0f, 1.0f};
    EXPECT_EQ(MatrixClassify(&m, 0.001f)->flags, kOtherBit | MatrixTypeNormal) << "a shear is not orthogonal";
    m = kMatrixIdentity;
    // The tolerance is held against the squared difference: 0.05 * 0.05 = 0.0025 lies above 0.001
    // but below 0.01. Compared as a plain distance, 0.05 would fail both times.
    m.position = {0.05f, 0.0f, 0.0f};
    EXPECT_EQ(MatrixClassify(&m, 0.001f)->flags, kOrthonormal) << "a translation is no identity";
    EXPECT_EQ(MatrixClassify(&m, 0.01f)->flags, MatrixTypeMask) << "unless within the tolerance";
}

TEST_F(MatrixTest, RotationTurnsRightHandedlyAboutTheUnitAxis) {
    // The axis has length 2 on purpose. Without normalising it, the rows would not come out at
    // unit length.
    const Matrix m = Rotation({0.0f, 0.0f, 2.0f}, 90.0f);
    Vector3 x{1.0f, 0.0f, 0.0f};
    Vector3TransformVectors(&x, &x, 1, &m);
    EXPECT_THAT(x, VectorNear(Vector3{0.0f, 1.0f, 0.0f}, 1e-6f));
    EXPECT_THAT(m.at, VectorNear(Vector3{0.0f, 0.0f, 1.0f}, 1e-6f)) << "the axis was scaled to unit length";
    EXPECT_EQ(m.flags, kOrthonormal) << "the identity bit goes, the others stay";
}

TEST_F(MatrixTest, CombineModesPutTheNewTransformFirstOrLast) {
    const Vector3 offset{1.0f, 0.0f, 0.0f};
    const Vector3 axis{0.0f, 0.0f, 1.0f};
    // Rotate after translating: (1, 0, 0) turns to (0, 1, 0). Before: the translation stays (1, 0, 0).
    Matrix post = kMatrixIdentity;
    MatrixTranslate(&post, &offset, MatrixCombineReplace);
    MatrixRotate(&post, &axis, 90.0f, MatrixCombinePostConcat);
    EXPECT_THAT(post.position, VectorNear(Vector3{0.0f, 1.0f, 0.0f}, 1e-6f));
    Matrix pre = kMatrixIdentity;
    MatrixTranslate(&pre, &offset, MatrixCombineReplace);
    MatrixRotate(&pre, &axis, 90.0f, MatrixCombinePreConcat);
    // Rotating first leaves the translation alone, but right now points along y, which the next
    // translation depends on.
    EXPECT_THAT(pre.position, VectorNear(offset, 1e-6f));
    EXPECT_THAT(pre.right, VectorNear(Vector3{0.0f, 1.0f, 0.0f}, 1e-6f));

    // A translation before a rotation moves along the rotated axes.
    MatrixTranslate(&pre, &offset, MatrixCombinePreConcat);
    // The offset (1, 0, 0) is taken through the rotated right row to (0, 1, 0) and added to the
    // position (1, 0, 0).
    EXPECT_THAT(pre.position, VectorNear(Vector3{1.0f, 1.0f, 0.0f}, 1e-6f));
    MatrixTranslate(&pre, &offset, MatrixCombinePostConcat);
    // Applied last, the same offset is added unrotated: (1, 1, 0) becomes (2, 1, 0).
    EXPECT_THAT(pre.position, VectorNear(Vector3{2.0f, 1.0f, 0.0f}, 1e-6f));

    Matrix transformed = kMatrixIdentity;
    MatrixTransform(&transformed, &post, MatrixCombinePreConcat);
    // Combining with the identity multiplies by ones and zeros, so the result can be compared
    // without any tolerance.
    ExpectNear(transformed, post, 0.0f);
    EXPECT_EQ(transformed.flags, 0u) << "pre and post clear the type bits";
    MatrixTransform(&transformed, &pre, MatrixCombineReplace);
    EXPECT_EQ(std::memcmp(&transformed, &pre, sizeof(Matrix)), 0) << "replace copies the flags too";
}

TEST_F(MatrixTest, ScalingPostConcatenatedScalesThePositionToo) {
    const Vector3 twice{2.0f, 2.0f, 2.0f};
    const Vector3 offset{1.0f, 2.0f, 3.0f};
    Matrix m = kMatrixIdentity;
    MatrixTranslate(&m, &offset, MatrixCombineReplace);
    // Copied before the scale, so both orders start from the same translation.
    Matrix pre = m;
    MatrixScale(&m, &twice, MatrixCombinePostConcat);
    // The scale comes after the translation and doubles the position as well; placed first, it
    // changes the three rows alone.
    EXPECT_THAT(m.position, VectorEq(Vector3{2.0f, 4.0f, 6.0f}));
    EXPECT_THAT(m.up, VectorEq(Vector3{0.0f, 2.0f, 0.0f}));
    MatrixScale(&pre, &twice, MatrixCombinePreConcat);
    EXPECT_THAT(pre.position, VectorEq(offset));
    EXPECT_THAT(pre.at, VectorEq(Vector3{0.0f, 0.0f, 2.0f}));
    EXPECT_EQ(pre.flags & MatrixTypeMask, 0u);
    MatrixScale(&pre, &twice, MatrixCombineReplace);
    // Replace also clears the translation that was there.
    EXPECT_THAT(pre.position, VectorEq(Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_THAT(pre.right, VectorEq(Vector3{2.0f, 0.0f, 0.0f}));
}

TEST_F(MatrixTest, AnInvalidCombineModeChangesNothing) {
    const Vector3 v{1.0f, 2.0f, 3.0f};
    Matrix m = Rotation({1.0f, 0.0f, 0.0f}, 33.0f);
    const Matrix before = m;
    // One past the last mode and -1 probe both ends of the valid range.
    constexpr std::int32_t kBeyondTheLast = MatrixCombinePostConcat + 1;
    EXPECT_EQ(MatrixRotate(&m, &v, 10.0f, kBeyondTheLast), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidMode);
    EXPECT_EQ(MatrixScale(&m, &v, kBeyondTheLast), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidMode);
    EXPECT_EQ(MatrixTranslate(&m, &v, -1), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidMode);
    EXPECT_EQ(MatrixTransform(&m, &before, kBeyondTheLast), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidMode);
    // Comparing the raw bytes includes the flags, so a call that cleared them before checking its
    // mode would be noticed.
    EXPECT_EQ(std::memcmp(&m, &before, sizeof(Matrix)), 0);
}

TEST_F(MatrixTest, MultiplyingByAFlaggedIdentityCopiesTheOtherMatrix) {
    Matrix b = Rotation({0.0f, 1.0f, 0.0f}, 45.0f);
    // A recognisable flag value shows whether the whole matrix was copied or a product was
    // computed.
    b.flags = 0x12345;
    Matrix d{};
    // The identity is recognised by its flag on either side, first as the left operand and then as
    // the right one.
    MatrixMultiply(&d, &kMatrixIdentity, &b);
    EXPECT_EQ(std::memcmp(&d, &b, sizeof(Matrix)), 0);
    MatrixMultiply(&d, &b, &kMatrixIdentity);
    EXPECT_EQ(std::memcmp(&d, &b, sizeof(Matrix)), 0);

    // Without the shortcut the product is computed, and its flags are those both operands share.
    MatrixSetOptimizations(0);
    Matrix a = kMatrixIdentity;
    a.flags = MatrixTypeIdentity | MatrixTypeNormal;
    MatrixMultiply(&d, &a, &b);
    // A product can claim a property only if both factors have it, so the flags are combined with
    // a bitwise and.
    EXPECT_EQ(d.flags, a.flags & b.flags);
    ExpectNear(d, b, 0.0f);
}

TEST_F(MatrixTest, TheInverseUndoesTheTransform) {
    const Vector3 offset{1.0f, 2.0f, 3.0f};
    Matrix translation = kMatrixIdentity;
    MatrixTranslate(&translation, &offset, MatrixCombineReplace);
    EXPECT_EQ(translation.flags, kOrthonormal);
    Matrix inverse{};
    // For orthonormal rows the inverse rotation is the transpose, and the position is negated and
    // taken through it. With no rotation that leaves (-1, -2, -3).
    MatrixInvert(&inverse, &translation);
    EXPECT_THAT(inverse.position, VectorEq(Vector3{-1.0f, -2.0f, -3.0f}));
    EXPECT_EQ(inverse.flags, kOrthonormal) << "the transpose path";

    // A general matrix: a scale, a rotation and a translation, inverted through its cofactors.
    Matrix general = Rotation({1.0f, 2.0f, 3.0f}, 40.0f);
    const Vector3 scale{2.0f, 0.5f, 3.0f};
    // Pre and post concatenation clear the type bits, so the inversion cannot take the transpose
    // path, which would be wrong for scaled rows.
    MatrixScale(&general, &scale, MatrixCombinePreConcat);
    MatrixTranslate(&general, &offset, MatrixCombinePostConcat);
    // All type bits are set beforehand, because this path keeps the destination's old flags apart
    // from the identity bit. Callers should not read them as a classification of the inverse.
    inverse.flags = MatrixTypeMask;
    MatrixInvert(&inverse, &general);
    EXPECT_EQ(inverse.flags, kOrthonormal) << "only the identity bit is cleared";
    Matrix product{};
    // With the shortcuts off the product is really computed, whatever the flags of its operands
    // say.
    MatrixSetOptimizations(0);
    MatrixMultiply(&product, &general, &inverse);
    ExpectNear(product, kMatrixIdentity, 1e-5f);

    Matrix copy{};
    // The identity shortcut is switched back on, and the inverse of a flagged identity is then a
    // plain copy, flags included.
    MatrixSetOptimizations(MatrixOptimizeIdentity);
    MatrixInvert(&copy, &kMatrixIdentity);
    EXPECT_EQ(std::memcmp(&copy, &kMatrixIdentity, sizeof(Matrix)), 0);
}

TEST_F(MatrixTest, OrthoNormalisingKeepsTheBestRowAndRebuildsTheOthers) {
    Matrix skewed = Rotation({0.0f, 1.0f, 0.0f}, 30.0f);
    // The tilt of 0.2 makes right lean towards up: their dot product is 0.2 * 0.5 = 0.1. Both stay
    // perpendicular to at, whose y is 0.
    skewed.right = {skewed.right.x * 3.0f, 0.2f, skewed.right.z * 3.0f};
    skewed.up = {0.0f, 0.5f, 0.0f};
    skewed.position = {4.0f, 5.0f, 6.0f};
    Matrix m{};
    MatrixOrthoNormalize(&m, &skewed);
    EXPECT_EQ(m.flags, kOrthonormal);
    EXPECT_THAT(m.position, VectorEq(skewed.position));
    // The flags checked above are what the function claims; classifying again derives them from
    // the rows.
    MatrixClassify(&m, 1e-5f);
    EXPECT_EQ(m.flags & kOrthonormal, kOrthonormal);
    // A determinant of +1 rules out a mirrored result, whose rows would also be perpendicular and
    // of unit length.
    EXPECT_NEAR(MatrixDeterminant(&m), 1.0f, 1e-4f);
    // at is the row closest to perpendicular to the others here, so it keeps its direction.
    EXPECT_THAT(m.at, VectorNear(Rotation({0.0f, 1.0f, 0.0f}, 30.0f).at, 1e-3f));

    // A zero row is rebuilt from the other two.
    Matrix flat = kMatrixIdentity;
    flat.right = {0.0f, 0.0f, 0.0f};
    MatrixOrthoNormalize(&m, &flat);
    // The missing row is the cross product up x at = (0, 1, 0) x (0, 0, 1) = (1, 0, 0). The order
    // of the factors fixes its sign.
    EXPECT_THAT(m.right, VectorNear(Vector3{1.0f, 0.0f, 0.0f}, 1e-6f));
    flat = kMatrixIdentity;
    flat.at = {0.0f, 0.0f, 0.0f};
    MatrixOrthoNormalize(&m, &flat);
    // Here it is right x up that gives (0, 0, 1).
    EXPECT_THAT(m.at, VectorNear(Vector3{0.0f, 0.0f, 1.0f}, 1e-6f));
}

TEST_F(MatrixTest, QueryingARotationGivesItsAxisAngleAndCentre) {
    Vector3 axis{};
    float degrees = 0.0f;
    Vector3 centre{};
    const Matrix quarter = Rotation({0.0f, 1.0f, 0.0f}, 90.0f);
    MatrixQueryRotate(&quarter, &axis, &degrees, &centre);
    EXPECT_THAT(axis, VectorNear(Vector3{0.0f, 1.0f, 0.0f}, 1e-4f));
    EXPECT_NEAR(degrees, 90.0f, 0.01f);

    // At 180 degrees the sine is 0, so the differences between mirrored elements, which normally
    // give the axis, vanish. The diagonal (1, -1, -1) still tells that the axis is x.
    const Matrix half = Rotation({1.0f, 0.0f, 0.0f}, 180.0f);
    MatrixQueryRotate(&half, &axis, &degrees, &centre);
    EXPECT_THAT(axis, VectorNear(Vector3{1.0f, 0.0f, 0.0f}, 1e-4f)) << "from the diagonal";
    EXPECT_NEAR(degrees, 180.0f, 0.01f);

    // The point the transform leaves in place: for a doubling with an offset, minus the offset.
    Matrix doubling = kMatrixIdentity;
    const Vector3 twice{2.0f, 2.0f, 2.0f};
    const Vector3 offset{1.0f, 2.0f, 3.0f};
    MatrixScale(&doubling, &twice, MatrixCombineReplace);
    MatrixTranslate(&doubling, &offset, MatrixCombinePostConcat);
    MatrixQueryRotate(&doubling, &axis, &degrees, &centre);
    // The fixed point solves p = 2p + offset, hence p = -offset.
    EXPECT_THAT(centre, VectorEq(Vector3{-1.0f, -2.0f, -3.0f}));
    EXPECT_EQ(degrees, 0.0f);
}

// Ignores both operands and leaves the flags alone, so its result cannot be mistaken for a real
// product.
Matrix* ZeroProduct(Matrix* d, const Matrix*, const Matrix*) {
    d->right = d->up = d->at = d->position = {0.0f, 0.0f, 0.0f};
    return d;
}

TEST_F(MatrixTest, TheDeviceCanReplaceTheProduct) {
    MatrixSetMultiplyFunction(ZeroProduct);
    // This matrix does not carry the identity flag, so the product cannot be settled by the
    // identity shortcut.
    const Matrix a = Rotation({0.0f, 1.0f, 0.0f}, 10.0f);
    Matrix d{};
    MatrixMultiply(&d, &a, &a);
    EXPECT_THAT(d.right, VectorEq(Vector3{0.0f, 0.0f, 0.0f}));
    // Null puts the default product back. The replacement is shared state and would otherwise
    // affect later products too; after the reset two turns of 10 degrees give 20.
    MatrixSetMultiplyFunction(nullptr);
    MatrixMultiply(&d, &a, &a);
    ExpectNear(d, Rotation({0.0f, 1.0f, 0.0f}, 20.0f), 1e-5f);
}

} // namespace
} // namespace enginetest
