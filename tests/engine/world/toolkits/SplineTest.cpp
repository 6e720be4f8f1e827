/*
 * Checks the curve toolkit against known geometry: splines are built from points on a wave, a
 * line, an arc or one repeated spot, evaluated at chosen parameters and compared with the points
 * they came from. Tests that need a position without a tangent go through one helper, which also
 * checks the call's return value; calls meant to fail are followed by a read of the pending error.
 * The fixture starts the engine with the spline plugin attached before a test body runs. A spline
 * made by create or clone belongs to the test and is destroyed at its end.
 */
#include "engine/world/toolkits/Spline.h"

#include "engine/core/base/EngineError.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/VectorMatchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

class SplineTest : public EngineTest {
protected:
    // The plugin's attach function is handed to the engine start, so splines can be created in the
    // test bodies. A fatal failure here keeps googletest from running the body, which would
    // otherwise call into an engine that never started.
    void SetUp() override { ASSERT_TRUE(StartEngineOnScriptedDevice(SplinePluginAttach)); }

    // The pending error, plugin id and code.
    static EngineError Pending() {
        EngineError error{};
        return ErrorGet(error);
    }

    // The engine returns the caller's output pointer on success, so comparing it with the address
    // of `position` is the success check. A failure is recorded without stopping the test. The
    // null last argument asks for no tangent.
    static Vector3 At(const Spline* spline, float u, std::int32_t pathType = SplinePathUniform) {
        Vector3 position{};
        EXPECT_EQ(SplineFindPosition(spline, pathType, u, &position, nullptr), &position);
        return position;
    }

    // Points along a wave in the x/z plane.
    static std::vector<Vector3> Wave(std::int32_t count) {
        std::vector<Vector3> points;
        for (std::int32_t i = 0; i < count; ++i) {
            // Consecutive points are 3 apart on x, so a result that belongs to the neighbouring
            // point fails the small tolerances used below. Point 1, for example, is (3, 1, 1.683).
            points.push_back({static_cast<float>(i) * 3.0f, 1.0f, std::sin(static_cast<float>(i)) * 2.0f});
        }
        return points;
    }
};

TEST_F(SplineTest, AnOpenSplinePassesThroughEveryPointUpToTen) {
    // Four is the fewest points an open spline accepts; three are refused in a later test. Above
    // ten points the curve no longer meets the inner points this closely, which has its own test
    // too.
    for (std::int32_t n = 4; n <= 10; ++n) {
        const std::vector<Vector3> points = Wave(n);
        Spline* spline = SplineCreate(n, SplineTypeOpen, points.data());
        ASSERT_NE(spline, nullptr) << n;
        // An open spline stores two control points more than it was given, 6 for 4, while the
        // getter reports the caller's count. Code that walks the stored array must use the field
        // and not the getter.
        EXPECT_EQ(spline->controlPointCount, n + 2);
        EXPECT_EQ(SplineGetNumControlPoints(spline), n);
        for (std::int32_t i = 0; i < n; ++i) {
            // An open curve over n points has n - 1 spans, so point i sits at i / (n - 1): with
            // five points, point 2 is at 0.5 and the last at exactly 1.
            const float u = static_cast<float>(i) / static_cast<float>(n - 1);
            EXPECT_THAT(At(spline, u), VectorNear(points[static_cast<std::size_t>(i)], 2e-5f)) << n << " " << i;
        }
        SplineDestroy(spline);
    }
}

TEST_F(SplineTest, AClosedSplineLoopsThroughEveryPoint) {
    // Closed splines start at a single point, where the open ones need four.
    for (std::int32_t n = 1; n <= 12; ++n) {
        const std::vector<Vector3> points = Wave(n);
        Spline* spline = SplineCreate(n, SplineTypeClosed, points.data());
        ASSERT_NE(spline, nullptr) << n;
        EXPECT_EQ(SplineGetNumControlPoints(spline), n);
        // The end of the loop must give the same position as its start, also for 11 and 12 points,
        // where the checks on the individual points below are skipped.
        EXPECT_THAT(At(spline, 1.0f), VectorEq(At(spline, 0.0f))) << n;
        if (n <= 10) {
            for (std::int32_t i = 0; i < n; ++i) {
                // A closed curve has one more span, from the last point back to the first, so the
                // divisor is n: with four points, point 3 sits at 0.75 and 1.0 is the first point
                // again.
                const float u = static_cast<float>(i) / static_cast<float>(n);
                EXPECT_THAT(At(spline, u), VectorNear(points[static_cast<std::size_t>(i)], 2e-5f)) << n << " " << i;
            }
        }
        SplineDestroy(spline);
    }
}

