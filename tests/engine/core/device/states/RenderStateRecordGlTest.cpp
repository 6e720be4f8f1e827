/*
 * Checks how a RenderStateRecord carries states from and to the device, and how long the immediate
 * mode fog lives. The fixture starts a full-screen rig and opens a camera update before each test,
 * because states are accepted only inside one. One test sets states and reads them into a record;
 * another applies a record's texture part and looks at both the engine's states and the device's
 * texture stage 0.
 */
#include "engine/core/pipeline/RenderStateRecord.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/pipeline/ImmediateFog.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/engine/core/device/support/ScreenDrawing.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using namespace engine;
using Tss = platform::d3d::TextureStageState;

class RenderStateRecordGlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen));
        ASSERT_TRUE(rig_.Begin());
    }
    void TearDown() override {
        // A test may already have ended the update and stopped the rig, leaving no instance or no
        // current camera, so End depends on both checks. Stop runs either way, even a second time.
        if (engineInstance != nullptr && engineInstance->currentCamera != nullptr) {
            rig_.End();
        }
        rig_.Stop();
    }

    static std::uintptr_t Get(RenderStateId state) {
        std::uintptr_t value = 0;
        EXPECT_EQ(RenderStateGet(state, &value), 1);
        return value;
    }

    // Asks the device itself for stage 0, so a test sees what was really sent and not just what
    // RenderStateGet reports.
    std::uint32_t DeviceStage(std::uint32_t type) {
        std::uint32_t value = 0;
        rig_.Device().GetTextureStageState(0, type, value);
        return value;
    }

    CameraRig rig_;
};

TEST_F(RenderStateRecordGlTest, ARecordReadsTheDevicesStatesAndItsAddressingEitherWay) {
    // A new device writes z, ignores vertex alpha, shades smoothly and filters linearly. Setting
    // the opposite makes sure that a record filled from fixed defaults would not match.
    ASSERT_EQ(RenderStateSet(RenderStateZWriteEnable, 0), 1);
    ASSERT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 1), 1);
    ASSERT_EQ(RenderStateSet(RenderStateShadeMode, ShadeModeFlat), 1);
    ASSERT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterNearest), 1);
    ASSERT_EQ(RenderStateSet(RenderStateFogColor, 0xFF102030), 1);
    RenderStateRecord* record = RenderStateRecordCreate(1);
    ASSERT_NE(record, nullptr);
    // The flags are compared as a whole, so the z-write bit must be absent now that z writes are
    // off.
    EXPECT_EQ(record->flags, RenderStateRecordPerspective | RenderStateRecordZTest | RenderStateRecordVertexAlpha);
    EXPECT_EQ(record->shadeMode, static_cast<std::uint32_t>(ShadeModeFlat));
    EXPECT_EQ(record->srcBlend, Get(RenderStateSrcBlend));
    EXPECT_EQ(record->textureFilter, static_cast<std::uint32_t>(TextureFilterNearest));
    EXPECT_EQ(record->fogColor, 0xFF102030u);
    EXPECT_EQ(record->fogTable, reinterpret_cast<void*>(Get(RenderStateFogTable)));
    EXPECT_EQ(record->addressU, static_cast<std::uint32_t>(TextureAddressWrap)) << "state 2 answers for both";
    EXPECT_EQ(record->addressV, static_cast<std::uint32_t>(TextureAddressWrap));

    // With the axes apart the device no longer answers state 2: each axis is read on its own.
    ASSERT_EQ(RenderStateSet(RenderStateTextureAddressU, TextureAddressClamp), 1);
    ASSERT_EQ(RenderStateSet(RenderStateTextureAddressV, TextureAddressMirror), 1);
    // Refills the existing record in place and returns that same pointer.
    ASSERT_EQ(RenderStateRecordReadDevice(record), record);
    EXPECT_EQ(record->addressU, static_cast<std::uint32_t>(TextureAddressClamp));
    EXPECT_EQ(record->addressV, static_cast<std::uint32_t>(TextureAddressMirror));
    RenderStateRecordDestroy(record);
}

TEST_F(RenderStateRecordGlTest, ARecordsTextureIsAppliedWithItsFilterAndOneOrTwoAddressStates) {
    Raster* texture = TwoTexelTexture(RasterFormat565, 0xF800, 0x001F);
    ASSERT_NE(texture, nullptr);
    // Works on a copy, so the default record behind the pointer stays untouched.
    RenderStateRecord record = *RenderStateRecordGetDefault();
    record.textureRaster = texture;
    record.textureFilter = TextureFilterNearest;
    // Clamp and border cannot both go through the one common address state, so each axis has to be
    // set by itself.
    record.addressU = TextureAddressClamp;
    record.addressV = TextureAddressBorder;
    ASSERT_EQ(RenderStateRecordApplyTexture(&record), 1);
    EXPECT_EQ(Get(RenderStateTextureRaster), reinterpret_cast<std::uintptr_t>(texture));
    EXPECT_EQ(Get(RenderStateTextureFilter), static_cast<std::uintptr_t>(TextureFilterNearest));
    EXPECT_EQ(DeviceStage(Tss::AddressU), static_cast<std::uint32_t>(TextureAddressClamp));
    EXPECT_EQ(DeviceStage(Tss::AddressV), static_cast<std::uint32_t>(TextureAddressBorder));

    // Both axes now agree on clamp, so the common address state can answer for them.
    record.addressV = TextureAddressClamp;
    record.textureFilter = TextureFilterLinear;
    ASSERT_EQ(RenderStateRecordApplyTexture(&record), 1);
    EXPECT_EQ(Get(RenderStateTextureAddress), static_cast<std::uintptr_t>(TextureAddressClamp));
    EXPECT_EQ(Get(RenderStateTextureFilter), static_cast<std::uintptr_t>(TextureFilterLinear));

    // Without a raster only the raster goes: the rest stays as it was.
    record.textureRaster = nullptr;
    // Wrap is the value that must not arrive: the clamp from the step before has to survive.
    record.addressU = record.addressV = TextureAddressWrap;
    ASSERT_EQ(RenderStateRecordApplyTexture(&record), 1);
    EXPECT_EQ(Get(RenderStateTextureRaster), 0u);
    EXPECT_EQ(Get(RenderStateTextureAddress), static_cast<std::uintptr_t>(TextureAddressClamp));
    // Destroyed only after applying the record without a raster has unbound it.
    RasterDestroy(texture);
}

TEST_F(RenderStateRecordGlTest, TheDeviceLendsItsImmediateModeFogFromItsStartToItsStop) {
    const ImmediateFog* fog = ImmediateFogCurrent();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->start, 0.0f);
    EXPECT_EQ(fog->end, 1.0f);
    EXPECT_EQ(fog->scale, 0.0f);
    for (std::uint32_t entry : fog->table) {
        ASSERT_EQ(entry, 0u);
    }
    // Immediate mode fog has a table of its own, apart from the one that RenderStateFogTable
    // returns.
    EXPECT_NE(reinterpret_cast<const void*>(fog->table), reinterpret_cast<void*>(Get(RenderStateFogTable)));
    // The update is closed before the device stops. TearDown then finds no current camera and does
    // not end it again.
    rig_.End();
    rig_.Stop();
    EXPECT_EQ(ImmediateFogCurrent(), nullptr);
}

} // namespace
} // namespace enginetest
