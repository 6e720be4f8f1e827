/*
 * Checks the camera object against a scripted device: the frustum and view matrix it derives, its
 * depth mapping, its begin and end of an update, and its cloning with plugin data. Setters and
 * frame moves change the inputs; FrameSyncDirty, or the start of an update, then rebuilds planes,
 * corners and view matrix, and the tests read these directly or through sphere tests and mapped
 * points. Device calls end in recording functions that write to global lists, which SetUp clears
 * for each test. A second fixture starts the engine with a plugin attached, so that its cameras
 * carry an extra integer.
 */
#include "engine/core/camera/Camera.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineInstance.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/VectorMatchers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// Wide enough for expected values written to four digits: 0.7071 is about 0.00001 short of the
// true root of one half.
constexpr float kTolerance = 2e-4f;

// The device's camera functions: the slots called with the camera each was given; the refused ones fail.
std::vector<std::int32_t> slotsCalled;
std::vector<void*> camerasGiven;
// Global, like the two lists above, because the device's slots take plain functions that carry no
// state of their own.
std::set<std::int32_t> slotsRefused;

// The slot is a template argument because the call does not pass it on by name; each slot thus
// gets its own function that knows which one it is.
template <StandardFunctionSlot Slot>
std::int32_t Recorded(void*, void* camera, std::int32_t) {
    // Recorded before the refusal is decided, so a failed call shows in the lists too.
    slotsCalled.push_back(Slot);
    camerasGiven.push_back(camera);
    return slotsRefused.contains(Slot) ? 0 : 1;
}

class CameraTest : public EngineTest {
protected:
    void SetUp() override {
        slotsCalled.clear();
        camerasGiven.clear();
        slotsRefused.clear();
        // Set before the engine starts, so that the start already finds the two functions.
        TheScriptedDevice().standardFunctions = {{SlotCameraBeginUpdate, Recorded<SlotCameraBeginUpdate>},
                                                 {SlotCameraEndUpdate, Recorded<SlotCameraEndUpdate>}};
        ASSERT_TRUE(StartEngineOnScriptedDevice());
    }

    void TearDown() override {
        // Cameras go before the frame they hang on.
        for (Camera* camera : cameras_) {
            CameraDestroy(camera);
        }
        if (frame_ != nullptr) {
            FrameDestroy(frame_);
        }
    }

    // A camera of the given projection on a frame at the origin looking along +z, window (1, 1), synchronised.
    Camera* MakeCamera(CameraProjection projection, float nearPlane, float farPlane) {
        Camera* camera = CameraCreate();
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns a camera.
        EXPECT_NE(camera, nullptr);
        cameras_.push_back(camera);
        // Cameras made in one test share this frame, so moving it moves all of them.
        if (frame_ == nullptr) {
            frame_ = FrameCreate();
        }
        ObjectSetFrame(&camera->object, frame_);
        CameraSetProjection(camera, projection);
        CameraSetNearClipPlane(camera, nearPlane);
        CameraSetFarClipPlane(camera, farPlane);
        // The setters above leave the frustum to the synchronisation; without it the planes and
        // corners would not match the new clip planes.
        FrameSyncDirty();
        return camera;
    }

    static FrustumTestResult Test(const Camera* camera, Vector3 centre, float radius) {
        const FrustumSphere sphere{centre, radius};
        return CameraFrustumTestSphere(camera, &sphere);
    }

    // Where the view matrix puts a world point on the view window.
    static Vector2 OnWindow(const Camera* camera, const Vector3& point) {
        // The view matrix gives x and y still scaled by the distance in perspective, so they are
        // divided by z here; a parallel camera needs no division. A perspective point must not lie
        // at z = 0.
        Vector3 mapped;
        Vector3TransformPoints(&mapped, &point, 1, &camera->viewMatrix);
        if (camera->projection == CameraPerspective) {
            return {mapped.x / mapped.z, mapped.y / mapped.z};
        }
        return {mapped.x, mapped.y};
    }

    // What is listed here is destroyed in TearDown, so a test that destroys a camera itself has to
    // take it out first.
    std::vector<Camera*> cameras_;
    EngineFrame* frame_ = nullptr;
};

