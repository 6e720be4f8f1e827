/*
 * Answers the shell's environment calls by handing them to the world's free functions and
 * singletons. Many methods are a single call to the global function of the same name; the leading
 * :: is needed there, because the bare name would find the method itself. The others guard the
 * singletons and pools they use against null, so they can be called with no environment loaded.
 * PrepareFrame and FinishFrame are a pair around the drawing of a frame: fog and lights are set up
 * in the first and closed in the second.
 */
#include "world/ShellEnvironment.h"

#include "engine/world/sectors/World.h"
#include "platform/d3d/Device.h"
#include "shell/base/SharedState.h"
#include "world/EnvironmentSystem.h"
#include "world/buildings/Buildings.h"
#include "world/effects/DebrisPool.h"
#include "world/effects/VictoryFlagPool.h"
#include "world/models/ClumpWrapper.h"
#include "world/models/TranslucentAtomics.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/settings/ScreenGamma.h"
#include "world/textures/TextureFolders.h"
#include "world/textures/WriteSurfaceBitmap.h"
#include "world/trees/TreeModels.h"
#include "world/trees/TreeSettings.h"

bool ShellEnvironment::InitEnvironmentSystem(engine::Camera* camera, engine::EngineWorld* world) {
    // createSky keeps its default of true, so an environment made through the shell asks for a
    // sky.
    EnvironmentInitParams params;
    params.camera = camera;
    params.world = world;
    return ::InitEnvironmentSystem(params);
}

void ShellEnvironment::ShutdownEnvironmentSystem() {
    ::ShutdownEnvironmentSystem();
}

void ShellEnvironment::ClearTrees() {
    ::ClearTrees();
}

void ShellEnvironment::LoadMiniData() {
    ::LoadMiniData();
}

void ShellEnvironment::RenderWorld(engine::EngineWorld* world) {
    engine::WorldRender(world);
    // The list is freed after WorldRender has returned, and left alone when TreeAlphaSort is 0.
    if (TreeAlphaSort != 0) {
        FreeTranslucentAtomics();
    }
}

void ShellEnvironment::PlaceModels() {
    ClumpWrapperClass::PlaceAllClumps();
}

void ShellEnvironment::FreeBuildings() {
    ::FreeBuildings();
}

void ShellEnvironment::CleanupAllClumps() {
    ::CleanupAllClumps();
}

void ShellEnvironment::SetImageSearchPath() {
    ::SetImageSearchPath();
}

engine::EngineWorld* ShellEnvironment::CreateBattleWorld() {
    return ::CreateBattleWorld();
}

void ShellEnvironment::AddCameraToWorld(engine::EngineWorld* world, engine::Camera* camera) {
    ::AddCameraToWorld(world, camera);
}

void ShellEnvironment::RemoveCameraFromWorld(engine::EngineWorld* world, engine::Camera* camera) {
    ::RemoveCameraFromWorld(world, camera);
}

void ShellEnvironment::LoadEnvironment(const std::string& path) {
    ::LoadEnvironment(path.c_str());
}

void ShellEnvironment::ResetEnvironment() {
    ::ResetEnvironment();
}

void ShellEnvironment::SetViewerPosition(float x, float y, float z) {
    ::SetViewerPosition(x, y, z);
}

void ShellEnvironment::UpdateBattleWorld() {
    UpdateBuildingVisibility();
    // Either pool may be absent; the one that exists still advances by the shell's step.
    if (TheVictoryFlags != nullptr) {
        TheVictoryFlags->Update(shell::StepSeconds);
    }
    if (TheDebris != nullptr) {
        TheDebris->Update(shell::StepSeconds);
    }
}

shell::EnvironmentServices::Colour ShellEnvironment::SkyColour() const {
    const EnvironmentSettings* settings = TheEnvironment.settings;
    if (settings == nullptr) {
        // Without settings the base class supplies its own colour.
        return EnvironmentServices::SkyColour();
    }
    // The alpha byte is dropped: 0xFF8090A0 gives 128, 144, 160.
    const std::uint32_t argb = settings->FogColourArgb();
    return {static_cast<std::int32_t>(argb >> 16 & 0xFF), static_cast<std::int32_t>(argb >> 8 & 0xFF),
            static_cast<std::int32_t>(argb & 0xFF)};
}

void ShellEnvironment::SetGamma(float value) {
    ::SetGamma(value);
    // The level is read back from TheScreenGamma instead of being taken from value, and GammaLevel
    // keeps its old number while there is no control over the gamma.
    if (TheScreenGamma.HasControl()) {
        shell::GammaLevel = TheScreenGamma.current;
    }
}

void ShellEnvironment::PrepareFrame() {
    if (TheEnvironment.settings != nullptr) {
        TheEnvironment.settings->ApplyFog();
    }
    PrepareEnvironmentLights();
}

void ShellEnvironment::FinishFrame() {
    if (TheEnvironment.settings != nullptr) {
        TheEnvironment.settings->EndFrame();
    }
    ApplyEnvironmentLights();
}

void ShellEnvironment::CaptureFrame(const std::string& fileName) {
    platform::ddraw::Ref<platform::ddraw::Surface> target;
    // The test for a device must come first, since the second half calls through it. If either
    // half fails, no bitmap is written.
    if (TheEnvironment.device != nullptr &&
        platform::ddraw::Succeeded(TheEnvironment.device->GetRenderTarget(target))) {
        WriteSurfaceBitmap(target.Get(), fileName.c_str());
    }
}
