/*
 * Renders small scenes through the default world pipelines and compares single pixels, device
 * states or error counts with worked-out values. The fixture starts the engine full screen, makes
 * an empty world with the camera in it, and collects the models and lights a test adds. Draw
 * renders one frame of whichever world the camera is in, so some tests build a second world and
 * move the camera, and if need be the models, over to it and back before tear-down. Two tests draw
 * the same scene twice, first with the pipelines in place and then with the software-lit ones set
 * as defaults, and compare the results.
 */
#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/states/RenderStates.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/pipeline/PipelineModule.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/material/Material.h"
#include "engine/world/pipelines/DX7SubmitWithLight.h"
#include "engine/world/pipelines/InstanceRecords.h"
#include "engine/world/pipelines/WorldPipelines.h"
#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/toolkits/Png.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TransformState.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/engine/world/support/HandMadeMeshHeader.h"
#include "tests/engine/world/support/WorldScene.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/formats/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using namespace scene;

// The default world pipelines drawing generated models and a generated world on a real device.
class WorldPipelinesGlTest : public ::testing::Test {
protected:
    // The engine must run before anything else here is made. The PNG format and the image path
    // have to be set before a test reads its texture.
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, [] { return WorldPluginAttach() != 0; }));
        ASSERT_EQ(PngRegisterFileFormat(), 1);
        ASSERT_NE(ImageSetPath("textures\\"), nullptr);
        // The high corner comes first, then the low one: 100 units each way from the origin.
        const BBox everywhere{{100.0f, 100.0f, 100.0f}, {-100.0f, -100.0f, -100.0f}};
        world_ = WorldCreate(&everywhere);
        WorldAddCamera(world_, rig_.Camera());
        material_ = MaterialCreate();
    }

    // Takes things apart in reverse: models, lights and camera leave the world before it is
    // destroyed, and the engine stops last because the destroy calls still need it.
    void TearDown() override {
        for (Clump* clump : clumps_) {
            WorldRemoveClump(world_, clump);
            ClumpDestroy(clump);
        }
        DestroyLights(world_, lights_);
        MaterialDestroy(material_);
        WorldRemoveCamera(world_, rig_.Camera());
        WorldDestroy(world_);
        rig_.Stop();
    }

    // Takes over the caller's reference to the geometry. The clump keeps it alive, so a test may
    // go on using the pointer until TearDown.
    void AddModel(Geometry* geometry) {
        Clump* clump = MakeSingleClump(geometry);
        GeometryDestroy(geometry);
        WorldAddClump(world_, clump);
        clumps_.push_back(clump);
    }

    // A light of the world on a frame of its own; a directional light shines along the frame's z.
    void AddLight(std::uint8_t type, const LightColor& color) {
        Light* light = LightCreate(type);
        EngineFrame* frame = FrameCreate();
        LightSetFrame(light, frame);
        LightSetColor(light, &color);
        WorldAddLight(world_, light);
        lights_.push_back(light);
    }

    // A material textured with a yellow PNG the test writes; null when the texture cannot be read.
    Material* YellowTexturedMaterial() const {
        folder_.WriteFile("textures/yellow.png", datakit::PngFile(datakit::Picture(4, 4, 0xFFFF00)));
        EngineTexture* texture = TextureRead("yellow", nullptr);
        if (texture == nullptr) {
            return nullptr;
        }
        Material* material = MaterialCreate();
        MaterialSetTexture(material, texture);
        // The material holds the texture by now, so the local reference can go.
        TextureDestroy(texture);
        return material;
    }

    static void DestroyLights(EngineWorld* world, const std::vector<Light*>& lights) {
        for (Light* light : lights) {
            WorldRemoveLight(world, light);
            // Fetched while the light still exists: the frame is not destroyed with the light, and
            // afterwards nothing would lead to it.
            EngineFrame* frame = LightGetFrame(light);
            LightDestroy(light);
            FrameDestroy(frame);
        }
    }

    // One frame of the camera's world, its sectors and the atomics tied to them, through the current pipelines.
    // `around` runs just before the render with true and just after it with false.
    std::vector<std::uint32_t> Draw(const std::function<void(bool)>& around = {}) {
        // The order matters: matrices are brought up to date first, since the sector list is built
        // from the camera's place, and the list must be ready before the world is rendered.
        FrameSyncDirty();
        CameraBuildSectorList(rig_.Camera());
        EXPECT_TRUE(rig_.Begin(kClear));
        RenderStateSet(RenderStateCullMode, 1);
        // Asked of the camera and not taken from world_, because some tests move the camera into a
        // world of their own.
        EngineWorld* world = CameraGetWorld(rig_.Camera());
        if (around) {
            around(true);
        }
        EXPECT_EQ(WorldRender(world), world);
        if (around) {
            around(false);
        }
        // Read before the frame ends, while the picture is still the one just drawn.
        std::vector<std::uint32_t> pixels = rig_.Pixels();
        EXPECT_TRUE(rig_.End());
        return pixels;
    }

    // Compares with a tolerance per channel, by default 6 levels, as rasterising and filtering may
    // round.
    static ::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, std::int32_t tolerance = 6) {
        return platform::d3d::testing::ColourNear(actual, expected, tolerance);
    }

    testsupport::FixtureFolder folder_;
    // Declared after folder_, whose path it needs. Members are destroyed in reverse, so the
    // current folder is restored before folder_ goes.
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    CameraRig rig_;
    EngineWorld* world_ = nullptr;
    Material* material_ = nullptr;
    std::vector<Clump*> clumps_;
    std::vector<Light*> lights_;
};

