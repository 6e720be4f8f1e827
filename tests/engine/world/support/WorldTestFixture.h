#pragma once

#include "engine/core/base/RenderDevice.h"
#include "engine/core/camera/Camera.h"
#include "engine/core/frame/Frame.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/plugin/WorldPlugin.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

namespace enginetest {

// The engine started on the scripted device with the world plugin attached; cameras may begin and end their
// updates.
class WorldTest : public EngineTest {
protected:
    void SetUp() override {
        for (engine::StandardFunctionSlot slot : {engine::SlotCameraBeginUpdate, engine::SlotCameraEndUpdate}) {
            TheScriptedDevice().standardFunctions[slot] = [](void*, void*, std::int32_t) { return 1; };
        }
        ASSERT_TRUE(StartEngineOnScriptedDevice([] { return engine::WorldPluginAttach() != 0; }));
    }

    // A camera on a frame of its own at `position`, looking along +z through a narrow window.
    static engine::Camera* MakeCamera(const engine::Vector3& position, float window = 0.1f) {
        engine::Camera* camera = engine::CameraCreate();
        engine::EngineFrame* frame = engine::FrameCreate();
        engine::ObjectSetFrame(&camera->object, frame);
        engine::FrameTranslate(frame, &position, engine::MatrixCombineReplace);
        const engine::Vector2 view{window, window};
        engine::CameraSetViewWindow(camera, &view);
        engine::CameraSetFarClipPlane(camera, 1000.0f);
        return camera;
    }

    static void DestroyCamera(engine::Camera* camera) {
        engine::EngineFrame* frame = camera->object.parent;
        engine::CameraDestroy(camera);
        engine::FrameDestroy(frame);
    }

    // A geometry of four points a unit from `centre` in x and y, whose sphere has radius 1.001.
    static engine::Geometry* MakePointGeometry(float radius = 1.0f) {
        engine::Geometry* geometry = engine::GeometryCreate(4, 0, engine::GeometryPositions);
        engine::Vector3* positions = geometry->morphTargets[0].positions;
        positions[0] = {radius, 0.0f, 0.0f};
        positions[1] = {-radius, 0.0f, 0.0f};
        positions[2] = {0.0f, radius, 0.0f};
        positions[3] = {0.0f, -radius, 0.0f};
        engine::MorphTargetCalcBoundingSphere(&geometry->morphTargets[0], &geometry->morphTargets[0].sphere);
        return geometry;
    }

    // A clump with one atomic of a point geometry at `position`.
    static engine::Clump* MakeClump(const engine::Vector3& position, float radius = 1.0f) {
        engine::Clump* clump = engine::ClumpCreate();
        engine::EngineFrame* frame = engine::FrameCreate();
        engine::FrameTranslate(frame, &position, engine::MatrixCombineReplace);
        engine::ClumpSetFrame(clump, frame);
        engine::Atomic* atomic = engine::AtomicCreate();
        engine::Geometry* geometry = MakePointGeometry(radius);
        engine::AtomicSetGeometry(atomic, geometry, 0);
        engine::GeometryDestroy(geometry);
        engine::AtomicSetFrame(atomic, frame);
        engine::ClumpAddAtomic(clump, atomic);
        return clump;
    }

    static engine::Atomic* FirstAtomic(engine::Clump* clump) { return engine::AtomicOfClumpLink(clump->atomics.next); }
};

} // namespace enginetest
