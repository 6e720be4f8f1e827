/*
 * Checks the defaults of a StateStore, its change counters and its list of enabled lights.
 * Versions gives a snapshot of the counters, so the tests take one before a change and compare
 * afterwards.
 */
#include "platform/d3d/StateStore.h"

#include "platform/d3d/RenderState.h"
#include "platform/d3d/TransformState.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace platform::d3d {
namespace {

using TS = TextureStageState;

TEST(StateStoreTest, SetsCountOnlyRealChangesInTheirOwnPart) {
    StateStore store(false);
    EXPECT_EQ(store.RenderStateValue(RenderState::ZEnable), ZBufferType::False);
    EXPECT_EQ(StateStore(true).RenderStateValue(RenderState::ZEnable), ZBufferType::True);
    EXPECT_EQ(store.StageStateValue(0, TS::ColorOp), TextureOp::Modulate);
    EXPECT_EQ(store.StageStateValue(1, TS::ColorOp), TextureOp::Disable);
    EXPECT_EQ(store.StageStateValue(3, TS::TexCoordIndex), 3u);
    EXPECT_EQ(store.RenderStateFloat(RenderState::FogEnd), 1.0f);

    const StateVersions before = store.Versions();
    // Writing the value already held must not move a counter, or unchanged state would look new to
    // whoever compares versions.
    store.SetRenderState(RenderState::CullMode, store.RenderStateValue(RenderState::CullMode));
    store.SetTransform(TransformState::World, Matrix::Identity());
    EXPECT_EQ(store.Versions().pipeline, before.pipeline);
    EXPECT_EQ(store.Versions().world, before.world);
    Matrix moved = Matrix::Identity();
    moved.m[3][1] = 2.0f;
    store.SetTransform(TransformState::World, moved);
    EXPECT_NE(store.Versions().world, before.world);
    EXPECT_EQ(store.Versions().pipeline, before.pipeline) << "moving an object needs no new program";
    // The projection counts as pipeline state because the shader key depends on it, through
    // fogUsesW; the world matrix does not.
    store.SetTransform(TransformState::Projection, moved);
    EXPECT_NE(store.Versions().pipeline, before.pipeline);

    store.SetStageState(1, TS::Address, TextureAddress::Border);
    EXPECT_EQ(store.StageStateValue(1, TS::AddressU), TextureAddress::Border);
    EXPECT_EQ(store.StageStateValue(1, TS::AddressV), TextureAddress::Border);
    // Address writes both axes, while a later write to one axis leaves the other alone.
    store.SetStageState(1, TS::AddressV, TextureAddress::Clamp);
    EXPECT_EQ(store.StageStateValue(1, TS::AddressU), TextureAddress::Border);

    store.EnableLight(9, true);
    store.EnableLight(4, true);
    store.EnableLight(6, true);
    store.EnableLight(4, false);
    EXPECT_EQ(store.EnabledLights(), (std::vector<uint32_t>{6, 9}));
    EXPECT_FALSE(store.IsLightEnabled(4));
    // Enabling an index that was never set creates a light with default values, and disabling
    // keeps it. Light 5 was never touched, so there is none to find.
    ASSERT_NE(store.FindLight(4), nullptr);
    EXPECT_EQ(store.FindLight(5), nullptr);
    EXPECT_EQ(std::bit_cast<uint32_t>(store.FindLight(9)->diffuse.r), std::bit_cast<uint32_t>(1.0f));
}

} // namespace
} // namespace platform::d3d