TEST_F(WorldPipelinesGlTest, APreLitModelDrawsItsColoursTexturedAndModulated) {
    Material* textured = YellowTexturedMaterial();
    ASSERT_NE(textured, nullptr);
    Material* grey = MaterialCreate();
    grey->color = {128, 128, 128, 255};
    const Rgba preLit{200, 100, 50, 255};
    // Positive x lies on the left of the picture, so the quad at 2.5 is the one read at kLeftX.
    AddModel(MakeFacingQuad(2.5f, 0.0f, kDepth, kHalf, GeometryPreLit | GeometryTextured, preLit, textured));
    AddModel(MakeFacingQuad(0.0f, 0.0f, kDepth, kHalf, GeometryPreLit, preLit, material_));
    AddModel(MakeFacingQuad(-2.5f, 0.0f, kDepth, kHalf, GeometryPreLit | GeometryModulateMaterialColor, preLit, grey));
    MaterialDestroy(textured);
    MaterialDestroy(grey);
    const auto pixels = Draw();
    // Yellow is full red and green without blue: {200, 100, 50} keeps 200 and 100 (0xC8, 0x64) and
    // loses its blue.
    EXPECT_TRUE(Near(PixelAt(pixels, kLeftX, kCentreY), 0xC86400)) << "pre-lit colour times the yellow texture";
    EXPECT_TRUE(Near(PixelAt(pixels, kMiddleX, kCentreY), 0xC86432)) << "the pre-lit colour";
    // 200 x 128 >> 8 = 100 (0x64), and likewise 50 (0x32) and 25 (0x19).
    EXPECT_TRUE(Near(PixelAt(pixels, kRightX, kCentreY), 0x643219)) << "halved by the grey material";
    EXPECT_TRUE(Near(PixelAt(pixels, kMiddleX, 100), kClear & 0xFFFFFF));
}

TEST_F(WorldPipelinesGlTest, DeviceLightsAddAmbientAndDirectionalLight) {
    AddModel(MakeFacingQuad(0.0f, 0.0f, kDepth, kHalf, GeometryLit | GeometryNormals, {}, material_));
    AddLight(LightAmbient, {0.2f, 0.2f, 0.2f, 1.0f});
    AddLight(LightDirectional, {0.6f, 0.0f, 0.0f, 1.0f});
    const auto pixels = Draw();
    // Red is (0.2 + 0.6) x 255 = 204 (0xCC); green and blue have only the ambient 0.2 x 255 = 51
    // (0x33). The quad faces the light squarely, so the directional part counts in full.
    EXPECT_TRUE(Near(PixelAt(pixels, kMiddleX, kCentreY), 0xCC3333));
}

