/*
 * Checks the light arithmetic at three levels: one local light evaluated directly, the device
 * path's light set-up, and the software lighting nodes. For the two paths, a LightScene is passed
 * as the pipeline's data; the feed node turns it into a packet, the lighting code works on that
 * packet, and a last node defined here writes the results back into the same scene. The fixture
 * holds the pipelines and lights until teardown, because a test reads its scene after the run. The
 * count of enabled device lights is shared state outside the fixture, so teardown resets it.
 */
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/lights/DeviceLights.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightList.h"
#include "engine/world/lights/LocalLight.h"
#include "engine/world/lights/SoftwareLights.h"
#include "engine/world/material/Material.h"
#include "tests/engine/world/support/LightFeed.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace enginetest {
namespace {

using engine::Light;
using engine::Vector3;

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = kPi / 180.0f;
constexpr float kTableTolerance = 0.05f; // the table square root's error on these distances, in colour steps
// With all three factors at 1 the surface scales nothing, so the expected intensities follow from
// the light and the vertex alone.
constexpr engine::SurfaceProperties kUnitSurface{1.0f, 1.0f, 1.0f};
// The colour channels start at zero, so whatever they hold after a run was added by lights. Alpha
// is already full.
constexpr std::uint32_t kBlack = 0xFF000000u;

// A vertex facing along `normal` at `position`, in the device's vertex layout.
engine::ObjectSpaceVertex Vertex(const Vector3& position, const Vector3& normal, std::uint32_t color = kBlack) {
    return {position, normal, color, 0.0f, 0.0f, 0.0f, 0.0f};
}

// The packed colour runs alpha, red, green, blue from the top byte, so shifts of 16, 8 and 0 pick
// red, green and blue. For 0x80FF4020 a shift of 8 gives 0x40.
std::uint32_t Channel(std::uint32_t color, std::uint32_t shift) {
    return (color >> shift) & 0xFFu;
}

// Stands in for the submit node: the per-light set-up on its packet, then the colours it would draw.
std::int32_t Submit(engine::PipelineNode* node, const engine::PipelineNodeParameters* parameters) {
    auto& scene = *static_cast<LightScene*>(parameters->data);
    engine::PipelinePacket* packet = engine::PacketFetch();
    // Cluster numbers follow the order of kSubmitClusters: 0 is the vertices, 1 the mesh state and
    // 2 the lights. Reordering that array means changing the numbers here too.
    const auto* mesh = static_cast<const engine::MeshState*>(engine::PacketGetCluster(packet, 1)->data);
    scene.results = engine::DX7SetUpLights(engine::PacketGetCluster(packet, 2), node, packet, mesh,
                                           scene.maxDeviceLights, &scene.deviceLights, scene.ambient);
    // The vertices are fetched only after the set-up, because software lights make it replace the
    // caller's array with a copy in the packet. Colours read from the old array would miss the
    // added light.
    const engine::Cluster* vertices = engine::PacketGetCluster(packet, 0);
    // The external flag means the data still belongs to whoever supplied it, so a clear flag shows
    // that the packet has its own copy.
    scene.copied = (vertices->flags & engine::ClusterExternal) == 0;
    for (std::uint32_t i = 0; i < vertices->used; ++i) {
        scene.colors.push_back(static_cast<const engine::ObjectSpaceVertex*>(vertices->data)[i].color);
    }
    return 1;
}

const engine::ClusterOfInterest kSubmitClusters[] = {
    {&engine::ClusterObjSpace3DVertices, 0, 0}, {&engine::ClusterMeshState, 0, 0}, {&engine::ClusterLights, 0, 0}};
// The entries match kSubmitClusters by position. Only the lights are optional.
const engine::ClusterRequirement kSubmitRequirements[] = {engine::ClusterRequired, engine::ClusterRequired,
                                                          engine::ClusterOptional};
// The 3 is the length of both cluster arrays and has to change with them.
engine::NodeDefinition submit{
    "Submit", Submit,  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 3, kSubmitClusters, kSubmitRequirements,
    0,        nullptr, 0,       0,       0};

// Catches what the software-lit nodes made.
std::int32_t Catch(engine::PipelineNode*, const engine::PipelineNodeParameters* parameters) {
    auto& scene = *static_cast<LightScene*>(parameters->data);
    engine::PipelinePacket* packet = engine::PacketFetch();
    // The numbers follow kCatchClusters: camera-space vertices first, screen-space vertices
    // second.
    const engine::Cluster* camera = engine::PacketGetCluster(packet, 0);
    const engine::Cluster* screen = engine::PacketGetCluster(packet, 1);
    const auto* lit = static_cast<const engine::CameraSpaceVertex*>(camera->data);
    // The lit vertices are copied into the scene, so the test can read them after the pipeline has
    // finished with the packet.
    scene.lit.assign(lit, lit + camera->used);
    for (std::uint32_t i = 0; i < screen->used; ++i) {
        // These are the packed colours, whereas the camera-space vertices above still hold
        // unclamped floats. Keeping both lets a test tell a lighting error from a packing error.
        scene.colors.push_back(static_cast<const engine::ScreenSpaceVertex*>(screen->data)[i].diffuse);
    }
    return 1;
}

const engine::ClusterOfInterest kCatchClusters[] = {{&engine::ClusterCamSpace3DVertices, 0, 0},
                                                    {&engine::ClusterScrSpace2DVertices, 0, 0}};
const engine::ClusterRequirement kCatchRequirements[] = {engine::ClusterRequired, engine::ClusterRequired};
engine::NodeDefinition catcher{
    "Catch", Catch,   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 2, kCatchClusters, kCatchRequirements,
    0,       nullptr, 0,       0,       0};

// Owns what the tests create. Tests describe a scene with LitMesh, run it through Submitted or
// SoftwareLit, then check the result fields of that scene.
class LightEquationsTest : public WorldTest {
protected:
    void TearDown() override {
        for (engine::Pipeline* pipeline : pipelines_) {
            engine::PipelineDestroy(pipeline);
        }
        for (Light* light : lights_) {
            DestroyPlacedLight(light);
        }
        // The count outlives a single test, so without this reset the next test would start with
        // the device lights enabled by this one.
        engine::DX7ResetEnabledLightCount();
    }

