#include "engine/core/device/states/RenderStates.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "platform/d3d/DeviceProfile.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "tests/engine/core/device/support/CameraRig.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <optional>

namespace enginetest {
namespace {

using namespace engine;
using namespace platform::d3d;
using Tss = TextureStageState;

class RenderStatesTest : public testing::Test {
protected:
    void TearDown() override {
        if (engineInstance != nullptr && engineInstance->currentCamera != nullptr) {
            rig_.End();
        }
        rig_.Stop();
        profile_.reset();
    }

    // Starts full screen on a device whose triangle caps `change` altered, and begins the camera's update.
    void Start(const std::function<void(PrimitiveCaps&)>& change = nullptr) {
        if (change) {
            DeviceProfile devices = CurrentDeviceProfile();
            change(devices.devices[0].desc.triangleCaps);
            profile_.emplace(devices);
        }
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen));
        ASSERT_TRUE(rig_.Begin());
    }

    Device& D() { return rig_.Device(); }

    std::uint32_t DeviceState(std::uint32_t state) {
        std::uint32_t value = 0;
        D().GetRenderState(state, value);
        return value;
    }

    std::uint32_t DeviceStage(std::uint32_t type) {
        std::uint32_t value = 0;
        D().GetTextureStageState(0, type, value);
        return value;
    }

    static std::optional<std::uintptr_t> Get(RenderStateId state) {
        std::uintptr_t value = 0;
        if (RenderStateGet(state, &value) == 0) {
            return std::nullopt;
        }
        return value;
    }

    static std::int32_t PendingError() {
        EngineError error{};
        return ErrorGet(error).code;
    }

    CameraRig rig_;
    std::optional<ScopedDeviceProfile> profile_;
};

