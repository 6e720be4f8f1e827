/*
 * Tests starting, resetting and shutting down the environment system without a graphics device.
 * InitEnvironmentSystem makes the singletons, GetEnvironmentSystem copies their pointers into a
 * struct of the caller's, and ShutdownEnvironmentSystem takes them away. The state is global, so
 * each test that starts the system also shuts it down.
 */
#include "world/EnvironmentSystem.h"

#include "world/ViewerPosition.h"

#include "shell/audio/SoundSystem.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/sky/SkyClass.h"
#include "world/textures/TextureManager.h"

#include <gtest/gtest.h>

namespace {

// Shutting down twice in a row succeeds both times, and the camera, spline and clump calls answer
// 0 to null arguments.
TEST(EnvironmentSystemTest, ShutDownAfterAFailedOrNoStartDeletesNothingAndSucceeds) {
    EXPECT_TRUE(ShutdownEnvironmentSystem());
    EXPECT_TRUE(ShutdownEnvironmentSystem());
    EnvironmentSystemInfo info;
    GetEnvironmentSystem(&info);
    EXPECT_EQ(info.settings, nullptr);
    EXPECT_EQ(info.textureManager, nullptr);
    EXPECT_EQ(EnvironmentDevice(), nullptr);
    EXPECT_EQ(RemoveCameraFromWorld(nullptr, nullptr), 0);
    EXPECT_EQ(AddCameraToWorld(nullptr, nullptr), 0);
    EXPECT_EQ(SplinePosition(nullptr, nullptr, 0.5f), 0);
    EXPECT_EQ(RemoveClumpFromWorld(nullptr), 0);
}

TEST(EnvironmentSystemTest, WithoutADeviceTheSingletonsAreMadeAndGoAgain) {
    EnvironmentInitParams params;
    // The sky is made unless it is refused: the next test leaves the parameters as they are and
    // gets one.
    params.createSky = false;
    ASSERT_TRUE(InitEnvironmentSystem(params));
    EnvironmentSystemInfo info;
    ASSERT_EQ(GetEnvironmentSystem(&info), &info);
    EXPECT_NE(info.settings, nullptr);
    EXPECT_NE(info.textureManager, nullptr);
    EXPECT_NE(info.soundEffects, nullptr);
    EXPECT_NE(info.land, nullptr);
    EXPECT_NE(info.terrainLogic, nullptr);
    EXPECT_EQ(info.sky, nullptr) << "not asked for";
    // The shell's sound system and the environment's are one object, so both pointers have to go
    // at shutdown.
    EXPECT_EQ(shell::TheSoundSystem.Get(), info.soundEffects);
    EXPECT_FALSE(info.textureManager->DeviceAttached());
    EXPECT_EQ(EnvironmentDevice(), nullptr);

    SetViewerPosition(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(ViewerPosition.z, 3.0f);
    EXPECT_TRUE(ResetEnvironment());
    EXPECT_NE(TheEnvironment.settings, nullptr) << "the settings keep their state";

    EXPECT_TRUE(ShutdownEnvironmentSystem());
    // The struct must be filled again, as it still holds the pointers from before the shutdown.
    GetEnvironmentSystem(&info);
    EXPECT_EQ(info.settings, nullptr);
    EXPECT_EQ(info.textureManager, nullptr);
    EXPECT_EQ(info.soundEffects, nullptr);
    EXPECT_EQ(info.land, nullptr);
    EXPECT_EQ(EnvironmentTerrainLogic, nullptr);
    EXPECT_EQ(shell::TheSoundSystem.Get(), nullptr);
}

TEST(EnvironmentSystemTest, TheSettingsChunkGivesTheSkyItsPictures) {
    EnvironmentInitParams params;
    ASSERT_TRUE(InitEnvironmentSystem(params));
    ASSERT_NE(TheEnvironment.sky, nullptr);
    // The name is put straight into the settings, with no chunk read. Apply then hands the names
    // to the sky, and the background, left alone, arrives as its default.
    std::snprintf(TheEnvironment.settings->cloudTexture.data(), 400, "%s", "clouds.bmp");
    TheEnvironment.settings->Apply();
    EXPECT_EQ(TheEnvironment.sky->CloudTextureName(), "clouds.bmp");
    EXPECT_EQ(TheEnvironment.sky->BackgroundTextureName(), "textures\\SkyBG_Standardblue2.bmp");
    EXPECT_TRUE(ShutdownEnvironmentSystem());
}

} // namespace
