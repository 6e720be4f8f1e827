#include "D3dTestSupport.h"

#include "platform/d3d/Lighting.h"
#include "platform/d3d/TransformState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace platform::d3d {
namespace {

using testing::ColourNear;
using testing::DeviceTest;
using testing::kMeshFvf;
using testing::kWorldFvf;
using testing::MeshVertex;
using testing::WorldVertex;

constexpr float kPi = 3.14159265f;

// A parallel projection of x and y from -2 to 2 onto the target and z from 0 to 10 onto 0..1; view and world
// are identity, so eye space is world space. Every mesh lies in the plane z = 5 facing the viewer (normal -z).
// Meshes are small flat-shaded triangles whose first vertex is the point under test, so that the pixels inside show
// the lighting at exactly that point.
class LightingTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_EQ(device_->SetTransform(TransformState::Projection, testing::ParallelProjection()), Results::Ok);
        Set(RenderState::ZEnable, 0);
        Set(RenderState::CullMode, Cull::None);
        Set(RenderState::ShadeMode, Shade::Flat);
        Set(RenderState::Lighting, 1);
        Set(RenderState::ColorVertex, 0);
        Set(RenderState::Ambient, 0);
        SetStage(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
        SetStage(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
        SetStage(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
        SetStage(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
        Material white;
        white.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        white.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        ASSERT_EQ(device_->SetMaterial(white), Results::Ok);
        Clear(0);
    }

    static uint32_t ScreenX(float x) { return static_cast<uint32_t>(std::lround(64.0f + 32.0f * x)); }
    static uint32_t ScreenY(float y) { return static_cast<uint32_t>(std::lround(64.0f - 32.0f * y)); }

    // A triangle lit at (x, y, 5) with normal (0, 0, nz).
    void DrawPoint(float x, float y, float nz = -1.0f) {
        const MeshVertex triangle[] = {{x, y, 5.0f, 0.0f, 0.0f, nz, 0, 0},
                                       {x + 0.25f, y, 5.0f, 0.0f, 0.0f, nz, 0, 0},
                                       {x, y - 0.25f, 5.0f, 0.0f, 0.0f, nz, 0, 0}};
        ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleList, kMeshFvf, triangle, 3, 0), Results::Ok);
    }

    void DrawColouredPoint(float x, float y, uint32_t colour) {
        const auto at = [colour](float px, float py) {
            return WorldVertex{px, py, 5.0f, 0.0f, 0.0f, -1.0f, colour, 0, 0, 0, 0};
        };
        const WorldVertex triangle[] = {at(x, y), at(x + 0.25f, y), at(x, y - 0.25f)};
        ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleList, kWorldFvf, triangle, 3, 0), Results::Ok);
    }

    // The colour drawn for the point (x, y).
    static uint32_t Lit(const std::vector<uint32_t>& pixels, float x, float y) {
        return At(pixels, ScreenX(x) + 2, ScreenY(y) + 2);
    }

    // Only light 0 is on, and it is `light`.
    void UseLight(const Light& light) {
        ASSERT_EQ(device_->SetLight(0, light), Results::Ok);
        ASSERT_EQ(device_->LightEnable(0, true), Results::Ok);
    }
};

Light White(uint32_t type) {
    Light light;
    light.type = type;
    light.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.range = 100.0f;
    light.attenuation0 = 1.0f;
    return light;
}

TEST_F(LightingTest, DirectionalPointAndSpotLightsFollowTheirDistanceAndAngleRules) {
    // Directional, 60 degrees off the normal, over a global ambient of 32: half its colour plus 32; from behind
    // only the ambient.
    Light sun = White(LightType::Directional);
    sun.diffuse = {0.8f, 0.4f, 0.2f, 1.0f};
    sun.direction = {0.0f, -0.8660254f, 0.5f};
    UseLight(sun);
    Set(RenderState::Ambient, 0x00202020);
    DrawPoint(-1.75f, 1.75f);
    DrawPoint(-1.25f, 1.75f, 1.0f);
    Set(RenderState::Ambient, 0);

    // Point light 2 units above (-1.5, 0.75) fading as 1 / d: half at 2 units, and 0.894 x 0.447 one unit aside.
    Light lamp = White(LightType::Point);
    lamp.position = {-1.5f, 0.75f, 3.0f};
    lamp.attenuation0 = 0.0f;
    lamp.attenuation1 = 1.0f;
    UseLight(lamp);
    DrawPoint(-1.5f, 0.75f);
    DrawPoint(-0.5f, 0.75f);
    // Beyond its range a light gives nothing.
    lamp.position = {1.0f, 0.75f, 3.0f};
    lamp.attenuation0 = 1.0f;
    lamp.attenuation1 = 0.0f;
    lamp.range = 2.1f;
    UseLight(lamp);
    DrawPoint(1.0f, 0.75f);
    DrawPoint(2.0f - 0.3f, 0.75f);

    // Spot 2 units above x = -1.9 shining down, theta 40 and phi 80 degrees: full inside 20 degrees, the falloff
    // ratio at 30 degrees, nothing beyond 40.
    Light spot = White(LightType::Spot);
    spot.position = {-1.9f, -0.5f, 3.0f};
    spot.direction = {0.0f, 0.0f, 1.0f};
    spot.theta = 40.0f * kPi / 180.0f;
    spot.phi = 80.0f * kPi / 180.0f;
    spot.falloff = 1.0f;
    UseLight(spot);
    const float thirtyDegrees = 2.0f * std::tan(30.0f * kPi / 180.0f);
    for (const float offset : {0.0f, 0.5f, thirtyDegrees, 1.9f}) {
        DrawPoint(-1.9f + offset, -0.5f);
    }
    // Equal theta and phi (the engine's hard-edged spot): full inside the cone.
    spot.theta = spot.phi;
    spot.position = {-1.9f, -1.5f, 3.0f};
    UseLight(spot);
    DrawPoint(-1.9f + thirtyDegrees, -1.5f);

    const std::vector<uint32_t> pixels = Pixels();
    EXPECT_TRUE(ColourNear(Lit(pixels, -1.75f, 1.75f), 0x86533A, 1)) << "directional";
    EXPECT_TRUE(ColourNear(Lit(pixels, -1.25f, 1.75f), 0x202020, 1)) << "directional from behind";
    EXPECT_TRUE(ColourNear(Lit(pixels, -1.5f, 0.75f), 0x808080, 1)) << "point below";
    EXPECT_TRUE(ColourNear(Lit(pixels, -0.5f, 0.75f), 0x666666, 1)) << "point aside";
    EXPECT_TRUE(ColourNear(Lit(pixels, 1.0f, 0.75f), 0xFFFFFF, 1)) << "point in range";
    EXPECT_EQ(Lit(pixels, 2.0f - 0.3f, 0.75f), 0u) << "point out of range";
    EXPECT_TRUE(ColourNear(Lit(pixels, -1.9f, -0.5f), 0xFFFFFF, 1)) << "spot centre";
    EXPECT_TRUE(ColourNear(Lit(pixels, -1.4f, -0.5f), 0xF7F7F7, 1)) << "spot inside theta";
    EXPECT_TRUE(ColourNear(Lit(pixels, -1.9f + thirtyDegrees, -0.5f), 0x7F7F7F, 1)) << "spot between";
    EXPECT_EQ(Lit(pixels, 0.0f, -0.5f), 0u) << "spot outside phi";
    EXPECT_TRUE(ColourNear(Lit(pixels, -1.9f + thirtyDegrees, -1.5f), 0xDDDDDD, 1)) << "hard-edged spot";
}

