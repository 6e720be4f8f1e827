/*
 * Renders a black quad under different lights and compares the middle pixel with worked-out
 * colours. Draw fills a LightScene and runs a pipeline of two nodes: the feed node supplies
 * vertices, mesh state and lights, and LitDraw sets up the lights and draws, writing its results
 * back into the same scene for the test to read. Some tests then query the device for the lights
 * it was given. The last test skips this pipeline and renders a real world, so that lights must
 * arrive through their sector ties.
 */
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/lights/DeviceLights.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightAttenuation.h"
#include "engine/world/lights/LightList.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/material/Material.h"
#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"
#include "platform/d3d/Fvf.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/engine/world/support/LightFeed.h"
#include "tests/engine/world/support/WorldScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace enginetest {
namespace {

using engine::Light;
using engine::LightColor;
using engine::Vector3;
namespace d3d = platform::d3d;

// Must match the layout of ObjectSpaceVertex as Quad fills it: position, normal, packed colour and
// two pairs of texture coordinates.
constexpr std::uint32_t kVertexFormat = d3d::Fvf::Xyz | d3d::Fvf::Normal | d3d::Fvf::Diffuse | d3d::Fvf::Tex2;
constexpr float kQuadDepth = 10.0f;
constexpr float kQuadHalf = 0.5f;
constexpr std::int32_t kCentreX = 512;
constexpr std::int32_t kCentreY = 384;
constexpr std::int32_t kTolerance = 2; // the rasteriser's interpolation of the corners

// Draws the packet as the submit node does: the lights of its list set up on the device or computed into the
// vertex colours, the ambient sum as the device's ambient colour, then the mesh, lit, with a white material.
std::int32_t LitDraw(engine::PipelineNode* node, const engine::PipelineNodeParameters* parameters) {
    // The node's data is the scene that Draw passed to PipelineExecute, so what is stored in it
    // here outlives the draw.
    auto& scene = *static_cast<LightScene*>(parameters->data);
    engine::PipelinePacket* packet = engine::PacketFetch();
    const auto* mesh = static_cast<const engine::MeshState*>(engine::PacketGetCluster(packet, 1)->data);
    float ambient[3] = {};
    std::int32_t count = 0;
    // Returns result bits, and fills in the number of device lights and the ambient sum. The limit
    // is asked for here, during the draw, because it is 0 outside a camera update.
    scene.results = engine::DX7SetUpLights(engine::PacketGetCluster(packet, 2), node, packet, mesh,
                                           engine::DX7MaxActiveLights(), &count, ambient);
    scene.deviceLights = count;
    engine::DX7EnableLights(count);
    d3d::Device* device = engine::D3D7GetDevice();
    // Clamps before converting, since a negative float has no defined unsigned value. 0.25 gives
    // 63.75 and so 63, 1.5 gives 255 and -1 gives 0.
    const auto channel = [](float value) {
        const float scaled = value * 255.0f;
        return scaled > 255.0f ? 255u : scaled > 0.0f ? static_cast<std::uint32_t>(scaled) : 0u;
    };
    // The sum counts only if the set-up reported an ambient light. For example (0.25, 0.5, 0.75)
    // packs to opaque 63, 127, 191, with red in the higher bits.
    const std::uint32_t packed =
        (scene.results & engine::DX7LightAmbient) == 0
            ? 0
            : 0xFF000000u | channel(ambient[0]) << 16 | channel(ambient[1]) << 8 | channel(ambient[2]);
    device->SetRenderState(d3d::RenderState::Ambient, packed);
    // White diffuse and ambient pass the light through unchanged, while black specular and
    // emissive add nothing, so the pixel shows the lights alone.
    d3d::Material material;
    material.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    material.specular = {0.0f, 0.0f, 0.0f, 1.0f};
    material.emissive = {0.0f, 0.0f, 0.0f, 1.0f};
    device->SetMaterial(material);
    // With culling off, the winding of the strip does not matter.
    device->SetRenderState(d3d::RenderState::CullMode, d3d::Cull::None);
    device->SetRenderState(d3d::RenderState::Lighting, 1);
    const engine::Cluster* vertices = engine::PacketGetCluster(packet, 0);
    device->DrawPrimitive(d3d::PrimitiveType::TriangleStrip, kVertexFormat, vertices->data, vertices->used, 0);
    // Lighting is switched off again so that it does not carry over into later draws.
    device->SetRenderState(d3d::RenderState::Lighting, 0);
    return 1;
}

// The order fixes the indices LitDraw uses with PacketGetCluster: 0 for vertices, 1 for the mesh
// state and 2 for the lights.
const engine::ClusterOfInterest kDrawClusters[] = {
    {&engine::ClusterObjSpace3DVertices, 0, 0}, {&engine::ClusterMeshState, 0, 0}, {&engine::ClusterLights, 0, 0}};
// One entry per cluster above, in the same order. Only the lights may be absent.
const engine::ClusterRequirement kDrawRequirements[] = {engine::ClusterRequired, engine::ClusterRequired,
                                                        engine::ClusterOptional};
// The 3 is the length of both arrays above and has to change with them.
engine::NodeDefinition litDraw{"LitDraw", LitDraw,       nullptr,           nullptr, nullptr, nullptr, nullptr, nullptr,
                               3,         kDrawClusters, kDrawRequirements, 0,       nullptr, 0,       0,       0};

// A black quad across the middle of the screen, facing the camera.
std::vector<engine::ObjectSpaceVertex> Quad() {
    std::vector<engine::ObjectSpaceVertex> quad;
    // Top row first and left to right within a row, which is the order a four-vertex triangle
    // strip needs to form a rectangle.
    for (const float y : {kQuadHalf, -kQuadHalf}) {
        for (const float x : {-kQuadHalf, kQuadHalf}) {
            // The normal points back along -z to the camera, and the opaque black vertex colour
            // means that any brightness in the picture comes from the lights.
            quad.push_back({{x, y, kQuadDepth}, {0.0f, 0.0f, -1.0f}, 0xFF000000u, 0.0f, 0.0f, 0.0f, 0.0f});
        }
    }
    return quad;
}

// Starts a device and builds the two-node pipeline for each test, and owns the lights that
// MakeLight creates. Tests call Draw for a picture and then read scene_ or the device.
class LightingGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, [] { return engine::WorldPluginAttach() != 0; }));
        pipeline_ = engine::PipelineCreate();
        // Fragments can be added only between locking and unlocking, and a null result from the
        // unlock means the pipeline cannot be run.
        engine::PipelineLock(pipeline_);
        // The feed node comes first because LitDraw reads the clusters it fills.
        ASSERT_NE(engine::LockedPipelineAddFragment(pipeline_, nullptr, {LightFeedNode(), &litDraw}), nullptr);
        ASSERT_NE(engine::LockedPipelineUnlock(pipeline_), nullptr);
        // The enabled count belongs to the engine and not to this fixture, so it is started afresh
        // for each test. A stale one would upset the switching of lights by difference.
        engine::DX7ResetEnabledLightCount();
    }

    void TearDown() override {
        // The pipeline and the lights were made after the rig started, so they go before it stops.
        engine::PipelineDestroy(pipeline_);
        for (Light* light : lights_) {
            DestroyPlacedLight(light);
        }
        rig_.Stop();
    }

    // A light of `color` as MakePlacedLight places it, reaching 10, with a cone of half a radian.
    Light* MakeLight(std::uint8_t type, const LightColor& color, const Vector3& position = {}, float yaw = 0.0f) {
        // emplace_back gives a reference into the vector, but the pointer itself is copied, so
        // later growth does no harm.
        Light* light = lights_.emplace_back(MakePlacedLight(type, position, 10.0f, yaw));
        engine::LightSetColor(light, &color);
        engine::LightSetConeAngle(light, 0.5f);
        return light;
    }

    // The quad drawn in one frame under `lights`; the frame's pixels.
    std::vector<std::uint32_t> Draw(const std::vector<Light*>& lights) {
        // Clears the results and the light count of an earlier draw as well as its input.
        scene_ = {};
        scene_.vertices = Quad();
        scene_.lights = lights;
        scene_.mesh.flags = engine::GeometryLit | engine::GeometryNormals;
        scene_.mesh.objectToWorld = engine::kMatrixIdentity;
        // Coefficients of 1 leave the light colours unscaled in the expected values.
        scene_.mesh.lighting[0] = scene_.mesh.lighting[1] = scene_.mesh.lighting[2] = 1.0f;
        scene_.mesh.vertexCount = static_cast<std::uint32_t>(scene_.vertices.size());
        EXPECT_TRUE(rig_.Begin());
        EXPECT_NE(engine::PipelineExecute(pipeline_, &scene_, 1), nullptr);
        EXPECT_TRUE(rig_.End());
        return rig_.Pixels();
    }

    // Compares channel by channel and lets each differ by kTolerance either way. The values are
    // made signed first, so that a difference below zero does not wrap round.
    static void ExpectNear(std::uint32_t pixel, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
        const std::int32_t got[3] = {static_cast<std::int32_t>(pixel >> 16 & 0xFFu),
                                     static_cast<std::int32_t>(pixel >> 8 & 0xFFu),
                                     static_cast<std::int32_t>(pixel & 0xFFu)};
        const std::uint32_t want[3] = {red, green, blue};
        for (std::int32_t c = 0; c < 3; ++c) {
            EXPECT_LE(std::abs(got[c] - static_cast<std::int32_t>(want[c])), kTolerance)
                << "channel " << c << " of " << std::hex << pixel;
        }
    }

    CameraRig rig_;
    engine::Pipeline* pipeline_ = nullptr;
    std::vector<Light*> lights_;
    // Carries data both ways: Draw writes the input, LitDraw writes `results` and `deviceLights`.
    LightScene scene_;
};