    // The light is recorded for teardown and returned in one step, so a caller never destroys it.
    // By default it sits at the origin with radius 10 and, at yaw 0, shines along +z; a yaw of 180
    // turns it to -z.
    Light* MakeLight(std::uint8_t type, const Vector3& position = {}, float radius = 10.0f, float yaw = 0.0f) {
        return lights_.emplace_back(MakePlacedLight(type, position, radius, yaw));
    }

    engine::Pipeline* Build(std::initializer_list<engine::NodeDefinition*> nodes) {
        engine::Pipeline* pipeline = engine::PipelineCreate();
        // The pipeline is recorded before anything can fail, so teardown destroys it even when
        // adding the nodes or unlocking does not succeed.
        pipelines_.push_back(pipeline);
        engine::PipelineLock(pipeline);
        // Nodes can only be added between the lock and the unlock, and they run in the order of
        // the list. EXPECT is used because ASSERT cannot appear in a function that returns a
        // value.
        EXPECT_EQ(engine::LockedPipelineAddFragment(pipeline, nullptr, nodes), pipeline);
        EXPECT_EQ(engine::LockedPipelineUnlock(pipeline), pipeline);
        return pipeline;
    }

    // Runs the lights through the device path's set-up on one packet of `scene`.
    void Submitted(LightScene& scene) {
        // A failed ASSERT leaves only this helper, not the calling test, so the caller's own
        // checks still run.
        ASSERT_NE(engine::PipelineExecute(Build({LightFeedNode(), &submit}), &scene, 1), nullptr);
    }

    // Runs the lights through "Light.csl" and "PostLight.csl".
    void SoftwareLit(LightScene& scene) {
        // A test that needs particular starting colours fills the camera vertices itself.
        // Otherwise there is one per object-space vertex, with red, green and blue at 0 and alpha
        // at 255, so the sums start from black.
        if (scene.cameraVertices.empty()) {
            scene.cameraVertices.assign(scene.vertices.size(),
                                        engine::CameraSpaceVertex{{}, 0, {}, 0.0f, 0.0f, 0.0f, 255.0f, 0.0f, 0.0f});
        }
        // The order matters: the first lighting node adds float colours to the camera vertices,
        // the second packs them into the screen vertices, and the catcher reads both.
        ASSERT_NE(engine::PipelineExecute(Build({LightFeedNode(), engine::NodeDefinitionGetLight(),
                                                 engine::NodeDefinitionGetPostLight(), &catcher}),
                                          &scene, 1),
                  nullptr);
    }

