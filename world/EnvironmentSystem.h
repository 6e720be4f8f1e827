#pragma once

#include "world/Environment.h"
#include "world/land/LandSystem.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <cstdint>

class WorldFileChunks;

namespace engine {
struct Clump;
struct ClumpAnimation;
struct Matrix;
struct Spline;
} // namespace engine

// The battlefield's environment: the singletons every battle map is loaded into, made once at start-up (after the
// engine world and the main camera) and deleted at shut-down, and the device the environment keeps for the world's
// own drawing, which it lends to the 2D layer.

struct EnvironmentInitParams {
    bool createSky = true;
    // Null for an environment without a device (tests, the headless runner): the singletons are made all the same.
    engine::Camera* camera = nullptr;
    engine::EngineWorld* world = nullptr;
};

// The singletons, in the order start-up and the battle-map load copy them.
struct EnvironmentSystemInfo {
    EnvironmentSettings* settings = nullptr;
    LandSystemClass* land = nullptr;
    SkyClass* sky = nullptr;
    TextureManager* textureManager = nullptr;
    LineClass* lineOverlay = nullptr;
    PLineClass* pathOverlay = nullptr;
    TerrainLogicGrid* terrainLogic = nullptr;
    ProjectileController* projectiles = nullptr;
    MuzzleFlashController* muzzleFlashes = nullptr;
    SmokeController* smoke = nullptr;
    DirtKickupController* dirtKickups = nullptr;
    FrameLighting* lights = nullptr;
    GrenadeExplosionController* grenadeExplosions = nullptr;
    TracerControllerClass* tracers = nullptr;
    shell::SoundSystem* soundEffects = nullptr;
};

// With a camera, takes the device inside an update of it: false, making nothing, when the update cannot begin or
// gives no device. Then makes the singletons.
bool InitEnvironmentSystem(const EnvironmentInitParams& params);
EnvironmentSystemInfo* GetEnvironmentSystem(EnvironmentSystemInfo* info);
// Reads a world file into the singletons (without emptying them first); false without a land or a file.
bool LoadEnvironment(const char* path);
// Hands the chunks of a world file's reader or writer to the singletons that own them.
void SetEnvironmentChunkOwners(WorldFileChunks& chunks);
// Empties the loaded world; always true.
bool ResetEnvironment();
// Deletes every singleton and gives the device back; always true.
bool ShutdownEnvironmentSystem();
void SetViewerPosition(float x, float y, float z);
// The one engine world everything is drawn in: a box from 0 to 3000 on each axis, whatever map is loaded.
engine::EngineWorld* CreateBattleWorld();
// 1 when added (the camera then also chooses the levels of detail), 0 when the camera has no frame or the engine
// refuses.
std::int32_t AddCameraToWorld(engine::EngineWorld* world, engine::Camera* camera);
std::int32_t RemoveCameraFromWorld(engine::EngineWorld* world, engine::Camera* camera);
// The matrix at `t` along the spline, oriented by its tangent and the up axis; 0 for no spline or no matrix.
std::int32_t SplinePosition(engine::Matrix* matrix, const engine::Spline* spline, float t);

// Present but not called in play.
// Deletes every divider, then those of the four singletons that their flags name.
void ShutdownEnvironmentParts(bool land, bool settings, bool sky, bool textureManager);
// Stores the viewer and runs the second update pass.
void SetViewerAndUpdate(float x, float y, float z, float stepSeconds);
// The drawables below priority 0.
void RenderEnvironmentBeforeWorld();
std::int32_t RemoveClumpFromWorld(engine::Clump* clump);
// Puts every control point of the spline on the ground of the loaded land.
void SnapSplineToGround(engine::Spline* spline);
engine::Clump* StartClumpAnimation(engine::Clump* clump, const char* name, std::int32_t direction,
                                   std::int32_t priority, float time);
engine::Clump* StopClumpAnimation(engine::Clump* clump, const char* name);
const char* ClumpAnimationName(const engine::ClumpAnimation* animation);

// Before the engine's device stops, for a restart or a change of video mode: the 2D layer and the texture manager
// give the device back and the environment lets go of it.
void EnvironmentBeforeDeviceStop();
// Once the engine's device has started again: takes the new device as InitEnvironmentSystem does, and lends it on.
bool EnvironmentAfterDeviceStart(engine::Camera* camera);
// The device the environment keeps; null without one.
platform::d3d::Device* EnvironmentDevice();