TEST_F(CameraTest, ANewCameraSeesNinetyDegreesInPerspectiveBetweenItsClipPlanes) {
    // Made without MakeCamera, which would overwrite the default projection and clip planes under
    // test.
    Camera* camera = CameraCreate();
    ASSERT_NE(camera, nullptr);
    cameras_.push_back(camera);
    EXPECT_EQ(camera->object.type, FramedObjectCamera);
    frame_ = FrameCreate();
    ObjectSetFrame(&camera->object, frame_);
    FrameSyncDirty();

    // A unit window at unit distance sees 45 degrees to each side; the clip planes lie at 0.05 and 10.
    const struct {
        // Each radius is smaller than the centre's distance from the nearest plane, so no case
        // crosses one. At (4.8, 0, 5) the right side is 0.2 / 1.414 = 0.14 away, more than 0.1,
        // hence inside; at 5.3 the centre is 0.21 beyond it, hence outside.
        const char* what;
        Vector3 centre;
        float radius;
        FrustumTestResult result;
    } cases[] = {
        {"ahead", {0.0f, 0.0f, 5.0f}, 0.1f, FrustumInside},
        {"just inside the right side", {4.8f, 0.0f, 5.0f}, 0.1f, FrustumInside},
        {"beyond the right side", {5.3f, 0.0f, 5.0f}, 0.1f, FrustumOutside},
        {"beyond the top", {0.0f, 5.3f, 5.0f}, 0.1f, FrustumOutside},
        {"just past the near clip", {0.0f, 0.0f, 0.2f}, 0.1f, FrustumInside},
        {"nearer than the near clip", {0.0f, 0.0f, 0.02f}, 0.01f, FrustumOutside},
        {"just before the far clip", {0.0f, 0.0f, 9.8f}, 0.1f, FrustumInside},
        {"beyond the far clip", {0.0f, 0.0f, 10.2f}, 0.1f, FrustumOutside},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Test(camera, c.centre, c.radius), c.result) << c.what;
    }

    // Both points lie on the ray (0.5, 0.25, 1), at distances 2 and 4.
    const Vector2 near = OnWindow(camera, {1.0f, 0.5f, 2.0f});
    const Vector2 far = OnWindow(camera, {2.0f, 1.0f, 4.0f});
    EXPECT_NEAR(near.x, far.x, kTolerance) << "in perspective, the points of one ray meet the window at one place";
    EXPECT_NEAR(near.y, far.y, kTolerance);
}