    static LightScene LitMesh(std::vector<engine::ObjectSpaceVertex> vertices, std::vector<Light*> lights) {
        LightScene scene;
        scene.vertices = std::move(vertices);
        scene.lights = std::move(lights);
        // Both flags are part of the starting state: the mesh asks for lighting and has normals
        // for the facing term.
        scene.mesh.flags = engine::GeometryLit | engine::GeometryNormals;
        scene.mesh.objectToWorld = engine::kMatrixIdentity;
        scene.mesh.lighting[0] = scene.mesh.lighting[1] = scene.mesh.lighting[2] = 1.0f;
        // The count is taken from the scene's vector, since the parameter has been moved from by
        // now.
        scene.mesh.vertexCount = static_cast<std::uint32_t>(scene.vertices.size());
        // Opaque white is the neutral material colour. Tests that modulate overwrite it and also
        // set the modulation flag.
        std::fill(std::begin(scene.mesh.meshColor), std::end(scene.mesh.meshColor), 255);
        return scene;
    }

    std::vector<engine::Pipeline*> pipelines_;
    // A scene may list one light twice, but it is held here once and so destroyed once.
    std::vector<Light*> lights_;
};

// The intensity each kind of local light gives one vertex, 5 units from it.
TEST_F(LightEquationsTest, LocalLightsFadeWithDistanceAndFacingAndStopAtTheirCone) {
    // Sine and cosine are both scaled by 5, so the vertex stays 5 from the light. Distance alone
    // would still give 127.5, which leaves the cone as the only reason for a zero.
    const float offAxis45[2] = {5.0f * std::sin(45.0f * kDegrees), 5.0f * std::cos(45.0f * kDegrees)};
    // Halfway into a 60-degree soft spot in terms of 1 - cos: cos = 0.75.
    const float half = std::acos(0.75f);
    // The rows follow 255 x (1 - distance / radius) x cosine of the facing angle: 5 of 10 straight
    // on gives 127.5, and a cosine of 0.8 gives 102. The soft spot rows fit a further factor of 1
    // - t x t, where t is (1 - cos) over its value at the edge. For the halfway row t is 0.25 /
    // 0.5 = 0.5, and the factor is 0.75.
    const struct {
        const char* name;
        std::uint8_t type;
        float coneDegrees;
        Vector3 position;
        Vector3 normal;
        float expected;
    } cases[] = {
        {"a point light 5 from the vertex, radius 10, straight on",
         engine::LightPoint,
         0.0f,
         {0, 0, 5},
         {0, 0, -1},
         127.5f},
        {"at a slant the cosine scales it", engine::LightPoint, 0.0f, {0, 0, 5}, {0, 0.6f, -0.8f}, 102.0f},
        {"a normal facing away gets nothing", engine::LightPoint, 0.0f, {0, 0, 5}, {0, 0, 1}, 0.0f},
        {"a normal across the light gets nothing", engine::LightPoint, 0.0f, {0, 0, 5}, {1, 0, 0}, 0.0f},
        {"at the radius nothing", engine::LightPoint, 0.0f, {0, 0, 10}, {0, 0, -1}, 0.0f},
        {"beyond the radius nothing", engine::LightPoint, 0.0f, {0, 0, 12}, {0, 0, -1}, 0.0f},
        {"a spot lights its axis", engine::LightSpot, 30.0f, {0, 0, 5}, {0, 0, -1}, 127.5f},
        {"a spot does not light 45 degrees off a 30-degree cone",
         engine::LightSpot,
         30.0f,
         {offAxis45[0], 0, offAxis45[1]},
         {-offAxis45[0] / 5, 0, -offAxis45[1] / 5},
         0.0f},
        {"behind a spot nothing", engine::LightSpot, 30.0f, {0, 0, -5}, {0, 0, 1}, 0.0f},
        {"a soft spot is full on its axis", engine::LightSoftSpot, 60.0f, {0, 0, 5}, {0, 0, -1}, 127.5f},
        {"a soft spot gives three quarters halfway to its edge",
         engine::LightSoftSpot,
         60.0f,
         {5 * std::sin(half), 0, 5 * std::cos(half)},
         {-std::sin(half), 0, -std::cos(half)},
         127.5f * 0.75f},
        {"a soft spot gives nothing at its edge",
         engine::LightSoftSpot,
         60.0f,
         {5 * std::sin(60 * kDegrees), 0, 5 * std::cos(60 * kDegrees)},
         {-std::sin(60 * kDegrees), 0, -std::cos(60 * kDegrees)},
         0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Light* light = MakeLight(c.type);
        engine::LightSetConeAngle(light, c.coneDegrees * kDegrees);
        // A null matrix with scale 1 is what InverseOfObjectToWorld yields for an identity
        // transform, so positions here are plain world units.
        const engine::LocalLight local(light, nullptr, 1.0f, kUnitSurface);
        EXPECT_NEAR(local.Intensity(c.position, c.normal), c.expected, kTableTolerance);
    }
}

TEST_F(LightEquationsTest, AMovedAndScaledMeshSeesTheLightInItsOwnSpace) {
    Light* light = MakeLight(engine::LightPoint, {1.0f, 2.0f, 3.0f});
    engine::Matrix objectToWorld = engine::kMatrixIdentity;
    const Vector3 twice{2.0f, 2.0f, 2.0f};
    const Vector3 shift{1.0f, 2.0f, 3.0f};
    engine::MatrixScale(&objectToWorld, &twice, engine::MatrixCombineReplace);
    // The shift is applied after the scale, so an object point p lands at 2p + (1, 2, 3). The mesh
    // origin therefore falls exactly on the light, which puts the light at the origin of object
    // space.
    engine::MatrixTranslate(&objectToWorld, &shift, engine::MatrixCombinePostConcat);
    engine::Matrix inverse;
    float scale = 0.0f;
    const engine::Matrix* toObject = engine::InverseOfObjectToWorld(objectToWorld, inverse, scale);
    ASSERT_NE(toObject, nullptr);
    // World lengths halve in object space, so the light's radius of 10 counts as 5 there.
    EXPECT_NEAR(scale, 0.5f, 1e-6f);
    // 2.5 in object space is 5 in the world: half the radius, as in the unscaled case.
    const engine::LocalLight local(light, toObject, scale, kUnitSurface);
    EXPECT_NEAR(local.Intensity({0.0f, 0.0f, 2.5f}, {0.0f, 0.0f, -1.0f}), 127.5f, kTableTolerance);

    float identityScale = 0.0f;
    // For an identity transform there is no inverse to use: the null result tells the caller to
    // skip the conversion, and the scale is still written as 1.
    EXPECT_EQ(engine::InverseOfObjectToWorld(engine::kMatrixIdentity, inverse, identityScale), nullptr);
    EXPECT_EQ(identityScale, 1.0f);
}

TEST_F(LightEquationsTest, TheDevicePathTruncatesAndSaturatesTheVertexBytes) {
    Light* light = MakeLight(engine::LightPoint);
    // The same light is listed twice and counts twice. For the second vertex that makes 240 + 127
    // + 127 = 494, which stops at 255.
    LightScene scene = LitMesh({Vertex({0, 0, 5}, {0, 0, -1}), Vertex({0, 0, 5}, {0, 0, -1}, 0x80F0F0F0u),
                                Vertex({0, 0, 5}, {0, 0, 1}, 0x40102030u)},
                               {light, light});
    Submitted(scene);
    EXPECT_EQ(scene.results, engine::DX7LightSoftware);
    // A point light is not given to the device here; it is worked out per vertex, so no device
    // light is counted.
    EXPECT_EQ(scene.deviceLights, 0);
    EXPECT_TRUE(scene.copied) << "software lights draw from the packet's own copy";
    ASSERT_EQ(scene.colors.size(), 3u);
    EXPECT_EQ(scene.colors[0], 0xFFFEFEFEu) << "127.5 truncated to 127 by each of the two lights";
    EXPECT_EQ(scene.colors[1], 0x80FFFFFFu) << "sums above 255 saturate; alpha gains nothing";
    EXPECT_EQ(scene.colors[2], 0x40102030u) << "a vertex facing away keeps its colour";
}

TEST_F(LightEquationsTest, TheDevicePathModulatesTheLightByTheMaterialColour) {
    Light* light = MakeLight(engine::LightPoint);
    LightScene scene = LitMesh({Vertex({0, 0, 5}, {0, 0, -1})}, {light});
    scene.mesh.flags |= engine::GeometryModulateMaterialColor;
    // The green product is 64.5, and truncation makes it 64 where rounding half up would give 65.
    // The zero in blue must remove that channel entirely.
    const std::uint8_t material[4] = {255, 129, 0, 255};
    std::copy(std::begin(material), std::end(material), scene.mesh.meshColor);
    Submitted(scene);
    ASSERT_EQ(scene.colors.size(), 1u);
    EXPECT_EQ(Channel(scene.colors[0], 16), 127u);
    EXPECT_EQ(Channel(scene.colors[0], 8), 64u) << "127.5 x 129 / 255";
    EXPECT_EQ(Channel(scene.colors[0], 0), 0u);
    // The set-up multiplies the light's colour by the material for the length of the mesh. A light
    // is shared between meshes, so both the colour and the grey bit, which a coloured material
    // would clear, have to be restored.
    EXPECT_EQ(light->color.green, 1.0f) << "the light's own colour is back";
    EXPECT_NE(light->object.privateFlags & engine::LightGrey, 0);
}

TEST_F(LightEquationsTest, TheDevicePathSumsAmbientAndCountsDeviceLightsUpToTheLimit) {
    std::vector<Light*> list;
    for (std::int32_t i = 0; i < 10; ++i) {
        list.push_back(MakeLight(engine::LightDirectional));
    }
    Light* sky = MakeLight(engine::LightAmbient);
    const engine::LightColor dim{0.25f, 0.5f, 0.75f, 1.0f};
    engine::LightSetColor(sky, &dim);

    // The ambient light appears twice to show that ambient adds up. Type 0x7F matches no kind
    // handled here and must leave no trace in the flags or the count.
    LightScene first = LitMesh({Vertex({}, {0, 0, 1})}, {sky, sky, list[0], MakeLight(0x7F)});
    Submitted(first);
    EXPECT_EQ(first.results, engine::DX7LightAmbient | engine::DX7LightDevice);
    EXPECT_EQ(first.deviceLights, 1);
    EXPECT_EQ(first.ambient[0], 0.5f);
    // Twice 0.75 is 1.5, so the ambient sum is not clamped at this stage.
    EXPECT_EQ(first.ambient[2], 1.5f);
    EXPECT_FALSE(first.copied) << "no software light, no copy";

    // The ambient light goes last, behind ten directional ones, so it lies past the point where
    // the limit of eight stops the walk.
    list.push_back(sky);
    LightScene crowded = LitMesh({Vertex({}, {0, 0, 1})}, list);
    Submitted(crowded);
    EXPECT_EQ(crowded.deviceLights, 8);
    // The ambient bit is missing because the walk never reached that light.
    EXPECT_EQ(crowded.results, engine::DX7LightDevice);
    EXPECT_EQ(crowded.ambient[0], 0.0f) << "everything after the eighth device light is skipped, ambient included";
}

TEST_F(LightEquationsTest, TheSoftwarePathAddsEveryLightUnclampedThenPacksTheColours) {
    Light* lamp = MakeLight(engine::LightPoint);
    Light* sky = MakeLight(engine::LightAmbient);
    const engine::LightColor grey{0.25f, 0.25f, 0.25f, 1.0f};
    engine::LightSetColor(sky, &grey);
    Light* sun = MakeLight(engine::LightDirectional, {}, 0.0f, 180.0f); // shining along -z
    const engine::LightColor red{1.0f, 0.0f, 0.0f, 1.0f};
    engine::LightSetColor(sun, &red);
    // None of the sums below has a share from this light: the software path leaves the device
    // types out.
    Light* device = MakeLight(engine::LightDevicePoint);
    LightScene scene = LitMesh({Vertex({0, 0, 5}, {0, 0, -1}), Vertex({0, 0, 5}, {0, 0, 1})}, {lamp, sky, sun, device});
    SoftwareLit(scene);
    ASSERT_EQ(scene.lit.size(), 2u);
    // The ambient part is 0.25 x 255 = 63.75. The sun adds nothing here because this normal points
    // the same way as its rays.
    EXPECT_NEAR(scene.lit[0].red, 127.5f + 63.75f, kTableTolerance) << "the point light and the ambient";
    EXPECT_NEAR(scene.lit[0].green, 127.5f + 63.75f, kTableTolerance);
    // The point light is behind this vertex's normal, so only the ambient and the sun count,
    // reaching 318.75.
    EXPECT_NEAR(scene.lit[1].red, 63.75f + 255.0f, kTableTolerance) << "the sun faces the second vertex; no clamp";
    EXPECT_NEAR(scene.lit[1].green, 63.75f, kTableTolerance);
    EXPECT_EQ(scene.lit[1].alpha, 255.0f);
    ASSERT_EQ(scene.colors.size(), 2u);
    EXPECT_EQ(scene.colors[0], 0xFFBFBFBFu) << "191.25 to the nearest";
    // Red drops from 318.75 to 255, and 63.75 rounds to 64, which is 0x40.
    EXPECT_EQ(scene.colors[1], 0xFFFF4040u) << "clamped only when packed";
}

TEST_F(LightEquationsTest, PostLightModulatesByTheMaterialColourUnlessItIsOpaqueWhite) {
    // Red lies above the byte range and blue below it, so both ends of the clamp are exercised.
    // Alpha is 200, or 0xC8.
    const engine::CameraSpaceVertex bright{{}, 0, {}, 300.0f, 100.0f, -20.0f, 200.0f, 0.0f, 0.0f};
    const struct {
        const char* name;
        bool modulate;
        std::uint8_t material[4];
        std::uint32_t expected;
    } cases[] = {
        {"without modulation the channels are clamped and rounded", false, {10, 20, 30, 40}, 0xC8FF6400u},
        {"opaque white modulation changes nothing", true, {255, 255, 255, 255}, 0xC8FF6400u},
        {"a grey material halves each channel", true, {128, 128, 128, 128}, 0x64973200u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No lights are listed, so the preset colours reach the packing step unchanged.
        LightScene scene = LitMesh({Vertex({}, {0, 0, 1})}, {});
        scene.cameraVertices = {bright};
        if (c.modulate) {
            scene.mesh.flags |= engine::GeometryModulateMaterialColor;
        }
        std::copy(std::begin(c.material), std::end(c.material), scene.mesh.meshColor);
        SoftwareLit(scene);
        ASSERT_EQ(scene.colors.size(), 1u);
        EXPECT_EQ(scene.colors[0], c.expected);
    }
}

TEST_F(LightEquationsTest, VertexStepsChooseWhichVerticesAreLitAndPacked) {
    const engine::ObjectSpaceVertex facing = Vertex({0, 0, 5}, {0, 0, -1});
    LightScene scene = LitMesh({facing, facing, facing, facing}, {MakeLight(engine::LightPoint)});
    // A step is added before its vertex is used: 0 + 1 lights vertex 1, then 1 + 2 lights vertex
    // 3.
    scene.steps = {1, 2};
    SoftwareLit(scene);
    ASSERT_EQ(scene.lit.size(), 4u);
    EXPECT_EQ(scene.lit[0].red, 0.0f);
    EXPECT_NEAR(scene.lit[1].red, 127.5f, kTableTolerance);
    EXPECT_EQ(scene.lit[2].red, 0.0f);
    EXPECT_NEAR(scene.lit[3].red, 127.5f, kTableTolerance);
    // Packing covers as many vertices as there are steps, from the first.
    EXPECT_EQ(scene.colors, (std::vector<std::uint32_t>{0, 0xFF808080u, 0xFF000000u, 0}));
}

TEST_F(LightEquationsTest, MeshesOutsideOneClipPlaneAreNotLit) {
    LightScene scene = LitMesh({Vertex({0, 0, 5}, {0, 0, -1})}, {MakeLight(engine::LightPoint)});
    // This field combines the clip flags of all vertices with AND, so a set bit means the whole
    // mesh is outside that plane. Without it this vertex would receive 127.5.
    scene.mesh.clipFlagsAnd = engine::ClipNear;
    SoftwareLit(scene);
    ASSERT_EQ(scene.lit.size(), 1u);
    EXPECT_EQ(scene.lit[0].red, 0.0f);
}

TEST_F(LightEquationsTest, EnablingCountsOnlyTheDifference) {
    engine::DX7EnableLights(5);
    EXPECT_EQ(engine::DX7GetEnabledLightCount(), 5);
    // The argument is a total and not an increment: 3 after 5 leaves 3 enabled, not 8.
    engine::DX7EnableLights(3);
    EXPECT_EQ(engine::DX7GetEnabledLightCount(), 3);
    engine::DX7ResetEnabledLightCount();
    EXPECT_EQ(engine::DX7GetEnabledLightCount(), 0);
}

} // namespace
} // namespace enginetest