TEST_F(RenderStatesTest, ANewDeviceStartsFromTheInitialState) {
    Start();
    EXPECT_EQ(DeviceState(RenderState::Lighting), 0u);
    EXPECT_EQ(DeviceState(RenderState::Clipping), 0u);
    EXPECT_EQ(DeviceState(RenderState::ColorVertex), 1u);
    EXPECT_EQ(DeviceState(RenderState::EmissiveMaterialSource), MaterialSource::Color1);
    EXPECT_EQ(DeviceState(RenderState::TexturePerspective), 1u);
    EXPECT_EQ(DeviceState(RenderState::ZEnable), 1u);
    EXPECT_EQ(DeviceState(RenderState::ZFunc), Compare::LessEqual);
    EXPECT_EQ(DeviceState(RenderState::ShadeMode), Shade::Gouraud);
    EXPECT_EQ(DeviceState(RenderState::AlphaFunc), Compare::Greater);
    EXPECT_EQ(DeviceState(RenderState::SrcBlend), Blend::SrcAlpha);
    EXPECT_EQ(DeviceState(RenderState::DestBlend), Blend::InvSrcAlpha);
    EXPECT_EQ(DeviceState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(DeviceState(RenderState::DitherEnable), 1u);
    EXPECT_EQ(DeviceState(RenderState::FogEnd), std::bit_cast<std::uint32_t>(1.0f));
    EXPECT_EQ(DeviceState(RenderState::CullMode), Cull::Clockwise);
    EXPECT_EQ(DeviceState(RenderState::FillMode), Fill::Solid);
    EXPECT_EQ(DeviceStage(Tss::ColorOp), TextureOp::SelectArg2);
    EXPECT_EQ(DeviceStage(Tss::AlphaArg1), TextureArg::Texture);
    EXPECT_EQ(DeviceStage(Tss::MipFilter), MipFilter::Linear) << "the best filter the device has";
    EXPECT_EQ(Get(RenderStateTextureFilter), TextureFilterLinearMipLinear);
    EXPECT_EQ(Get(RenderStateDeferTranslucent), 0u);
}

TEST_F(RenderStatesTest, AStateIsSentOnlyWhenTheDeviceHoldsAnotherValue) {
    Start();
    const std::uint64_t before = D().StateCallCount();
    EXPECT_EQ(RenderStateSet(RenderStateZWriteEnable, 0), 1);
    EXPECT_EQ(D().StateCallCount(), before + 1);
    EXPECT_EQ(RenderStateSet(RenderStateZWriteEnable, 0), 1);
    EXPECT_EQ(D().StateCallCount(), before + 1) << "the same value is not sent again";
    EXPECT_EQ(DeviceState(RenderState::ZWriteEnable), 0u);

    // Whoever changed the device, the next change is sent: the driver's record is the device's own.
    D().SetRenderState(RenderState::CullMode, Cull::None);
    EXPECT_EQ(RenderStateSet(RenderStateCullMode, Cull::Clockwise), 1);
    EXPECT_EQ(DeviceState(RenderState::CullMode), Cull::Clockwise);

    Raster* texture = RasterCreate(8, 8, 0, RasterTypeTexture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(RenderStateSet(RenderStateTextureRaster, reinterpret_cast<std::uintptr_t>(texture)), 1);
    const std::uint64_t bound = D().StateCallCount();
    EXPECT_EQ(RenderStateSet(RenderStateTextureRaster, reinterpret_cast<std::uintptr_t>(texture)), 1);
    EXPECT_EQ(D().StateCallCount(), bound + 1) << "a texture is always bound again";
    EXPECT_EQ(Get(RenderStateTextureRaster), reinterpret_cast<std::uintptr_t>(texture));
    EXPECT_EQ(DeviceStage(Tss::ColorOp), TextureOp::Modulate);
    RenderStateSet(RenderStateTextureRaster, 0);
    EXPECT_EQ(DeviceStage(Tss::ColorOp), TextureOp::SelectArg2);
    RasterDestroy(texture);
}

TEST_F(RenderStatesTest, TheShadowKeepsToItsRangeOfStates) {
    Start();
    D().SetRenderState(RenderState::ClipPlaneEnable, 5);
    static_assert(RenderState::ClipPlaneEnable == kShadowedRenderStates);
    EXPECT_EQ(D3D7SetRenderStateCached(RenderState::ClipPlaneEnable, 7), 0) << "beyond the shadow";
    EXPECT_EQ(DeviceState(RenderState::ClipPlaneEnable), 5u);
    std::uint32_t value = 0;
    EXPECT_EQ(D3D7GetRenderStateCached(RenderState::ClipPlaneEnable, &value), 0);
    static_assert(RenderState::VertexBlend == kShadowedRenderStates - 1);
    EXPECT_EQ(D3D7SetRenderStateCached(RenderState::VertexBlend, 1), 1) << "the last one";
    EXPECT_EQ(D3D7GetRenderStateCached(RenderState::VertexBlend, &value), 1);
    EXPECT_EQ(value, 1u);
}

TEST_F(RenderStatesTest, NoStateIsTakenOutsideACameraUpdate) {
    Start();
    ASSERT_TRUE(rig_.End());
    EXPECT_EQ(RenderStateSet(RenderStateZWriteEnable, 0), 0);
    EXPECT_EQ(PendingError(), ErrorNoCameraUpdate);
    EXPECT_EQ(D3D7SetRenderState(RenderStateZWriteEnable, 0), 0) << "no render context";
    EXPECT_EQ(D3D7SetRenderStateCached(RenderState::Lighting, 1), 0);
    EXPECT_EQ(D3D7GetDevice(), nullptr);
}

TEST_F(RenderStatesTest, AFilterTheDeviceLacksFallsBackToTheNextLowerOne) {
    Start([](PrimitiveCaps& caps) {
        caps.textureFilterCaps &= ~(TextureFilterCap::LinearMipLinear | TextureFilterCap::LinearMipNearest);
    });
    EXPECT_EQ(Get(RenderStateTextureFilter), TextureFilterMipLinear) << "the initial filters follow the caps";
    EXPECT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterNearest), 1);
    EXPECT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterLinearMipLinear), 1);
    EXPECT_EQ(Get(RenderStateTextureFilter), TextureFilterMipLinear);
    EXPECT_EQ(DeviceStage(Tss::MagFilter), MagFilter::Linear);
    EXPECT_EQ(DeviceStage(Tss::MipFilter), MipFilter::Point);
    EXPECT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterLinearMipLinear + 1), 0);
    EXPECT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterNearest - 1), 0);
    EXPECT_EQ(Get(RenderStateTextureFilter), TextureFilterMipLinear);
}