TEST_F(LightingTest, MaterialSourcesNormalisationAndSpecularFollowTheirStates) {
    // The engine's set-up: the vertex colour is the emissive colour, the material the diffuse one.
    Set(RenderState::ColorVertex, 1);
    Set(RenderState::DiffuseMaterialSource, MaterialSource::Material);
    Set(RenderState::AmbientMaterialSource, MaterialSource::Material);
    Set(RenderState::EmissiveMaterialSource, MaterialSource::Color1);
    DrawColouredPoint(-1.75f, 1.75f, 0xFF283C50);
    Light sun = White(LightType::Directional);
    sun.diffuse = {0.25f, 0.25f, 0.25f, 1.0f};
    sun.direction = {0.0f, 0.0f, 1.0f};
    UseLight(sun);
    DrawColouredPoint(-1.25f, 1.75f, 0xFF283C50);
    // The vertex colour as the diffuse colour instead.
    Set(RenderState::EmissiveMaterialSource, MaterialSource::Material);
    Set(RenderState::DiffuseMaterialSource, MaterialSource::Color1);
    DrawColouredPoint(-0.75f, 1.75f, 0xFF804020);
    // Without lighting the vertex colour passes as it is.
    Set(RenderState::Lighting, 0);
    DrawColouredPoint(-0.25f, 1.75f, 0xFF123456);
    Set(RenderState::Lighting, 1);

    // A normal of length 2 doubles the light unless normals are normalised.
    sun.diffuse = {0.4f, 0.4f, 0.4f, 1.0f};
    UseLight(sun);
    DrawPoint(-1.75f, 0.75f, -2.0f);
    Set(RenderState::NormalizeNormals, 1);
    DrawPoint(-1.25f, 0.75f, -2.0f);
    Set(RenderState::NormalizeNormals, 0);

    // Specular highlight with a local viewer at the eye: (N.H)^10 added after the stages.
    Material shiny;
    shiny.specular = {1.0f, 1.0f, 1.0f, 1.0f};
    shiny.power = 10.0f;
    ASSERT_EQ(device_->SetMaterial(shiny), Results::Ok);
    sun.diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
    sun.specular = {1.0f, 1.0f, 1.0f, 1.0f};
    UseLight(sun);
    Set(RenderState::SpecularEnable, 1);
    Set(RenderState::LocalViewer, 1);
    DrawPoint(1.5f, -1.5f);

    const std::vector<uint32_t> pixels = Pixels();
    EXPECT_TRUE(ColourNear(Lit(pixels, -1.75f, 1.75f), 0x283C50, 1)) << "emissive vertex colour, no light";
    EXPECT_TRUE(ColourNear(Lit(pixels, -1.25f, 1.75f), 0x677B8F, 1)) << "emissive plus lit material";
    EXPECT_TRUE(ColourNear(Lit(pixels, -0.75f, 1.75f), 0x201008, 1)) << "lit vertex colour";
    EXPECT_TRUE(ColourNear(Lit(pixels, -0.25f, 1.75f), 0x123456, 0)) << "unlit";
    EXPECT_TRUE(ColourNear(Lit(pixels, -1.75f, 0.75f), 0xCCCCCC, 1)) << "long normal";
    EXPECT_TRUE(ColourNear(Lit(pixels, -1.25f, 0.75f), 0x666666, 1)) << "normalised normal";
    EXPECT_TRUE(ColourNear(Lit(pixels, 1.5f, -1.5f), 0xD0D0D0, 2)) << "specular";
}

} // namespace
} // namespace platform::d3d