TEST_F(CameraTest, APerspectiveFrustumHasThePlanesAndCornersOfItsWindow) {
    const Camera* camera = MakeCamera(CameraPerspective, 1.0f, 2.0f);
    const FrustumPlane* planes = camera->frustumPlanes;
    // The normals point out of the frustum and distance is the normal times a point of the plane.
    // Plane 0 is the far one, (0, 0, 1) times (0, 0, 2) = 2; plane 1 is the near one, (0, 0, -1)
    // times (0, 0, 1) = -1.
    EXPECT_THAT(planes[0].normal, VectorNear(Vector3{0.0f, 0.0f, 1.0f}, kTolerance));
    EXPECT_NEAR(planes[0].distance, 2.0f, kTolerance);
    EXPECT_THAT(planes[1].normal, VectorNear(Vector3{0.0f, 0.0f, -1.0f}, kTolerance));
    EXPECT_NEAR(planes[1].distance, -1.0f, kTolerance);
    // The sides pass through the eye at the origin, so their distance is 0. The window is as wide
    // as its distance, which tilts them by 45 degrees and gives the two equal components.
    EXPECT_THAT(planes[2].normal, VectorNear(Vector3{-0.7071f, 0.0f, -0.7071f}, kTolerance));
    EXPECT_NEAR(planes[2].distance, 0.0f, kTolerance);
    EXPECT_THAT(planes[3].normal, VectorNear(Vector3{0.0f, 0.7071f, -0.7071f}, kTolerance));
    EXPECT_THAT(planes[4].normal, VectorNear(Vector3{0.7071f, 0.0f, -0.7071f}, kTolerance));
    EXPECT_THAT(planes[5].normal, VectorNear(Vector3{0.0f, -0.7071f, -0.7071f}, kTolerance));
    // These flags follow the signs of the normal: plane 2 has negative x and z, plane 4 a positive
    // x.
    EXPECT_EQ(planes[2].positiveX, 0);
    EXPECT_EQ(planes[2].positiveZ, 0);
    EXPECT_EQ(planes[4].positiveX, 1);

    // Corners 0 to 3 lie on the near plane and 4 to 7 on the far one, where the window has grown
    // from 1 to 2.
    EXPECT_THAT(camera->frustumCorners[0], VectorNear(Vector3{1.0f, 1.0f, 1.0f}, kTolerance));
    EXPECT_THAT(camera->frustumCorners[2], VectorNear(Vector3{-1.0f, -1.0f, 1.0f}, kTolerance));
    EXPECT_THAT(camera->frustumCorners[5], VectorNear(Vector3{-2.0f, 2.0f, 2.0f}, kTolerance));
    EXPECT_THAT(camera->frustumBoundBox.sup, VectorNear(Vector3{2.0f, 2.0f, 2.0f}, kTolerance));
    EXPECT_THAT(camera->frustumBoundBox.inf, VectorNear(Vector3{-2.0f, -2.0f, 1.0f}, kTolerance));

    EXPECT_EQ(Test(camera, {0.0f, 0.0f, 1.5f}, 0.1f), FrustumInside);
    // The centre is 0.05 beyond the far plane, less than the radius of 0.1, so the sphere reaches
    // both sides.
    EXPECT_EQ(Test(camera, {0.0f, 0.0f, 2.05f}, 0.1f), FrustumCrossing);
    // The side plane is (5 - 1.5) / 1.414 = 2.5 away, more than the radius of 1.
    EXPECT_EQ(Test(camera, {5.0f, 0.0f, 1.5f}, 1.0f), FrustumOutside);
    EXPECT_EQ(Test(camera, {0.0f, 0.0f, 0.5f}, 0.1f), FrustumOutside) << "in front of the near plane";
}

TEST_F(CameraTest, TheViewMatrixMapsTheWindowOntoZeroToOne) {
    const Camera* camera = MakeCamera(CameraPerspective, 1.0f, 2.0f);
    const Vector2 centre = OnWindow(camera, {0.0f, 0.0f, 1.5f});
    EXPECT_NEAR(centre.x, 0.5f, kTolerance);
    EXPECT_NEAR(centre.y, 0.5f, kTolerance);
    // The right and up corner of the window is the window's top left: screen x grows to the left of the right
    // vector, screen y downwards.
    for (const Vector3& corner : {camera->frustumCorners[0], camera->frustumCorners[4]}) {
        // Corners (1, 1, 1) and (2, 2, 2) lie on one ray and meet in one point. With a unit window
        // the mapping is 0.5 - x / (2z), here 0.5 - 0.5 = 0 for both.
        const Vector2 onWindow = OnWindow(camera, corner);
        EXPECT_NEAR(onWindow.x, 0.0f, kTolerance);
        EXPECT_NEAR(onWindow.y, 0.0f, kTolerance);
    }
    // The opposite corner, (-2, -2, 2), gives 0.5 + 0.5 = 1 on both axes.
    const Vector2 farCorner = OnWindow(camera, camera->frustumCorners[6]);
    EXPECT_NEAR(farCorner.x, 1.0f, kTolerance);
    EXPECT_NEAR(farCorner.y, 1.0f, kTolerance);
}