TEST_F(WorldPipelinesGlTest, AGeneratedWorldDrawsItsSector) {
    Material* blue = MaterialCreate();
    // White, so the blue in the picture comes from the sector's pre-lit colour alone.
    blue->color = {255, 255, 255, 255};
    EngineWorld* scene =
        MakeQuadWorld(0.0f, 0.0f, kDepth, kHalf, GeometryPreLit | GeometryNormals, {0, 128, 255, 255}, blue);
    MaterialDestroy(blue);
    // The camera has to leave one world before it joins the other; Draw then finds the new world
    // through it.
    WorldRemoveCamera(world_, rig_.Camera());
    WorldAddCamera(scene, rig_.Camera());
    const auto pixels = Draw();
    // A sector's matrix is the identity: the device's world transform is never touched for it.
    platform::d3d::Matrix marker = platform::d3d::Matrix::Identity();
    marker.m[3][0] = 42.0f;
    platform::d3d::Matrix after;
    Draw([&](bool before) {
        if (before) {
            // Set on the device directly, behind the engine's back, so that a write by the render
            // would replace the marker and be noticed.
            rig_.Device().SetTransform(platform::d3d::TransformState::World, marker);
        } else {
            rig_.Device().GetTransform(platform::d3d::TransformState::World, after);
            // Clears the marker through the engine once it has been read back, so that it does not
            // move what is drawn later.
            D3D7SetWorldTransform(nullptr);
        }
    });
    EXPECT_EQ(after, marker);
    // The camera goes back to world_ before the scene is destroyed, since TearDown removes it from
    // there.
    WorldRemoveCamera(scene, rig_.Camera());
    WorldAddCamera(world_, rig_.Camera());
    WorldDestroy(scene);
    EXPECT_TRUE(Near(PixelAt(pixels, kMiddleX, kCentreY), 0x0080FF));
}