TEST_F(LightingGlTest, EachKindOfLightShowsOnTheQuad) {
    constexpr LightColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    const Vector3 infront{0.0f, 0.0f, 5.0f}; // 5 before the quad, whose corners are about 5.05 away
    // 255 x (1 / 5.05 - 1 / 10) x 5 at each corner.
    constexpr std::uint32_t kNear = 124;
    // All the lights are created while the table is built, but each draw sees only those of its
    // own row. In the last row, green and blue add 63 of ambient to 124 from the point light,
    // making 187, while the directional light drives red to 255.
    const struct {
        const char* name;
        std::vector<Light*> lights;
        std::uint32_t red, green, blue;
    } cases[] = {
        {"an ambient light becomes the device's ambient colour",
         {MakeLight(engine::LightAmbient, {0.25f, 0.5f, 0.75f, 1.0f})},
         63,
         127,
         191},
        {"a directional light straight at the quad lights it fully in its colour",
         {MakeLight(engine::LightDirectional, {1.0f, 0.5f, 0.0f, 1.0f})},
         255,
         128,
         0},
        {"a directional light from behind the quad leaves it black",
         {MakeLight(engine::LightDirectional, kWhite, {}, 180.0f)},
         0,
         0,
         0},
        {"a software point light before the quad",
         {MakeLight(engine::LightPoint, kWhite, infront)},
         kNear,
         kNear,
         kNear},
        {"a software spot light aimed at the quad",
         {MakeLight(engine::LightSpot, kWhite, infront)},
         kNear,
         kNear,
         kNear},
        {"a software spot light aimed aside", {MakeLight(engine::LightSpot, kWhite, infront, 90.0f)}, 0, 0, 0},
        // Attenuated by the device (1 / 1: full strength) and turned by the cosine at the corners, 5 / 5.05.
        {"a device point light before the quad",
         {MakeLight(engine::LightDevicePoint, {0.0f, 1.0f, 0.0f, 1.0f}, infront)},
         0,
         252,
         0},
        {"all together, each channel saturating",
         {MakeLight(engine::LightAmbient, {0.25f, 0.25f, 0.25f, 1.0f}),
          MakeLight(engine::LightDirectional, {1.0f, 0.0f, 0.0f, 1.0f}),
          MakeLight(engine::LightPoint, kWhite, infront)},
         255,
         63 + kNear,
         63 + kNear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> pixels = Draw(c.lights);
        ExpectNear(PixelAt(pixels, kCentreX, kCentreY), c.red, c.green, c.blue);
        // A corner of the picture must stay at the cleared value, or the middle pixel would say
        // nothing about the quad.
        EXPECT_EQ(PixelAt(pixels, 0, 0), 0u) << "the quad covers only the middle";
    }
}

TEST_F(LightingGlTest, TheDeviceLimitSkipsEveryLaterLightAndOnlyTheDifferenceIsSwitched) {
    std::vector<Light*> many;
    // Ten lights compete for eight places, and the ambient one comes last. Had it been counted, it
    // would have added about 127 to each channel.
    for (std::int32_t i = 0; i < 10; ++i) {
        many.push_back(MakeLight(engine::LightDirectional, {0.1f, 0.1f, 0.1f, 1.0f}));
    }
    many.push_back(MakeLight(engine::LightAmbient, {0.5f, 0.5f, 0.5f, 1.0f}));
    ASSERT_EQ(engine::DX7MaxActiveLights(), 0) << "outside a camera update there is no device";
    const std::vector<std::uint32_t> pixels = Draw(many);
    // Eight lights of 0.1 give 0.8 x 255 = 204.
    EXPECT_EQ(scene_.deviceLights, 8);
    ExpectNear(PixelAt(pixels, kCentreX, kCentreY), 204, 204, 204); // eight tenths; no ambient
    EXPECT_EQ(engine::DX7GetEnabledLightCount(), 8);

    // Going from eight lights to three has to switch off indices 3 to 7 and leave 0 to 2 on, which
    // the loop below checks on the device.
    Draw({many[0], many[1], many[2]});
    // The device is queried inside a new frame, without drawing, so it still holds the state left
    // by the draw before.
    ASSERT_TRUE(rig_.Begin());
    for (std::uint32_t index = 0; index < 8; ++index) {
        bool on = false;
        rig_.Device().GetLightEnable(index, on);
        EXPECT_EQ(on, index < 3) << "light " << index;
    }
    d3d::Light set;
    rig_.Device().GetLight(0, set);
    EXPECT_EQ(set.type, d3d::LightType::Directional);
    // No yaw was given, so the light points along +z, away from the camera and at the quad.
    EXPECT_EQ(set.direction, (d3d::Vector{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(set.diffuse, (d3d::Color{0.1f, 0.1f, 0.1f, 1.0f}));
    EXPECT_TRUE(rig_.End());
}

TEST_F(LightingGlTest, DeviceSpotsCarryTheirConeAndAttenuation) {
    Light* spot = MakeLight(engine::LightDeviceSpot, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 2.0f, 3.0f});
    Light* soft = MakeLight(engine::LightDeviceSoftSpot, {1.0f, 1.0f, 1.0f, 1.0f});
    const float coefficients[3] = {0.5f, 0.25f, 0.125f};
    engine::LightSetAttenuation(spot, coefficients);
    // Device indices follow the order of the list: spot is 0 and soft is 1.
    Draw({spot, soft});
    ASSERT_TRUE(rig_.Begin());
    d3d::Light first;
    d3d::Light second;
    rig_.Device().GetLight(0, first);
    rig_.Device().GetLight(1, second);
    EXPECT_TRUE(rig_.End());
    EXPECT_EQ(first.type, d3d::LightType::Spot);
    EXPECT_EQ(first.position, (d3d::Vector{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(first.range, 10.0f);
    EXPECT_EQ(first.attenuation1, 0.25f);
    EXPECT_EQ(first.attenuation2, 0.125f);
    // The device takes the full angle of the cone, so the 0.5 set by MakeLight becomes 2 x 0.5 =
    // 1.
    EXPECT_FLOAT_EQ(first.phi, 1.0f);
    EXPECT_FLOAT_EQ(first.theta, 1.0f) << "a hard edge";
    EXPECT_EQ(second.theta, 0.0f) << "no inner cone";
    // Soft was given no coefficients of its own, so this is what a light has by default.
    EXPECT_EQ(second.attenuation0, 1.0f);
    EXPECT_EQ(second.falloff, 1.0f);
}

// The whole way of a local light through the default world pipelines: tied to the sector its radius reaches,
// listed for the sector, computed in software by the submit node into the sector's vertex colours.
TEST_F(LightingGlTest, LocalLightsReachAWorldsSectorThroughTheirTies) {
    engine::Material* white = engine::MaterialCreate();
    engine::EngineWorld* world =
        MakeQuadWorld(0.0f, 0.0f, 5.0f, 1.0f, engine::GeometryNormals | engine::GeometryLit, {0, 0, 0, 255}, white);
    // Gives up the test's own reference; the world's use of the material keeps it alive until the
    // world goes.
    engine::MaterialDestroy(white);
    engine::WorldAddCamera(world, rig_.Camera());
    // The quad's corners are 5.2 from a light at the camera, their normals 127 / 128 long: 255 x (1 / 5.2 - 1 / 10)
    // x 5 x 127 / 128 at each.
    constexpr std::uint32_t kReached = 116;
    // The quad lies at depth 5, so a radius of 4 cannot reach it while 10 can. A yaw of 90 turns
    // the cone away from it.
    const struct {
        const char* name;
        std::uint8_t type;
        float radius;
        float yaw;
        std::uint32_t expected;
    } cases[] = {
        {"a point light at the camera", engine::LightPoint, 10.0f, 0.0f, kReached},
        {"a point light that falls short", engine::LightPoint, 4.0f, 0.0f, 0},
        {"a spot light aimed at the quad", engine::LightSpot, 10.0f, 0.0f, kReached},
        {"a spot light aimed aside", engine::LightSpot, 10.0f, 90.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Light* light = MakeLight(c.type, {1.0f, 1.0f, 1.0f, 1.0f}, {}, c.yaw);
        // Radius first, then the world, then the sync: the ties are made at the sync from the
        // radius and position in force at that moment. The camera's sector list has to be built
        // before the world is rendered.
        engine::LightSetRadius(light, c.radius);
        engine::WorldAddLight(world, light);
        engine::FrameSyncDirty();
        engine::CameraBuildSectorList(rig_.Camera());
        ASSERT_TRUE(rig_.Begin());
        engine::RenderStateSet(engine::RenderStateCullMode, 1);
        EXPECT_EQ(engine::WorldRender(world), world);
        const std::vector<std::uint32_t> pixels = rig_.Pixels();
        EXPECT_TRUE(rig_.End());
        // Removed within the loop so that the next case is lit by its own light alone, and so that
        // no light is still in the world when it is destroyed.
        engine::WorldRemoveLight(world, light);
        ExpectNear(PixelAt(pixels, kCentreX, kCentreY), c.expected, c.expected, c.expected);
    }
    // The camera belongs to the rig and outlives the world, so it has to be detached first.
    engine::WorldRemoveCamera(world, rig_.Camera());
    engine::WorldDestroy(world);
}

} // namespace
} // namespace enginetest