TEST_F(CameraTest, AParallelFrustumIsABoxWithOpposedSides) {
    const Camera* camera = MakeCamera(CameraParallel, 1.0f, 2.0f);
    const FrustumPlane* planes = camera->frustumPlanes;
    // Parallel sides do not meet in the eye: each stands at the window's half width, so the
    // distance is 1 where the perspective camera had 0.
    EXPECT_THAT(planes[2].normal, VectorNear(Vector3{-1.0f, 0.0f, 0.0f}, kTolerance));
    EXPECT_NEAR(planes[2].distance, 1.0f, kTolerance);
    EXPECT_THAT(planes[4].normal, VectorNear(Vector3{1.0f, 0.0f, 0.0f}, kTolerance));
    EXPECT_NEAR(planes[4].distance, 1.0f, kTolerance);
    EXPECT_THAT(planes[5].normal, VectorNear(Vector3{0.0f, -1.0f, 0.0f}, kTolerance));
    // The far corner keeps the near one's x and y, since nothing widens with distance.
    EXPECT_THAT(camera->frustumCorners[4], VectorNear(Vector3{1.0f, 1.0f, 2.0f}, kTolerance));

    EXPECT_EQ(Test(camera, {0.5f, 0.0f, 1.5f}, 0.1f), FrustumInside);
    EXPECT_EQ(Test(camera, {1.05f, 0.0f, 1.5f}, 0.1f), FrustumCrossing);
    EXPECT_EQ(Test(camera, {3.0f, 0.0f, 1.5f}, 1.0f), FrustumOutside);
    // Without the division, x = -1 maps to 0.5 + 0.5 = 1 whatever the depth.
    const Vector2 corner = OnWindow(camera, {-1.0f, -1.0f, 1.5f});
    EXPECT_NEAR(corner.x, 1.0f, kTolerance);
    EXPECT_NEAR(corner.y, 1.0f, kTolerance);
}

TEST_F(CameraTest, TheFrustumFollowsTheFrameAtTheNextSynchronisation) {
    Camera* camera = MakeCamera(CameraPerspective, 1.0f, 2.0f);
    const Vector3 along{0.0f, 0.0f, 10.0f};
    FrameTranslate(frame_, &along, MatrixCombineReplace);
    // The move has only marked the frame dirty; the camera still holds the planes of its old
    // place.
    EXPECT_NEAR(camera->frustumPlanes[0].distance, 2.0f, kTolerance) << "not before the synchronisation";
    FrameSyncDirty();
    // Far plane: the frame's 10 plus the clip distance of 2. The range seen is now 11 to 12, so
    // 11.5 lies inside.
    EXPECT_NEAR(camera->frustumPlanes[0].distance, 12.0f, kTolerance);
    EXPECT_EQ(Test(camera, {0.0f, 0.0f, 11.5f}, 0.1f), FrustumInside);

    const Vector2 wide{2.0f, 2.0f};
    CameraSetViewWindow(camera, &wide);
    // The reciprocal changes at once, while the corners wait for the synchronisation: the near
    // corner then is 2 x 1 to the side and 10 + 1 ahead.
    EXPECT_EQ(camera->recipViewWindow.x, 0.5f);
    FrameSyncDirty();
    EXPECT_THAT(camera->frustumCorners[0], VectorNear(Vector3{2.0f, 2.0f, 11.0f}, kTolerance));
}

TEST_F(CameraTest, AViewOffsetMovesTheEyeButNotTheWindowAtUnitDistance) {
    Camera* camera = MakeCamera(CameraPerspective, 1.0f, 2.0f);
    Vector3 centred[kFrustumCornerCount];
    // The next synchronisation overwrites the camera's corners, so the centred ones are copied
    // first.
    std::memcpy(centred, camera->frustumCorners, sizeof centred);
    const Vector2 offset{0.5f, 0.25f};
    CameraSetViewOffset(camera, &offset);
    FrameSyncDirty();
    // The near plane lies at distance 1, the very place where the offset leaves the window alone.
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_THAT(camera->frustumCorners[i], VectorNear(centred[i], kTolerance)) << "near corner " << i;
    }
    // From distance 1 to 2 each far corner moves by the eye's offset O = (-0.5, 0.25, 0) away from where it was.
    EXPECT_THAT(camera->frustumCorners[4], VectorNear(Vector3{2.5f, 1.75f, 2.0f}, kTolerance));
    const Vector2 nearCorner = OnWindow(camera, camera->frustumCorners[0]);
    EXPECT_NEAR(nearCorner.x, 0.0f, kTolerance);
    EXPECT_NEAR(nearCorner.y, 0.0f, kTolerance);
}

