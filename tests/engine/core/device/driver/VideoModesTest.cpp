/*
 * Builds the list of display modes straight on a driver structure, without opening a device, and
 * checks which modes survive filtering by depth, video memory and adapter. The modes come from the
 * scoped adapter profile, while the depths the device can render are passed in and the memory size
 * sits in the entry the driver points to. Each build also sets the selection, which
 * SelectVideoMode can move afterwards.
 */
#include "engine/core/device/driver/VideoModes.h"

#include "platform/ddraw/AdapterProfile.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using platform::ddraw::AdapterProfile;
using platform::ddraw::CurrentAdapterProfile;
using platform::ddraw::ScopedAdapterProfile;

using platform::d3d::BitDepth;

constexpr std::uint32_t k16And32 = BitDepth::Bits16 | BitDepth::Bits32;

class VideoModesTest : public StartedEngineTest {
protected:
    VideoModesTest() {
        // 16 MB is more than the 9437184 bytes that three 1024x768 buffers at 32 bits need, so
        // memory removes no such mode unless a test lowers it.
        entry_.videoMemory = 16u << 20;
        driver_.selectedEntry = &entry_;
        // Starts without a selection, so a later index of 0 must have been set by the build.
        driver_.selectedMode = -1;
    }
    ~VideoModesTest() override { FreeVideoModes(driver_); }

    // Returns a copy, so a result stays valid when the driver's own array is replaced by another
    // build.
    std::vector<VideoModeInfo> Build(std::uint32_t renderDepths) {
        BuildVideoModes(driver_, renderDepths);
        return {driver_.modes, driver_.modes + driver_.modeCount};
    }

    DisplayDriverEntry entry_{};
    D3D7Driver driver_{};
};

TEST_F(VideoModesTest, TheDesktopComesFirstThenTheExclusiveModesTheDeviceCanRender) {
    AdapterProfile profile = CurrentAdapterProfile();
    profile.exclusiveModes = {{640, 480, 8}, {640, 480, 16}, {800, 600, 24}, {1024, 768, 32}};
    const ScopedAdapterProfile scoped(profile);
    // From four exclusive modes two remain: 8 bits is palettised and 24 bits is not among the
    // render depths.
    EXPECT_EQ(Build(k16And32),
              (std::vector<VideoModeInfo>{
                  {1024, 768, 32, 0}, {640, 480, 16, VideoModeExclusive}, {1024, 768, 32, VideoModeExclusive}}));
    EXPECT_EQ(driver_.selectedMode, 0);
    EXPECT_EQ(driver_.selectedModeInfo, driver_.modes);
    EXPECT_EQ(Build(BitDepth::Bits24 | BitDepth::Bits8).size(), 1u) << "24 bits only; 8-bit modes are palettised";
    EXPECT_EQ(Build(BitDepth::Bits16).size(), 1u) << "the 32-bit desktop cannot be rendered either";
    // The selection must point into the list just built; a pointer left from an earlier build
    // would be stale.
    EXPECT_EQ(driver_.selectedModeInfo, driver_.modes);
}

TEST_F(VideoModesTest, AFullScreenModeNeedsVideoMemoryForThreeBuffers) {
    AdapterProfile profile = CurrentAdapterProfile();
    profile.exclusiveModes = {{1024, 768, 32}, {1024, 768, 16}};
    const ScopedAdapterProfile scoped(profile);
    entry_.videoMemory = 9437184 - 1;
    EXPECT_EQ(Build(k16And32), (std::vector<VideoModeInfo>{{1024, 768, 32, 0}, {1024, 768, 16, VideoModeExclusive}}));
    // The limit is inclusive: exactly three buffers' worth of memory brings the 32-bit mode back,
    // for three modes with the desktop.
    entry_.videoMemory = 9437184;
    EXPECT_EQ(Build(k16And32).size(), 3u);
}

TEST_F(VideoModesTest, OnlyThePrimaryAdapterListsTheDesktop) {
    AdapterProfile profile = CurrentAdapterProfile();
    platform::ddraw::AdapterId second{};
    second.bytes[0] = 2;
    profile.adapters.push_back({second, "Second", "second"});
    profile.exclusiveModes = {{800, 600, 16}};
    const ScopedAdapterProfile scoped(profile);
    entry_.identifier = second;
    // The pointer refers to the entry's own identifier, so the assignment further down changes the
    // adapter without setting it again.
    entry_.identifierPointer = &entry_.identifier;
    EXPECT_EQ(Build(k16And32), (std::vector<VideoModeInfo>{{800, 600, 16, VideoModeExclusive}}));

    platform::ddraw::AdapterId missing{};
    missing.bytes[0] = 9;
    entry_.identifier = missing;
    // An unknown adapter gives an empty list, and the selection is cleared with it.
    EXPECT_TRUE(Build(k16And32).empty());
    EXPECT_EQ(driver_.selectedModeInfo, nullptr);
}

TEST_F(VideoModesTest, ASelectionNamesAModeAndWaitsForTheNextStart) {
    Build(k16And32);
    ASSERT_GT(driver_.modeCount, 2);
    EXPECT_TRUE(SelectVideoMode(driver_, 2));
    EXPECT_EQ(driver_.selectedModeInfo, &driver_.modes[2]);
    // Valid indices run from 0 to modeCount - 1. A refused index leaves the earlier selection of 2
    // in place.
    EXPECT_FALSE(SelectVideoMode(driver_, driver_.modeCount));
    EXPECT_FALSE(SelectVideoMode(driver_, -1));
    EXPECT_EQ(driver_.selectedMode, 2);
}

} // namespace
} // namespace enginetest
