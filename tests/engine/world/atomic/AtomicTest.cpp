/*
 * Checks bounding spheres in model and world space, clump rendering, cloning and markers. The
 * models come from shared test helpers, and the tests destroy the clumps they make, which is the
 * only release the atomics get here. Rendering is observed by swapping an atomic's render callback
 * for one that puts the atomic in a list at file scope, emptied before each test.
 */
#include "tests/engine/world/support/TestModels.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <vector>

namespace enginetest {
namespace {

using engine::Atomic;
using engine::Clump;

// The render callback gets nothing but the atomic, so what it records has to live outside any test
// object.
std::vector<Atomic*> drawn;

Atomic* RecordRender(Atomic* atomic) {
    drawn.push_back(atomic);
    return atomic;
}

class AtomicTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        drawn.clear();
    }
};

TEST_F(AtomicTest, TheModelSphereFollowsTheMorphTargets) {
    Clump* clump = MakeClump({0.0f, 0.0f, 0.0f});
    Atomic* atomic = FirstAtomic(clump);
    engine::Geometry* geometry = atomic->geometry;
    engine::GeometryAddMorphTarget(geometry);
    // With the added target the geometry has two, so 0 and 1 are valid indices and 2 is the first
    // past the end. Target 0 keeps the helper model's radius of 1.001.
    geometry->morphTargets[1].sphere = {{2.0f, 0.0f, 0.0f}, 3.0f};
    struct Case {
        const char* name;
        std::int16_t start;
        std::int16_t end;
        float position;
        float radius;
    };
    // Halfway between the radii 1.001 and 3 is 2.0005. In the first two rows the position of 0.5
    // must have no effect on the result.
    const Case cases[] = {
        {"start and end 0: target 0's, not interpolated", 0, 0, 0.5f, 1.001f},
        {"an end at the target count: target 0's", 0, 2, 0.5f, 1.001f},
        {"halfway from 0 to 1", 0, 1, 0.5f, (1.001f + 3.0f) * 0.5f},
        {"start and end 1: target 1's", 1, 1, 0.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One atomic serves all the rows, so start, end and position are all set before the
        // update; a field left out would carry over from the row before.
        atomic->interpolation.startMorphTarget = c.start;
        atomic->interpolation.endMorphTarget = c.end;
        atomic->interpolation.position = c.position;
        engine::AtomicUpdateBoundingSphere(atomic);
        EXPECT_FLOAT_EQ(atomic->modelSphere.radius, c.radius);
    }
    engine::ClumpDestroy(clump);
}

TEST_F(AtomicTest, TheWorldSphereScalesWithItsFrameButNotWithARotation) {
    struct Case {
        const char* name;
        bool rotate;
        engine::Vector3 scale;
        float radius;
    };
    // From a base radius of 1.001, the scale of 2 gives 2.002 although the other two axes stay at
    // 1.
    const Case cases[] = {
        {"a frame scaled by 2 on one axis doubles the radius", false, {1.0f, 2.0f, 1.0f}, 2.002f},
        {"a rotation keeps it", true, {1.0f, 1.0f, 1.0f}, 1.001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clump* clump = MakeClump({5.0f, 0.0f, 0.0f});
        engine::EngineFrame* frame = engine::ClumpGetFrame(clump);
        engine::FrameScale(frame, &c.scale, engine::MatrixCombinePostConcat);
        if (c.rotate) {
            const engine::Vector3 axis{0.0f, 1.0f, 0.0f};
            engine::FrameRotate(frame, &axis, 30.0f, engine::MatrixCombinePostConcat);
        }
        // The sphere is reached through a pointer, so it is compared before the clump and its
        // atomic are destroyed.
        const engine::Sphere* sphere = engine::AtomicGetWorldBoundingSphere(FirstAtomic(clump));
        EXPECT_NEAR(sphere->radius, c.radius, 1e-3f);
        engine::ClumpDestroy(clump);
    }
}

TEST_F(AtomicTest, ClumpRenderDrawsEveryFlaggedAtomicWithoutCulling) {
    Clump* clump = MakeTestModel();
    std::vector<Atomic*> atomics;
    // The clump's own link is the head of a ring: the walk ends when it comes back to it.
    for (engine::EngineLink* link = clump->atomics.next; link != &clump->atomics; link = link->next) {
        atomics.push_back(engine::AtomicOfClumpLink(link));
        atomics.back()->render = RecordRender;
    }
    // Only the render bit is cleared; the cast narrows the int that ~ produces back to the flag
    // byte. Of atomics 0, 1 and 2 this leaves 0 and 2, drawn in list order.
    atomics[1]->object.flags &= static_cast<std::uint8_t>(~engine::AtomicRender);
    engine::ClumpRender(clump);
    EXPECT_EQ(drawn, (std::vector<Atomic*>{atomics[0], atomics[2]}));
    engine::ClumpDestroy(clump);
}

TEST_F(AtomicTest, AClonedClumpHasItsAtomicsInTheReverseOrderOnItsOwnFrames) {
    Clump* clump = MakeTestModel();
    Clump* copy = engine::ClumpClone(clump);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(engine::ClumpGetNumAtomics(copy), 3);
    Atomic* firstOfSource = FirstAtomic(clump);
    Atomic* lastOfCopy = engine::AtomicOfClumpLink(copy->atomics.previous);
    // The geometry is shared between the two clumps but the frames are not: the copy's atomic
    // hangs under the copy's own root frame.
    EXPECT_EQ(lastOfCopy->geometry, firstOfSource->geometry);
    EXPECT_NE(engine::AtomicGetFrame(lastOfCopy), engine::AtomicGetFrame(firstOfSource));
    EXPECT_EQ(engine::FrameGetRoot(engine::AtomicGetFrame(lastOfCopy)), engine::ClumpGetFrame(copy));
    EXPECT_EQ(engine::ClumpGetFrame(clump)->root, engine::ClumpGetFrame(clump)); // the source's links are back
    engine::ClumpDestroy(clump);
    engine::ClumpDestroy(copy);
}

TEST_F(AtomicTest, AClumpWhoseAtomicHasNoFrameIsNotCloned) {
    Clump* clump = MakeTestModel();
    // This atomic is never given a frame. Once added it goes with the clump, so there is no
    // separate destroy for it.
    Atomic* loose = engine::AtomicCreate();
    engine::ClumpAddAtomic(clump, loose);
    EXPECT_EQ(engine::ClumpClone(clump), nullptr);
    EXPECT_EQ(PendingError(), 5);
    engine::ClumpDestroy(clump);
}

TEST_F(AtomicTest, AMarkerIsOneAtomicOfASphereWhereAsked) {
    const engine::Vector3 where{1.0f, 2.0f, 3.0f};
    Clump* marker = engine::ClumpCreateMarker(&where, 4.0f);
    ASSERT_NE(marker, nullptr);
    ASSERT_EQ(engine::ClumpGetNumAtomics(marker), 1);
    const engine::Sphere* sphere = engine::AtomicGetWorldBoundingSphere(FirstAtomic(marker));
    EXPECT_EQ(sphere->centre.y, 2.0f);
    EXPECT_EQ(sphere->radius, 4.0f);
    EXPECT_EQ(engine::ClumpGetCallback(marker), nullptr);
    engine::ClumpDestroy(marker);
}

} // namespace
} // namespace enginetest
