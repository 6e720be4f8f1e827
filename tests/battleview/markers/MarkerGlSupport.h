#pragma once

#include "engine/core/frame/Frame.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "shell/base/Renderable.h"
#include "tests/world/EngineEnvironment.h"
#include "util/VectorAngles.h"
#include "world/EnvironmentSystem.h"
#include "world/land/LandSystem.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/terrain/HeightField.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// What the gl tests of the battlefield's markers share: the markers' own colours found on a frame of Hill 108 seen
// from above.
namespace markertest {

// Sixteen-bit texture formats keep four or five bits of a channel.
inline constexpr int kColourTolerance = 12;
inline constexpr std::int32_t kFewestPixels = 6;
inline constexpr std::int32_t kScreenWidth = 1024;

inline bool NearColour(std::uint32_t pixel, std::uint32_t colour) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(colour >> shift & 0xFF)) >
            kColourTolerance) {
            return false;
        }
    }
    return true;
}

// Where the pixels of a colour lie on a frame: how many, and their mean column and row.
struct ColourSpot {
    std::int32_t count = 0;
    float x = 0.0f;
    float y = 0.0f;
};

inline ColourSpot FindColour(const std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
    ColourSpot spot;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (NearColour(pixels[i], colour)) {
            spot.x += static_cast<float>(i % kScreenWidth);
            spot.y += static_cast<float>(i / kScreenWidth);
            ++spot.count;
        }
    }
    if (spot.count > 0) {
        spot.x /= static_cast<float>(spot.count);
        spot.y /= static_cast<float>(spot.count);
    }
    return spot;
}

inline std::int32_t CountColour(const std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
    return FindColour(pixels, colour).count;
}

inline float GroundAt(float x, float z) {
    float height = 0.0f;
    EnvironmentLand->GetHeightField()->GetHeight(x, z, height);
    return height;
}

// The camera `height` units above the ground at (x, z), a fifth of that to its south, looking down on the point,
// which then lies in the middle of the frame. Answers the eye.
inline engine::Vector3 LookDownOn(float x, float z, float height = 40.0f) {
    const engine::Vector3 eye{x, GroundAt(x, z) + height, z - 0.2f * height};
    engine::Matrix matrix = engine::kMatrixIdentity;
    QN_Util::OrientationFromDirection(&matrix, {0.0f, -1.0f, 0.2f});
    matrix.position = eye;
    engine::FrameTransform(worldtest::Rig().Frame(), &matrix, engine::MatrixCombineReplace);
    SetViewerPosition(eye.x, eye.y, eye.z);
    return eye;
}

// The land, then what is drawn after the world (the markers among it).
inline std::vector<std::uint32_t> DrawFrame() {
    EnvironmentLand->Update(0.035f);
    EXPECT_TRUE(worldtest::Rig().Begin(TheEnvironment.settings->FogColourArgb()));
    TheEnvironment.settings->ApplyFog();
    shell::Renderable::RenderBeforeWorld();
    shell::Renderable::RenderAfterWorld();
    EXPECT_TRUE(worldtest::Rig().End());
    return worldtest::Rig().Pixels();
}

// States a pass must put back, set on the device to values no marker sets (the cull mode among them) and a world
// transform of their own; `ExpectPutBack` expects them as they were set.
class FoundStates {
public:
    explicit FoundStates(platform::d3d::Device& device) : device_(device) {
        Set();
        world_.m[3][0] = 7.0f;
        device_.SetTransform(platform::d3d::TransformState::World, world_);
    }

    void Set() const {
        for (const State& s : kRenderStates) {
            device_.SetRenderState(s.state, s.value);
        }
        for (const State& s : kStageStates) {
            device_.SetTextureStageState(0, s.state, s.value);
        }
    }

    void ExpectPutBack() const {
        for (const State& s : kRenderStates) {
            std::uint32_t value = 0;
            device_.GetRenderState(s.state, value);
            EXPECT_EQ(value, s.value) << "render state " << s.state;
        }
        for (const State& s : kStageStates) {
            std::uint32_t value = 0;
            device_.GetTextureStageState(0, s.state, value);
            EXPECT_EQ(value, s.value) << "stage state " << s.state;
        }
        platform::d3d::Matrix after;
        device_.GetTransform(platform::d3d::TransformState::World, after);
        EXPECT_EQ(after, world_);
    }

private:
    struct State {
        std::uint32_t state;
        std::uint32_t value;
    };
    static constexpr State kRenderStates[] = {
        {platform::d3d::RenderState::CullMode, platform::d3d::Cull::CounterClockwise},
        {platform::d3d::RenderState::ZWriteEnable, 1},
        {platform::d3d::RenderState::ZEnable, 1},
        {platform::d3d::RenderState::AlphaBlendEnable, 0},
        {platform::d3d::RenderState::SrcBlend, platform::d3d::Blend::One},
        {platform::d3d::RenderState::DestBlend, platform::d3d::Blend::Zero},
        {platform::d3d::RenderState::Lighting, 1}};
    static constexpr State kStageStates[] = {
        {platform::d3d::TextureStageState::ColorOp, platform::d3d::TextureOp::SelectArg1},
        {platform::d3d::TextureStageState::AlphaOp, platform::d3d::TextureOp::SelectArg1},
        {platform::d3d::TextureStageState::MagFilter, platform::d3d::MagFilter::Point}};

    platform::d3d::Device& device_;
    platform::d3d::Matrix world_ = platform::d3d::Matrix::Identity();
};

} // namespace markertest