TEST_F(CameraTest, ZScaleAndShiftSpanTheDevicesDepthRange) {
    Camera* camera = MakeCamera(CameraPerspective, 0.5f, 1200.0f);
    // In perspective, depth is linear in 1 / z. Between 1 / 0.5 = 2 and 1 / 1200 it has to rise by
    // about 0.9997, so zScale comes to about -0.5 and zShift to just over 1.
    EXPECT_NEAR(camera->zScale * (1.0f / 0.5f) + camera->zShift, 0.00009999f, 1e-7f);
    EXPECT_NEAR(camera->zScale * (1.0f / 1200.0f) + camera->zShift, 0.99980001f, 1e-6f);

    // The change of projection alone recomputes both values, with no synchronisation. Depth is now
    // linear in z, so the clip distances go in directly and zScale is about 0.9997 / 1199.5.
    CameraSetProjection(camera, CameraParallel);
    EXPECT_NEAR(camera->zScale * 0.5f + camera->zShift, 0.00009999f, 1e-6f);
    EXPECT_NEAR(camera->zScale * 1200.0f + camera->zShift, 0.99980001f, 1e-6f);
}

TEST_F(CameraTest, AnUnknownProjectionIsRefused) {
    Camera* camera = MakeCamera(CameraParallel, 1.0f, 2.0f);
    // One past the parallel mode is no known mode. The call returns null and the camera keeps the
    // projection it had.
    EXPECT_EQ(CameraSetProjection(camera, CameraParallel + 1), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidMode);
    EXPECT_EQ(camera->projection, CameraParallel);
}

TEST_F(CameraTest, AnUpdateBeginsAndEndsOnTheDeviceWithTheCameraCurrent) {
    constexpr RenderStateId kAnyState{6}; // the scripted device takes every state
    Camera* camera = MakeCamera(CameraPerspective, 1.0f, 2.0f);
    const Vector3 along{0.0f, 0.0f, 10.0f};
    FrameTranslate(frame_, &along, MatrixCombineReplace);
    // No FrameSyncDirty comes between the move and this call, so the far plane at 12 below shows
    // that the beginning of an update does it.
    ASSERT_EQ(CameraBeginUpdate(camera), camera);
    EXPECT_EQ(engineInstance->currentCamera, camera);
    EXPECT_NEAR(camera->frustumPlanes[0].distance, 12.0f, kTolerance) << "dirty frames were synchronised first";
    EXPECT_EQ(RenderStateSet(kAnyState, 1), 1);
    ASSERT_EQ(CameraEndUpdate(camera), camera);
    EXPECT_EQ(engineInstance->currentCamera, nullptr);
    EXPECT_EQ(slotsCalled, (std::vector<std::int32_t>{SlotCameraBeginUpdate, SlotCameraEndUpdate}));
    EXPECT_EQ(camerasGiven, (std::vector<void*>{camera, camera}));

    // The same call succeeded a moment ago; with no camera current it returns 0 and leaves an
    // error.
    EXPECT_EQ(RenderStateSet(kAnyState, 1), 0);
    EXPECT_EQ(PendingError(), ErrorNoCameraUpdate);
}

TEST_F(CameraTest, ADeviceFailureLeavesTheCameraCurrent) {
    Camera* camera = MakeCamera(CameraPerspective, 1.0f, 2.0f);
    slotsRefused = {SlotCameraBeginUpdate};
    EXPECT_EQ(CameraBeginUpdate(camera), nullptr);
    // A caller cannot take a null result to mean that no camera is current.
    EXPECT_EQ(engineInstance->currentCamera, camera);

    slotsRefused = {SlotCameraEndUpdate};
    EXPECT_EQ(CameraEndUpdate(camera), nullptr);
    EXPECT_EQ(engineInstance->currentCamera, camera);
    // With the refusal lifted, the same end succeeds. A failed end can therefore be repeated, and
    // no update is left open for TearDown.
    slotsRefused.clear();
    EXPECT_EQ(CameraEndUpdate(camera), camera);
}