// The software-lit pipelines light and draw on the CPU what the device lights itself: the same scene drawn both
// ways agrees within 8 levels a channel (rounding of the lighting and of the rasterisers' edges aside).
TEST_F(WorldPipelinesGlTest, TheSoftwareLitPipelinesMatchTheDevicePath) {
    // Four quads cover the cases: textured, pre-lit and lit, and lit only as models in the upper
    // row, and a lit sector below them.
    Material* textured = YellowTexturedMaterial();
    ASSERT_NE(textured, nullptr);
    const Rgba preLit{40, 90, 160, 255};
    AddModel(MakeFacingQuad(2.5f, 1.5f, kDepth, kHalf, GeometryPreLit | GeometryTextured, preLit, textured));
    AddModel(
        MakeFacingQuad(0.0f, 1.5f, kDepth, kHalf, GeometryPreLit | GeometryLit | GeometryNormals, preLit, material_));
    AddModel(MakeFacingQuad(-2.5f, 1.5f, kDepth, kHalf, GeometryLit | GeometryNormals, {}, material_));
    MaterialDestroy(textured);
    EngineWorld* scene = MakeQuadWorld(0.0f, -1.5f, kDepth, kHalf, GeometryPreLit | GeometryNormals | GeometryLit,
                                       {30, 60, 90, 255}, material_);
    // Everything in the one world the camera draws.
    WorldRemoveCamera(world_, rig_.Camera());
    WorldAddCamera(scene, rig_.Camera());
    for (Clump* clump : clumps_) {
        WorldRemoveClump(world_, clump);
        WorldAddClump(scene, clump);
    }
    // Kept apart from lights_, because these belong to the scene and must leave it before it is
    // destroyed, while TearDown works on world_.
    std::vector<Light*> sceneLights;
    for (const auto& [type, color] : {std::pair{LightAmbient, LightColor{0.2f, 0.25f, 0.3f, 1.0f}},
                                      std::pair{LightDirectional, LightColor{0.5f, 0.4f, 0.0f, 1.0f}}}) {
        Light* light = LightCreate(type);
        LightSetFrame(light, FrameCreate());
        LightSetColor(light, &color);
        WorldAddLight(scene, light);
        sceneLights.push_back(light);
    }
    const auto device = Draw();
    // Up to here the engine drew with the pipelines installed at start. The module's own defaults
    // are the software-lit ones, and all three kinds are switched so that no part of the second
    // picture is lit by the device.
    SetDefaultAtomicPipeline(PipelineModuleGetState()->atomics.defaults);
    SetDefaultWorldSectorPipeline(PipelineModuleGetState()->worldSectors.defaults);
    SetDefaultMaterialPipeline(PipelineModuleGetState()->materials.defaults);
    const auto software = Draw();
    DestroyLights(scene, sceneLights);
    // The models return to world_, where TearDown expects them.
    for (Clump* clump : clumps_) {
        WorldRemoveClump(scene, clump);
        WorldAddClump(world_, clump);
    }
    WorldRemoveCamera(scene, rig_.Camera());
    WorldAddCamera(world_, rig_.Camera());
    WorldDestroy(scene);
    const struct {
        const char* name;
        std::int32_t x;
        std::int32_t y;
    } points[] = {{"textured", kLeftX, 270},
                  {"pre-lit and lit", kMiddleX, 270},
                  {"lit", kRightX, 270},
                  {"sector", kMiddleX, 500},
                  {"background", 100, 100}};
    for (const auto& point : points) {
        // Three samples 40 pixels apart, so that a fault across the width of a quad shows and not
        // just one at its centre.
        for (std::int32_t dx : {-40, 0, 40}) {
            EXPECT_TRUE(Near(PixelAt(software, point.x + dx, point.y), PixelAt(device, point.x + dx, point.y), 8))
                << point.name << " at " << point.x + dx;
        }
    }
    // Red (0.2 + 0.5) x 255 = 178.5, green (0.25 + 0.4) x 255 = 165.75 and blue 0.3 x 255 = 76.5,
    // within the tolerance of 0xB3, 0xA5 and 0x4C.
    EXPECT_TRUE(Near(PixelAt(device, kRightX, 270), 0xB3A54C)) << "ambient plus directional";
    EXPECT_TRUE(Near(PixelAt(software, kLeftX, 270), 0x285A00)) << "pre-lit colour times the yellow texture";
    // The same light on top of {40, 90, 160}: red 218.5, green 255.75, which is capped at 255, and
    // blue 236.5.
    EXPECT_TRUE(Near(PixelAt(software, kMiddleX, 270), 0xDBFFED)) << "pre-lit colour plus the lights, green saturated";
}

// Point and spot lights are worked out per vertex in software, into a copy of the vertices that is drawn from memory.
// A light one unit in front of the quad's centre reaches each corner at a distance of the square root of 3 with the
// cosine 1 / sqrt(3): 255 x (1 / sqrt(3) - 1 / 10) = 121.7 on every corner.
TEST_F(WorldPipelinesGlTest, SoftwarePointAndSpotLightsColourTheVertices) {
    AddModel(MakeFacingQuad(0.0f, 0.0f, kDepth, kHalf, GeometryLit | GeometryNormals, {}, material_));
    struct Case {
        const char* name;
        std::uint8_t type;
        LightColor color;
        // Zero means that no cone angle is set, as for the point light.
        float coneDegrees;
        std::uint32_t expected;
    };
    // The corners lie at arccos(1 / sqrt(3)), about 54.7 degrees, from the light's axis. A cone of
    // 60 degrees takes them in, one of 30 does not. As the lighting is worked out at the corners
    // only, the narrow spot leaves the centre black too, although it points straight at it.
    for (const Case& c :
         {Case{"point", LightPoint, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0x797979},
          Case{"spot wide enough for the corners", LightSpot, {1.0f, 0.0f, 0.0f, 1.0f}, 60.0f, 0x790000},
          Case{"spot too narrow", LightSpot, {1.0f, 0.0f, 0.0f, 1.0f}, 30.0f, 0x000000}}) {
        SCOPED_TRACE(c.name);
        Light* light = LightCreate(c.type);
        EngineFrame* frame = FrameCreate();
        // One unit nearer to the camera than the quad, right in front of its centre.
        const Vector3 position{0.0f, 0.0f, kDepth - 1.0f};
        FrameTranslate(frame, &position, MatrixCombineReplace);
        LightSetFrame(light, frame);
        LightSetColor(light, &c.color);
        LightSetRadius(light, 10.0f);
        if (c.coneDegrees > 0.0f) {
            // The cone angle is given to the engine in radians.
            LightSetConeAngle(light, c.coneDegrees * 3.14159265f / 180.0f);
        }
        WorldAddLight(world_, light);
        const auto device = Draw();
        SetDefaultAtomicPipeline(PipelineModuleGetState()->atomics.defaults);
        SetDefaultMaterialPipeline(PipelineModuleGetState()->materials.defaults);
        const auto software = Draw();
        // Null brings back the pipelines used before, so that the next case's first picture is
        // again drawn the device's way.
        SetDefaultAtomicPipeline(nullptr);
        SetDefaultMaterialPipeline(nullptr);
        // Destroyed in each round and never put in lights_; otherwise the next case would be lit
        // by this light as well.
        DestroyLights(world_, {light});
        EXPECT_TRUE(Near(PixelAt(device, kMiddleX, kCentreY), c.expected, 3));
        EXPECT_TRUE(Near(PixelAt(software, kMiddleX, kCentreY), c.expected, 3));
    }
}

