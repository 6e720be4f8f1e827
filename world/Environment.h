#pragma once

namespace engine {
struct Camera;
struct EngineWorld;
} // namespace engine

namespace platform::d3d {
class Device;
}

namespace shell {
class SoundSystem;
}

class EnvironmentSettings;
class SkyClass;
class TextureManager;
// Singletons whose classes come with later parts of the world stay null until those parts make them.
class DirtKickupController;
class GrenadeExplosionController;
class LineClass;
class MuzzleFlashController;
class PLineClass;
class ProjectileController;
class SmokeController;
class TracerControllerClass;

// The light system as the frame reaches it: around the direct drawing of the world's objects.
class FrameLighting {
public:
    virtual ~FrameLighting() = default;
    virtual void PrepareFrame() = 0;
    virtual void ApplyLights() = 0;
};

// The battlefield's process-wide objects: one of each, null until made. The environment system owns the singletons
// and the device it took; the camera and the engine world belong to start-up and are only referred to. The land,
// the terrain-logic grid and the viewer's position have globals of their own (EnvironmentLand,
// EnvironmentTerrainLogic, ViewerPosition).
struct EnvironmentGlobals {
    engine::EngineWorld* world = nullptr;
    engine::Camera* camera = nullptr;
    platform::d3d::Device* device = nullptr;
    SkyClass* sky = nullptr;
    TextureManager* textureManager = nullptr;
    EnvironmentSettings* settings = nullptr;
    LineClass* lineOverlay = nullptr;
    PLineClass* pathOverlay = nullptr;
    ProjectileController* projectiles = nullptr;
    MuzzleFlashController* muzzleFlashes = nullptr;
    TracerControllerClass* tracers = nullptr;
    SmokeController* smoke = nullptr;
    DirtKickupController* dirtKickups = nullptr;
    FrameLighting* lights = nullptr;
    GrenadeExplosionController* grenadeExplosions = nullptr;
    shell::SoundSystem* soundEffects = nullptr;
};

inline EnvironmentGlobals TheEnvironment;

// Around the direct drawing of the world's objects: the light system's device lights, when it exists.
void PrepareEnvironmentLights();
void ApplyEnvironmentLights();