TEST_F(SplineTest, BeyondTenPointsTheCurvePassesCloseToTheMiddlePoints) {
    const std::vector<Vector3> points = Wave(12);
    Spline* spline = SplineCreate(12, SplineTypeOpen, points.data());
    // Collects the largest difference on a single axis over the twelve points, not the
    // straight-line distance. The two bounds below then hold the fit between exact and visibly
    // off.
    float largest = 0.0f;
    for (std::int32_t i = 0; i < 12; ++i) {
        const Vector3 p = At(spline, static_cast<float>(i) / 11.0f);
        const Vector3& q = points[static_cast<std::size_t>(i)];
        largest = std::max(largest, std::max({std::fabs(p.x - q.x), std::fabs(p.y - q.y), std::fabs(p.z - q.z)}));
    }
    EXPECT_GT(largest, 1e-5f) << "not exactly through";
    EXPECT_LT(largest, 0.05f) << "but close";
    // The two ends are held to the same tight tolerance as in the short splines; only the points
    // between them may drift.
    EXPECT_THAT(At(spline, 0.0f), VectorNear(points.front(), 2e-5f));
    EXPECT_THAT(At(spline, 1.0f), VectorNear(points.back(), 2e-5f));
    SplineDestroy(spline);
}

TEST_F(SplineTest, TheParameterIsFoldedAndEased) {
    const std::vector<Vector3> points = Wave(6);
    Spline* spline = SplineCreate(6, SplineTypeOpen, points.data());
    // Going past the end drops the whole part, so 1.25 reads as 0.25. A negative parameter loses
    // its sign instead of wrapping: -0.25 reads as 0.25, not as 0.75.
    EXPECT_THAT(At(spline, 1.25f), VectorEq(At(spline, 0.25f)));
    EXPECT_THAT(At(spline, -0.25f), VectorEq(At(spline, 0.25f)));
    // Easing remaps the parameter before the curve is evaluated. Both samples fit 2u² in the first
    // half, 2 * 0.0625 = 0.125, and 1 - 2(1 - u)² in the second, 1 - 0.125 = 0.875, so motion is
    // slow at the ends.
    EXPECT_THAT(At(spline, 0.25f, SplinePathEased), VectorEq(At(spline, 0.125f)));
    EXPECT_THAT(At(spline, 0.75f, SplinePathEased), VectorEq(At(spline, 0.875f)));
    // NaN compares false with everything, so it slips past ordinary range checks. The expected
    // outcome is the last point and not a NaN position.
    EXPECT_THAT(At(spline, std::nanf("")), VectorNear(points.back(), 2e-5f)) << "a parameter that is no number";

    Vector3 out{};
    // An unknown path type gives null in place of the output pointer, and the error carries the
    // spline plugin's id together with its own code.
    EXPECT_EQ(SplineFindPosition(spline, 12, 0.5f, &out, nullptr), nullptr);
    const EngineError error = Pending();
    EXPECT_EQ(error.pluginId, 0x102);
    EXPECT_EQ(error.code, SplineErrorBadType);
    Matrix m{};
    // The matrix call returns a number and not a pointer, so it reports failure as -1. Its
    // successful results in these tests are zero or positive, which keeps the two apart.
    EXPECT_EQ(SplineFindMatrix(spline, 9, 0.5f, nullptr, &m), -1.0f);
    SplineDestroy(spline);
}

TEST_F(SplineTest, TooFewPointsOrAnUnknownTypeMakeNoSpline) {
    const std::vector<Vector3> points = Wave(3);
    // Three points are too few for an open spline, yet the same three make a closed one at the end
    // of this test. The minimum depends on the type.
    EXPECT_EQ(SplineCreate(3, SplineTypeOpen, points.data()), nullptr);
    EXPECT_EQ(Pending().code, ErrorMissingArgument);
    EXPECT_EQ(SplineCreate(0, SplineTypeClosed, points.data()), nullptr);
    EXPECT_EQ(Pending().code, ErrorMissingArgument);
    // A negative count must be refused as a count, before it can turn into a huge size.
    EXPECT_EQ(SplineCreate(-5, SplineTypeClosed, points.data()), nullptr);
    EXPECT_EQ(Pending().code, ErrorMissingArgument);
    // Three points would do for a closed spline, so here it is the type that is refused, with a
    // code of the plugin's own instead of the missing-argument one.
    EXPECT_EQ(SplineCreate(3, 3, points.data()), nullptr);
    const EngineError error = Pending();
    EXPECT_EQ(error.pluginId, 0x102);
    EXPECT_EQ(error.code, SplineErrorBadType);

    Spline* closed = SplineCreate(3, SplineTypeClosed, points.data());
    ASSERT_NE(closed, nullptr);
    // A closed spline stores three control points beyond those given, 3 + 3 = 6, where an open one
    // stores two.
    EXPECT_EQ(closed->controlPointCount, 6);
    EXPECT_EQ(closed->objectType, 12);
    SplineDestroy(closed);
}