// Device lights need unit normals: the device renormalises them when the world matrix scales any of its axes.
TEST_F(WorldPipelinesGlTest, NormalsAreRenormalisedWhenAnyAxisIsScaled) {
    AddModel(MakeFacingQuad(0.0f, 0.0f, kDepth, kHalf, GeometryLit | GeometryNormals, {}, material_));
    // A light is needed because the state under test matters only to a lit draw.
    AddLight(LightDirectional, {1.0f, 1.0f, 1.0f, 1.0f});
    EngineFrame* frame = ClumpGetFrame(clumps_[0]);
    struct Case {
        const char* name;
        Vector3 scale;
        std::uint32_t expected;
    };
    for (const Case& c :
         {Case{"unscaled", {1.0f, 1.0f, 1.0f}, 0}, Case{"right scaled", {2.0f, 1.0f, 1.0f}, 1},
          Case{"only up scaled", {1.0f, 3.0f, 1.0f}, 1}, Case{"only at scaled", {1.0f, 1.0f, 0.5f}, 1}}) {
        SCOPED_TRACE(c.name);
        // Replaces the frame's matrix, so that the scale of one case does not multiply into the
        // next.
        FrameScale(frame, &c.scale, MatrixCombineReplace);
        // Neither of the expected values, so a query that fails to write is noticed.
        std::uint32_t normalize = 2;
        Draw([&](bool before) {
            if (before) {
                // Goes through the engine's state cache, not straight to the device: the cache
                // would otherwise still hold the old value and could drop the render's own change
                // as already made.
                D3D7SetRenderStateCached(platform::d3d::RenderState::NormalizeNormals, 0);
            } else {
                rig_.Device().GetRenderState(platform::d3d::RenderState::NormalizeNormals, normalize);
            }
        });
        EXPECT_EQ(normalize, c.expected);
    }
}