TEST_F(CameraTest, DestroyingACameraTakesItOffItsFrame) {
    Camera* camera = MakeCamera(CameraPerspective, 1.0f, 2.0f);
    // Emptied before the camera goes, otherwise TearDown would destroy it a second time.
    cameras_.clear();
    CameraDestroy(camera);
    EXPECT_TRUE(LinkListIsEmpty(frame_->objects));
}

// A camera plugin that counts its constructions and copies the value it holds.
constexpr std::uint32_t kCountingPlugin = 0x7105;
// Negative until a registration succeeds; the three plugin functions are captureless and count in
// globals.
std::int32_t pluginOffset = -1;
std::int32_t constructed = 0;
std::int32_t destroyed = 0;

// Handed to the engine start rather than called by the test, so the registration comes before any
// camera is created.
bool AttachCountingPlugin() {
    pluginOffset = CameraRegisterPlugin(
        sizeof(std::int32_t), kCountingPlugin,
        [](void* object, std::int32_t offset, std::int32_t) -> void* {
            // The constructor also zeroes the integer, so a 42 in a clone has to come from the
            // copy function.
            ++constructed;
            *reinterpret_cast<std::int32_t*>(static_cast<std::byte*>(object) + offset) = 0;
            return object;
        },
        [](void* object, std::int32_t, std::int32_t) -> void* {
            ++destroyed;
            return object;
        },
        [](void* destination, const void* source, std::int32_t offset, std::int32_t) -> void* {
            *reinterpret_cast<std::int32_t*>(static_cast<std::byte*>(destination) + offset) =
                *reinterpret_cast<const std::int32_t*>(static_cast<const std::byte*>(source) + offset);
            return destination;
        });
    return pluginOffset >= 0;
}

class CameraPluginTest : public EngineTest {
protected:
    void SetUp() override {
        constructed = 0;
        destroyed = 0;
        ASSERT_TRUE(StartEngineOnScriptedDevice(AttachCountingPlugin));
    }

    // The plugin's integer lies inside the camera's own memory, pluginOffset bytes from its start.
    // That holds only for cameras created with the plugin attached.
    static std::int32_t& Block(Camera* camera) {
        return *reinterpret_cast<std::int32_t*>(reinterpret_cast<std::byte*>(camera) + pluginOffset);
    }
};

TEST_F(CameraPluginTest, ACloneSharesFrameAndRastersAndCopiesPluginData) {
    EXPECT_EQ(CameraGetPluginOffset(kCountingPlugin), pluginOffset);
    EXPECT_EQ(CameraValidatePlugins(), 1);
    Camera* camera = CameraCreate();
    ASSERT_NE(camera, nullptr);
    EngineFrame* frame = FrameCreate();
    ObjectSetFrame(&camera->object, frame);
    // The test just compares this pointer with the clone's, so any address that is not null will
    // do; the frame supplies one.
    camera->frameBuffer = reinterpret_cast<Raster*>(frame);
    const Vector2 window{0.75f, 0.5f};
    CameraSetViewWindow(camera, &window);
    // A far plane other than the default changes zScale, so the comparison below tells a copied
    // value from a fresh camera's.
    CameraSetFarClipPlane(camera, 300.0f);
    Block(camera) = 42;

    Camera* copy = CameraClone(camera);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->object.parent, frame);
    EXPECT_EQ(copy->frameBuffer, camera->frameBuffer);
    // The window's height of 0.5 has the reciprocal 2.
    EXPECT_EQ(copy->recipViewWindow.y, 2.0f);
    EXPECT_EQ(copy->farPlane, 300.0f);
    EXPECT_EQ(copy->zScale, camera->zScale);
    EXPECT_EQ(Block(copy), 42);
    // One construction for the original and one for the clone: a clone is constructed first and
    // filled by the copy function afterwards.
    EXPECT_EQ(constructed, 2);

    // Both cameras hang on the frame, so they go before it.
    CameraDestroy(copy);
    CameraDestroy(camera);
    EXPECT_EQ(destroyed, 2);
    FrameDestroy(frame);
}

} // namespace
} // namespace enginetest