TEST_F(SplineTest, UserPointsAreReadAndChangedByIndex) {
    std::vector<Vector3> points = Wave(5);
    Spline* spline = SplineCreate(5, SplineTypeOpen, points.data());
    Vector3 point{};
    // Index 4 is the last of five user points. It must come back exactly as it was given, not as a
    // value recomputed from the curve.
    EXPECT_EQ(SplineGetControlPoint(spline, 4, &point), &point);
    EXPECT_THAT(point, VectorEq(points[4]));
    // One index just past the end and one just below the start. Getter and setter both answer null
    // and raise the same error.
    for (const std::int32_t index : {5, -1}) {
        EXPECT_EQ(SplineGetControlPoint(spline, index, &point), nullptr);
        EXPECT_EQ(Pending().code, ErrorInvalidMode) << "control point out of range";
        EXPECT_EQ(SplineSetControlPoint(spline, index, &point), nullptr);
        EXPECT_EQ(Pending().code, ErrorInvalidMode);
    }

    const Vector3 moved{6.0f, 9.0f, -4.0f};
    // Changing one user point refits the curve: point 2 of 5 sits at 0.5 and must now be met at
    // its new place, while point 1 at 0.25 is still met at its old one. Altering a stored control
    // point alone would not give both.
    EXPECT_EQ(SplineSetControlPoint(spline, 2, &moved), spline);
    EXPECT_THAT(At(spline, 0.5f), VectorNear(moved, 2e-5f));
    EXPECT_THAT(At(spline, 0.25f), VectorNear(points[1], 2e-5f));

    // The original gets a name so that the clone's empty one, checked below, shows that names are
    // not carried over.
    std::snprintf(spline->name, sizeof spline->name, "%s", "path");
    Spline* clone = SplineClone(spline);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->type, spline->type);
    EXPECT_EQ(clone->controlPointCount, spline->controlPointCount);
    // The loop runs over the stored count, so it covers the derived control points and not just
    // the five user points. The user points are a separate array, checked through the moved one.
    for (std::int32_t i = 0; i < spline->controlPointCount; ++i) {
        EXPECT_THAT(SplineControlPoints(clone)[i], VectorEq(SplineControlPoints(spline)[i]));
    }
    EXPECT_THAT(clone->userPoints[2], VectorEq(moved));
    EXPECT_EQ(clone->name[0], '\0');
    SplineDestroy(clone);
    SplineDestroy(spline);
}

TEST_F(SplineTest, TangentsAndMatricesFollowTheCurve) {
    // Four points one unit apart on x: the middle of the curve is x = 1.5 and the direction is +x
    // throughout, so the results can be written down by hand.
    const std::vector<Vector3> line = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}};
    Spline* straight = SplineCreate(4, SplineTypeOpen, line.data());
    Vector3 position{};
    Vector3 tangent{};
    SplineFindPosition(straight, SplinePathUniform, 0.5f, &position, &tangent);
    EXPECT_THAT(position, VectorNear(Vector3{1.5f, 0.0f, 0.0f}, 1e-5f));
    // The points span three units, but the tangent comes back with length 1. Directions are given
    // a wider tolerance than positions.
    EXPECT_THAT(tangent, VectorNear(Vector3{1.0f, 0.0f, 0.0f}, 1e-3f));
    // The up hint is five units long on purpose; the matrix's up axis must still have length 1.
    const Vector3 up{0.0f, 5.0f, 0.0f};
    Matrix m{};
    EXPECT_EQ(SplineFindMatrix(straight, SplinePathUniform, 0.5f, &up, &m), 0.0f) << "a straight line does not bend";
    EXPECT_THAT(m.at, VectorNear(Vector3{1.0f, 0.0f, 0.0f}, 1e-3f));
    EXPECT_THAT(m.up, VectorNear(Vector3{0.0f, 1.0f, 0.0f}, 1e-3f));
    // Right is up × at: (0, 1, 0) × (1, 0, 0) = (0, 0, -1). Swapping the operands would flip the
    // sign.
    EXPECT_THAT(m.right, VectorNear(Vector3{0.0f, 0.0f, -1.0f}, 1e-3f));
    // With a tolerance of zero, both calls must give the identical position for the same
    // parameter.
    EXPECT_THAT(m.position, VectorNear(position, 0.0f));
    EXPECT_EQ(m.flags & MatrixTypeMask, static_cast<std::uint32_t>(MatrixTypeNormal | MatrixTypeOrthogonal));
    Pending();

    // Without an up vector a bend in the ground plane stands the matrix upright.
    const std::vector<Vector3> arc = {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 1.0f}, {4.0f, 0.0f, 0.0f}, {6.0f, 0.0f, -3.0f}};
    // The arc's points all have y = 0, so the direction stays horizontal and the bend's own normal
    // runs along y. The matrix can take its up axis from the bend when no hint is given.
    Spline* bent = SplineCreate(4, SplineTypeOpen, arc.data());
    EXPECT_GT(SplineFindMatrix(bent, SplinePathUniform, 0.4f, nullptr, &m), 0.0f);
    // The absolute value is taken because the bend's normal may point up or down, depending on
    // which way the curve turns.
    EXPECT_NEAR(std::fabs(m.up.y), 1.0f, 1e-3f);
    EXPECT_NEAR(m.at.y, 0.0f, 1e-6f);
    EXPECT_NEAR(Vector3Dot(m.right, m.at), 0.0f, 1e-3f);

    for (Spline* spline : {straight, bent}) {
        SplineDestroy(spline);
    }
}