TEST_F(RenderStatesTest, StatesTheDeviceCannotDoAreRefusedAndChangeNothing) {
    Start([](PrimitiveCaps& caps) {
        caps.miscCaps &= ~MiscCap::CullCounterClockwise;
        caps.srcBlendCaps &= ~(1u << (Blend::DestColor - Blend::Zero));
        caps.shadeCaps &= ~(ShadeCap::ColorFlatRgb | ShadeCap::FogFlat | ShadeCap::FogGouraud);
        caps.rasterCaps &= ~RasterCap::FogTable;
        caps.zCompareCaps = 0;
    });
    const struct {
        const char* what;
        RenderStateId state;
        std::uintptr_t value;
        std::uint32_t deviceState;
    } cases[] = {
        {"counter-clockwise culling", RenderStateCullMode, Cull::CounterClockwise, RenderState::CullMode},
        {"a source blend", RenderStateSrcBlend, Blend::DestColor, RenderState::SrcBlend},
        {"flat shading", RenderStateShadeMode, ShadeModeFlat, RenderState::ShadeMode},
        {"fog", RenderStateFogEnable, 1, RenderState::FogEnable},
        {"exponential fog without table fog", RenderStateFogType, FogTypeExponential, RenderState::FogTableMode},
        {"z writes without z testing", RenderStateZWriteEnable, 0, RenderState::ZWriteEnable},
        {"a blend factor beyond the last", RenderStateDestBlend, Blend::SrcAlphaSat + 1, RenderState::DestBlend},
        {"no culling mode", RenderStateCullMode, 0, RenderState::CullMode},
    };
    for (const auto& c : cases) {
        const std::uint32_t before = DeviceState(c.deviceState);
        EXPECT_EQ(RenderStateSet(c.state, c.value), 0) << c.what;
        EXPECT_EQ(DeviceState(c.deviceState), before) << c.what;
    }
    EXPECT_EQ(RenderStateSet(RenderStateCullMode, Cull::None), 1) << "the modes the device has are taken";
    EXPECT_EQ(RenderStateSet(RenderStateFogType, FogTypeLinear), 1);
    EXPECT_EQ(RenderStateSet(RenderStateFogTable, 0), 0) << "the fog table is read only";
    EXPECT_NE(Get(RenderStateFogTable), std::nullopt);
    const RenderStateId beyondTheLast{static_cast<std::int32_t>(RenderStateCullMode) + 1};
    EXPECT_EQ(RenderStateSet(beyondTheLast, 0), 0);
    EXPECT_EQ(Get(beyondTheLast), std::nullopt);
}

TEST_F(RenderStatesTest, AnAddressModeTheDeviceLacksLeavesTheAxisAsItWas) {
    Start([](PrimitiveCaps& caps) { caps.textureAddressCaps &= ~TextureAddressCap::Mirror; });
    EXPECT_EQ(RenderStateSet(RenderStateTextureAddressU, TextureAddress::Clamp), 1);
    EXPECT_EQ(RenderStateSet(RenderStateTextureAddressU, TextureAddress::Mirror), 0);
    EXPECT_EQ(Get(RenderStateTextureAddressU), TextureAddress::Clamp);
    EXPECT_EQ(DeviceStage(Tss::AddressU), TextureAddress::Clamp);
    EXPECT_EQ(Get(RenderStateTextureAddress), 0u) << "U and V differ";
    EXPECT_EQ(RenderStateSet(RenderStateTextureAddress, TextureAddress::Border), 1);
    EXPECT_EQ(Get(RenderStateTextureAddress), TextureAddress::Border);
    EXPECT_EQ(DeviceStage(Tss::AddressV), TextureAddress::Border);
}

