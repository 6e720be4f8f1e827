#include "platform/d3d/ShaderConstants.h"

#include "platform/d3d/RenderState.h"

#include <gtest/gtest.h>

#include <bit>

namespace platform::d3d {
namespace {

// A program sends a group again only when its stamp moved: a switch or a texture that changes leaves the values
// taken from render states as they were, and with them their stamp.
TEST(ShaderConstantsTest, TheRenderStateValuesGetANewStampOnlyWhenTheyChange) {
    StateStore store(true);
    ShaderConstants constants;
    constants.Update(store, 8);
    const uint64_t first = constants.pixel.stamp;
    EXPECT_NE(first, 0u);

    store.SetRenderState(RenderState::CullMode, Cull::None);
    store.SetRenderState(RenderState::AlphaBlendEnable, 1);
    constants.Update(store, 8);
    EXPECT_EQ(constants.pixel.stamp, first);

    struct Case {
        uint32_t state;
        uint32_t value;
    };
    const Case changes[] = {
        {RenderState::FogColor, 0xFF336699u},
        {RenderState::AlphaRef, 0x80u},
        {RenderState::FogEnd, std::bit_cast<uint32_t>(300.0f)},
        {RenderState::TextureFactor, 0x80FFFFFFu},
        {RenderState::Ambient, 0xFF202020u},
    };
    for (const Case& change : changes) {
        const uint64_t before = constants.pixel.stamp;
        store.SetRenderState(change.state, change.value);
        constants.Update(store, 8);
        EXPECT_GT(constants.pixel.stamp, before) << "render state " << change.state;
    }
    EXPECT_FLOAT_EQ(constants.pixel.fogColor[0], 0.2f);
    EXPECT_FLOAT_EQ(constants.pixel.fogColor[2], 0.6f);
    EXPECT_EQ(constants.pixel.alphaRef, 128.0f);
    EXPECT_EQ(constants.pixel.fogParams[1], 300.0f);
}

} // namespace
} // namespace platform::d3d