// A curve shrunk to one point has no direction to normalise, so fixed axes must come back.
// Positions far from the origin matter because rounding in the blended points can leave tiny
// differences there, and normalising those would yield an arbitrary direction: near 1234.5,
// neighbouring floats are about 0.00012 apart.
TEST_F(SplineTest, WherePointsCoincideTheFixedAxesStandInWhereverTheyLie) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::int32_t count;
        Vector3 at;
    };
    const Case cases[] = {
        {"open, at the origin", SplineTypeOpen, 4, {0.0f, 0.0f, 0.0f}},
        {"open, far off", SplineTypeOpen, 6, {1234.5f, -87.25f, 3.3f}},
        {"closed, one point", SplineTypeClosed, 1, {-512.7f, 40.1f, 999.9f}},
        {"closed, far off", SplineTypeClosed, 5, {0.1f, 700.3f, -0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes `count` copies of the one position, so that no two control points differ.
        const std::vector<Vector3> still(static_cast<std::size_t>(c.count), c.at);
        Spline* point = SplineCreate(c.count, c.type, still.data());
        for (const float u : {0.0f, 0.3f, 0.77f, 1.0f}) {
            SCOPED_TRACE(u);
            Vector3 position{};
            Vector3 tangent{};
            SplineFindPosition(point, SplinePathUniform, u, &position, &tangent);
            // The tangent falls back to +y while the matrix's at axis below falls back to +z, so
            // neither result can be derived from the other in this case.
            EXPECT_THAT(tangent, VectorEq(Vector3{0.0f, 1.0f, 0.0f}));
            Matrix m{};
            // Zero and not -1: a curve without extent counts as one that does not bend, not as a
            // failed call.
            EXPECT_EQ(SplineFindMatrix(point, SplinePathUniform, u, nullptr, &m), 0.0f);
            EXPECT_THAT(m.at, VectorEq(Vector3{0.0f, 0.0f, 1.0f}));
            EXPECT_THAT(m.up, VectorEq(Vector3{0.0f, 1.0f, 0.0f}));
            EXPECT_THAT(m.right, VectorEq(Vector3{1.0f, 0.0f, 0.0f}));
            // The position may be off by the rounding of far coordinates, hence a wider tolerance
            // than for the exact axes.
            EXPECT_THAT(m.position, VectorNear(c.at, 1e-3f));
            Pending();
        }
        SplineDestroy(point);
    }
    // A point moved onto the others makes the curve one point too.
    std::vector<Vector3> points(4, Vector3{50.0f, 60.0f, 70.0f});
    points[2] = {51.0f, 60.0f, 70.0f};
    Spline* spline = SplineCreate(4, SplineTypeOpen, points.data());
    // Point 2 starts one unit away from the others, so the spline is created with a real extent.
    // Moving it back must bring in the fixed axes, which shows that the coincidence is noticed
    // after a change and not just at creation.
    SplineSetControlPoint(spline, 2, &points[0]);
    Vector3 position{};
    Vector3 tangent{};
    SplineFindPosition(spline, SplinePathUniform, 0.6f, &position, &tangent);
    EXPECT_THAT(tangent, VectorEq(Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_THAT(position, VectorNear(points[0], 1e-4f));
    SplineDestroy(spline);
}

} // namespace
} // namespace enginetest
