/*
 * Checks which states reach the key that MakeShaderKey builds from a StateStore and a decoded
 * vertex format. Each test fills a store, takes keys through KeyOf, and compares whole keys or
 * reads single fields. A base key has to be taken before the change it is compared with, because
 * it records the store as it stood.
 */
#include "platform/d3d/ShaderKey.h"

#include "platform/d3d/Lighting.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TransformState.h"

#include <gtest/gtest.h>

namespace platform::d3d {
namespace {

using TS = TextureStageState;

constexpr uint32_t kWorld = 0x252;
constexpr uint32_t kScreen = 0x1C4;

// The result of DecodeFvf is dereferenced unchecked, so a format passed here must be one it
// accepts. The 8 caps the lights a key counts; the lighting test passes 1 instead to show the cut.
ShaderKey KeyOf(const StateStore& store, uint32_t fvf) {
    return MakeShaderKey(store, *DecodeFvf(fvf), 8);
}

// States that cannot change what a draw does leave its key alone, so that programs stay few.
TEST(ShaderKeyTest, StatesADrawCannotFeelDoNotChangeItsKey) {
    StateStore store(true);
    // With both operations on SelectArg1 and Diffuse, stage 0 reads neither its texture nor its
    // second argument, so the later changes to ColorArg2 and TexCoordIndex must go unfelt.
    store.SetStageState(0, TS::ColorOp, TextureOp::SelectArg1);
    store.SetStageState(0, TS::ColorArg1, TextureArg::Diffuse);
    store.SetStageState(0, TS::AlphaOp, TextureOp::SelectArg1);
    store.SetStageState(0, TS::AlphaArg1, TextureArg::Diffuse);
    store.SetRenderState(RenderState::Lighting, 0);
    const ShaderKey base = KeyOf(store, kWorld);
    const ShaderKey screen = KeyOf(store, kScreen);

    // Stages after the first disabled one, the argument SelectArg1 does not read, lights of an unlit draw,
    // fog modes with fog off, the alpha function without the test, the texture coordinate set of a stage that
    // samples nothing.
    store.SetStageState(2, TS::ColorOp, TextureOp::Modulate);
    // Stage 1 is disabled by default, so its arguments do not count and stage 2 is not reached,
    // even with an operation set.
    store.SetStageState(1, TS::ColorArg1, TextureArg::Specular);
    store.SetStageState(0, TS::ColorArg2, TextureArg::TFactor);
    store.SetStageState(0, TS::TexCoordIndex, 3);
    Light light;
    light.type = LightType::Spot;
    store.SetLight(0, light);
    store.EnableLight(0, true);
    store.SetRenderState(RenderState::FogTableMode, FogMode::Exp);
    store.SetRenderState(RenderState::AlphaFunc, Compare::Less);
    store.SetRenderState(RenderState::DiffuseMaterialSource, MaterialSource::Material);
    EXPECT_EQ(KeyOf(store, kWorld), base);
    // Screen vertices are never lit.
    store.SetRenderState(RenderState::Lighting, 1);
    EXPECT_EQ(KeyOf(store, kScreen), screen);
    EXPECT_NE(KeyOf(store, kWorld), base);
    // Equal keys must hash alike, or a hash table keyed by them would miss an entry it holds.
    EXPECT_EQ(ShaderKeyHash{}(KeyOf(store, kScreen)), ShaderKeyHash{}(screen));
}

TEST(ShaderKeyTest, StatesADrawFeelsChangeItsKey) {
    StateStore store(true);
    store.SetRenderState(RenderState::Lighting, 0);
    const ShaderKey base = KeyOf(store, kWorld);
    // Each change works on a fresh copy of the store, so its effect is judged alone against the
    // base key.
    const auto changes = [&](auto&& change) {
        StateStore copy = store;
        change(copy);
        return !(KeyOf(copy, kWorld) == base);
    };
    EXPECT_TRUE(changes([](StateStore& s) { s.SetStageState(0, TS::ColorOp, TextureOp::AddSigned); }));
    EXPECT_TRUE(changes([](StateStore& s) { s.SetRenderState(RenderState::ShadeMode, Shade::Flat); }));
    EXPECT_TRUE(changes([](StateStore& s) { s.SetRenderState(RenderState::SpecularEnable, 1); }));
    EXPECT_TRUE(changes([](StateStore& s) {
        s.SetRenderState(RenderState::AlphaTestEnable, 1);
        s.SetRenderState(RenderState::AlphaFunc, Compare::Greater);
    }));
    EXPECT_TRUE(changes([](StateStore& s) {
        s.SetRenderState(RenderState::FogEnable, 1);
        s.SetRenderState(RenderState::FogVertexMode, FogMode::Linear);
    }));
}

TEST(ShaderKeyTest, LightingTakesColoursFromTheVertexOnlyWhenItHasThem) {
    StateStore store(true);
    store.SetRenderState(RenderState::DiffuseMaterialSource, MaterialSource::Color1);
    store.SetRenderState(RenderState::EmissiveMaterialSource, MaterialSource::Color2);
    const ShaderKey coloured = KeyOf(store, kWorld);
    // Lighting is on without being set here. The vertex has a diffuse colour but no specular one,
    // so Color1 stands while Color2 falls back to the material.
    EXPECT_EQ(coloured.lighting, 1);
    EXPECT_EQ(coloured.diffuseSource, MaterialSource::Color1);
    EXPECT_EQ(coloured.emissiveSource, MaterialSource::Material) << "no specular colour in the vertex";
    const ShaderKey plain = KeyOf(store, 0x112);
    EXPECT_EQ(plain.diffuseSource, MaterialSource::Material);
    store.SetRenderState(RenderState::ColorVertex, 0);
    EXPECT_EQ(KeyOf(store, kWorld).diffuseSource, MaterialSource::Material);

    // Enabled lights in index order, each with its kind.
    Light spot;
    spot.type = LightType::Spot;
    Light point;
    point.type = LightType::Point;
    // Index 7 is set and enabled before index 2, so that call order cannot pass for index order.
    // The key packs the enabled lights: slot 0 holds light 2, slot 1 holds light 7.
    store.SetLight(7, spot);
    store.SetLight(2, point);
    store.EnableLight(7, true);
    store.EnableLight(2, true);
    const ShaderKey lit = KeyOf(store, kWorld);
    EXPECT_EQ(lit.lightCount, 2);
    EXPECT_EQ(lit.lightTypes[0], LightType::Point);
    EXPECT_EQ(lit.lightTypes[1], LightType::Spot);
    EXPECT_EQ(MakeShaderKey(store, *DecodeFvf(kWorld), 1).lightCount, 1);
}

TEST(ShaderKeyTest, TableFogMeasuresWOnlyUnderAProjectionThatMakesWTheDepth) {
    StateStore store(true);
    store.SetRenderState(RenderState::FogEnable, 1);
    store.SetRenderState(RenderState::FogTableMode, FogMode::Linear);
    EXPECT_EQ(KeyOf(store, kWorld).fog, FogSource::Table);
    EXPECT_EQ(KeyOf(store, kWorld).fogUsesW, 0);
    Matrix perspective = Matrix::Identity();
    // With row vectors these two entries give w = z * 1 + 0, so a point at z = 5 gets w = 5. Under
    // the identity w is 1 at any depth, which is useless for fog.
    perspective.m[2][3] = 1.0f;
    perspective.m[3][3] = 0.0f;
    store.SetTransform(TransformState::Projection, perspective);
    EXPECT_EQ(KeyOf(store, kWorld).fogUsesW, 1);
    // Without a table mode the vertex mode decides; with that unset too, fog comes from the
    // specular alpha. A vertex mode then moves world vertices to FogSource::Vertex, but not screen
    // vertices.
    store.SetRenderState(RenderState::FogTableMode, FogMode::None);
    EXPECT_EQ(KeyOf(store, kScreen).fog, FogSource::SpecularAlpha);
    EXPECT_EQ(KeyOf(store, kWorld).fog, FogSource::SpecularAlpha);
    store.SetRenderState(RenderState::FogVertexMode, FogMode::Exp2);
    EXPECT_EQ(KeyOf(store, kWorld).fog, FogSource::Vertex);
    EXPECT_EQ(KeyOf(store, kScreen).fog, FogSource::SpecularAlpha);
}

} // namespace
} // namespace platform::d3d