TEST_F(WorldPipelinesGlTest, ADrawTheDeviceRefusesIsCountedAndTheRenderStillSucceeds) {
    Geometry* geometry = MakeFacingQuad(0.0f, 0.0f, kDepth, kHalf, GeometryPreLit, {200, 100, 50, 255}, material_);
    GeometryAddMorphTarget(geometry); // keeps its buffer unoptimised, so that it can be locked
    // Both targets hold the same shape, so the added one changes how the buffer is kept but not
    // what is drawn.
    geometry->morphTargets[1] = geometry->morphTargets[0];
    AddModel(geometry);
    // With more than one morph target the instance record hangs on the atomic and not on the
    // geometry, so it is looked up there.
    Atomic* atomic = AtomicOfClumpLink(clumps_[0]->atomics.next);
    // The first frame builds the record and its vertex buffer, which can then be locked.
    Draw();
    ASSERT_NE(atomic->instanceData, nullptr);
    auto* record = static_cast<D3D7InstanceRecord*>(ResourceEntryData(atomic->instanceData));
    void* locked = nullptr;
    // The device refuses to draw from a locked buffer, which gives a draw that fails on demand.
    ASSERT_EQ(record->vertexBuffer->Lock(0, &locked, nullptr), platform::d3d::Results::Ok);
    const std::uint32_t before = DX7SubmitWithLightDeviceErrors();
    const auto pixels = Draw();
    // Unlocked before any check, so that later frames and tear-down find the buffer in its usual
    // state.
    record->vertexBuffer->Unlock();
    // The model has one mesh and so one draw, which fails once. Draw has already checked that
    // WorldRender still returned the world.
    EXPECT_EQ(DX7SubmitWithLightDeviceErrors(), before + 1);
    EXPECT_TRUE(Near(PixelAt(pixels, kMiddleX, kCentreY), kClear & 0xFFFFFF)) << "nothing drawn";
}

TEST_F(WorldPipelinesGlTest, APrimitiveKindWithoutADevicePrimitiveIsNotDrawn) {
    Geometry* geometry = MakeFacingQuad(0.0f, 0.0f, kDepth, kHalf, GeometryPreLit, {200, 100, 50, 255}, material_);
    AddModel(geometry);
    constexpr std::uint32_t kUnknownKind = 0x20;
    MeshHeader* own = geometry->meshHeader;
    // The same two triangles under an unknown kind. The serial differs from the geometry's own, so
    // a record made for the old header would not pass as current.
    HandMadeMeshHeader unknown(kUnknownKind, {{0, 1, 2, 0, 2, 3}}, material_, own->serial + 1);
    geometry->meshHeader = unknown.Get();
    const std::uint32_t before = DX7SubmitWithLightDeviceErrors();
    const auto pixels = Draw();
    geometry->meshHeader = own;
    // An unchanged count shows that the mesh was left out before the device was asked to draw it.
    EXPECT_EQ(DX7SubmitWithLightDeviceErrors(), before) << "skipped, not refused";
    EXPECT_TRUE(Near(PixelAt(pixels, kMiddleX, kCentreY), kClear & 0xFFFFFF));
}

// Global because the render callback is a plain function and has no argument to carry a counter.
std::int32_t renderCalls = 0;

// Counts the call and hands it on to the default render, so the picture stays the same with the
// callback in place.
std::int32_t CountingRender(PipelinePacket* packet, PipelineHeap* heap, Cluster* vertices, Cluster* indices,
                            MeshState* mesh) {
    ++renderCalls;
    return DX7SubmitWithLightDefaultRender(packet, heap, vertices, indices, mesh);
}

TEST_F(WorldPipelinesGlTest, TheSubmitNodeDrawsThroughItsRenderCallback) {
    AddModel(MakeFacingQuad(0.0f, 0.0f, kDepth, kHalf, GeometryPreLit, {200, 100, 50, 255}, material_));
    // The submit node is the first node of the default material pipeline, and the callback is set
    // on that shared node itself.
    PipelineNode* submit = &MaterialDefaultPipeline()->nodes[0];
    EXPECT_EQ(DX7SubmitWithLightGetRenderCallback(submit), DX7SubmitWithLightDefaultRender);
    EXPECT_EQ(DX7SubmitWithLightSetRenderCallback(submit, CountingRender), submit);
    renderCalls = 0;
    const auto pixels = Draw();
    // One model with one mesh reaches the node once per frame.
    EXPECT_EQ(renderCalls, 1);
    EXPECT_TRUE(Near(PixelAt(pixels, kMiddleX, kCentreY), 0xC86432));
    // Null puts the default render back, so that the shared node does not keep calling the counter
    // after this test.
    DX7SubmitWithLightSetRenderCallback(submit, nullptr);
    EXPECT_EQ(DX7SubmitWithLightGetRenderCallback(submit), DX7SubmitWithLightDefaultRender);
}

} // namespace
} // namespace enginetest