TEST_F(RenderStatesTest, BlendingFollowsVertexOrTextureAlpha) {
    Start();
    Raster* opaque = RasterCreate(8, 8, 0, RasterTypeTexture | RasterFormat565);
    Raster* translucent = RasterCreate(8, 8, 0, RasterTypeTexture | RasterFormat4444);
    ASSERT_NE(opaque, nullptr);
    ASSERT_NE(translucent, nullptr);
    const auto set = [](RenderStateId state, Raster* raster) {
        EXPECT_EQ(RenderStateSet(state, reinterpret_cast<std::uintptr_t>(raster)), 1);
    };
    set(RenderStateTextureRaster, translucent);
    EXPECT_EQ(Get(RenderStateVertexAlphaEnable), 1u) << "blending, though vertex alpha is off";
    EXPECT_EQ(DeviceState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(DeviceState(RenderState::AlphaTestEnable), 1u);
    EXPECT_EQ(DeviceStage(Tss::AlphaOp), TextureOp::SelectArg1);

    EXPECT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 1), 1);
    EXPECT_EQ(DeviceStage(Tss::AlphaOp), TextureOp::Modulate);
    set(RenderStateTextureRaster, opaque);
    EXPECT_EQ(DeviceStage(Tss::AlphaOp), TextureOp::SelectArg2);
    EXPECT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 0), 1);
    EXPECT_EQ(DeviceState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(DeviceStage(Tss::AlphaOp), TextureOp::SelectArg2) << "unchanged with neither";
    set(RenderStateTextureRaster, nullptr);
    RasterDestroy(opaque);
    RasterDestroy(translucent);
}

TEST_F(RenderStatesTest, LinearFogRunsFromTheCamerasFogDistanceToItsFarClip) {
    Start();
    rig_.Camera()->fogPlane = 420.0f;
    EXPECT_EQ(RenderStateSet(RenderStateFogType, FogTypeLinear), 1);
    EXPECT_EQ(DeviceState(RenderState::FogVertexMode), FogMode::Linear);
    EXPECT_EQ(DeviceState(RenderState::FogTableMode), FogMode::None);
    EXPECT_EQ(DeviceState(RenderState::FogStart), std::bit_cast<std::uint32_t>(420.0f));
    EXPECT_EQ(DeviceState(RenderState::FogEnd), std::bit_cast<std::uint32_t>(1200.0f));
    EXPECT_EQ(RenderStateSet(RenderStateFogType, FogTypeExponential2), 1);
    EXPECT_EQ(DeviceState(RenderState::FogTableMode), FogMode::Exp2);
    EXPECT_EQ(DeviceState(RenderState::FogVertexMode), FogMode::None);
    EXPECT_EQ(Get(RenderStateFogType), FogTypeExponential2);
    EXPECT_EQ(RenderStateSet(RenderStateFogType, FogTypeExponential2 + 1), 0);
    EXPECT_EQ(Get(RenderStateFogType), FogTypeExponential2);
}

TEST_F(RenderStatesTest, TableFogAloneStretchesTheLinearRange) {
    Start([](PrimitiveCaps& caps) { caps.rasterCaps &= ~RasterCap::FogVertex; });
    rig_.Camera()->fogPlane = 2.0f;
    CameraSetFarClipPlane(rig_.Camera(), 10.0f);
    EXPECT_EQ(RenderStateSet(RenderStateFogType, FogTypeLinear), 1);
    EXPECT_EQ(DeviceState(RenderState::FogTableMode), FogMode::Linear);
    EXPECT_EQ(DeviceState(RenderState::FogStart), std::bit_cast<std::uint32_t>(2.0f + 2.0f * 8.0f));
    EXPECT_EQ(DeviceState(RenderState::FogEnd), std::bit_cast<std::uint32_t>(2.0f + 10.0f * 8.0f));
}

} // namespace
} // namespace enginetest
