/*
 * Starts, loads, empties and shuts down the battlefield's objects. InitEnvironmentSystem makes the
 * singletons, keeps them in `owned` and publishes plain pointers to them, in TheEnvironment or in
 * globals of their own; owner and pointer must change together. LoadEnvironment then makes the
 * water and reads a world file through the chunk owners, which pass each payload on to the object
 * it belongs to. ResetEnvironment clears the loaded contents but keeps the singletons, while
 * ShutdownEnvironmentSystem destroys them in a set order. The Direct3D device is held separately,
 * so that it can be given back and taken again while the singletons live on.
 */
#include "world/EnvironmentSystem.h"

#include "engine/core/camera/Camera.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/math/BBox.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"
#include "engine/world/toolkits/Spline.h"
#include "engine/world/toolkits/keyframe/ClumpAnimation.h"
#include "engine/world/toolkits/lod/LodAtomic.h"
#include "platform/d3d/Device.h"
#include "platform/ddraw/RefCounted.h"
#include "shell/audio/SoundSystem.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "util/2d/LentDevice.h"
#include "world/ViewerPosition.h"
#include "world/WorldDebug.h"
#include "world/WorldStateShare.h"
#include "world/buildings/Buildings.h"
#include "world/dividers/DividerChunk.h"
#include "world/dividers/DividerClass.h"
#include "world/effects/DirtKickupController.h"
#include "world/effects/GrenadeExplosionController.h"
#include "world/effects/MuzzleFlashController.h"
#include "world/effects/ProjectileController.h"
#include "world/effects/SmokeController.h"
#include "world/effects/TracerController.h"
#include "world/file/WorldFileChunks.h"
#include "world/file/WorldFileStream.h"
#include "world/lights/LightSystemClass.h"
#include "world/lines/LineOverlay.h"
#include "world/models/ModelManager.h"
#include "world/models/TranslucentAtomics.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/settings/ScreenGamma.h"
#include "world/sky/SkyClass.h"
#include "world/terrain/HeightField.h"
#include "world/terrain/TerrainHeight.h"
#include "world/textures/TextureManager.h"
#include "world/trees/Trees.h"
#include "world/water/WaterAnimClass.h"
#include "world/weather/WorldConsoleServices.h"

#include <memory>
#include <string>

namespace {

constexpr float kBattleWorldSize = 3000.0f;
constexpr std::int32_t kSplinePathType = 10;
constexpr std::int32_t kSecondUpdatePass = 1;

// The singletons the environment owns.
struct Owned {
    std::unique_ptr<TextureManager> textureManager;
    std::unique_ptr<EnvironmentSettings> settings;
    // Stays null when start-up is asked for no sky.
    std::unique_ptr<SkyClass> sky;
    std::unique_ptr<MuzzleFlashController> muzzleFlashes;
    std::unique_ptr<LightSystemClass> lights;
    std::unique_ptr<TracerControllerClass> tracers;
    std::unique_ptr<LandSystemClass> land;
    std::unique_ptr<TerrainLogicGrid> terrainLogic;
    std::unique_ptr<shell::SoundSystem> soundEffects;
    std::unique_ptr<ModelManager> models;
    std::unique_ptr<LineClass> lineOverlay;
    std::unique_ptr<PLineClass> pathOverlay;
    // Made by LoadEnvironment, not at start-up, and destroyed by a reset.
    std::unique_ptr<WaterAnimClass> water;
    std::unique_ptr<ProjectileController> projectiles;
    std::unique_ptr<GrenadeExplosionController> grenadeExplosions;
    std::unique_ptr<SmokeController> smoke;
    std::unique_ptr<DirtKickupController> dirtKickups;
};

// Anything still here at program exit is destroyed in reverse member order, so the texture manager
// outlives the land that was given a pointer to it.
Owned owned;

// The land's and the terrain-logic grid's chunks, through their own readers and writers.
class LandChunk : public WorldChunkOwner {
public:
    bool ReadPayload(WorldStream& stream, std::int32_t payloadEnd) override {
        // The land is used without a test here: SetEnvironmentChunkOwners hands out this owner
        // only while the land exists. The same holds for the terrain-logic and lights chunks.
        return EnvironmentLand->Read(stream, payloadEnd);
    }
    void WritePayload(WorldStream& stream) override { EnvironmentLand->Write(stream); }
    std::int32_t PayloadSize() override { return EnvironmentLand->FileSize(); }
};

class TerrainLogicChunk : public WorldChunkOwner {
public:
    bool ReadPayload(WorldStream& stream, std::int32_t /*payloadEnd*/) override {
        return EnvironmentTerrainLogic->Read(stream);
    }
    void WritePayload(WorldStream& stream) override { EnvironmentTerrainLogic->Write(stream); }
    std::int32_t PayloadSize() override { return EnvironmentTerrainLogic->FileSize(); }
};

// The lights chunk, refused when its size leaves no room for the whole payload (it would be read from the chunks
// after it).
class LightsChunk : public WorldChunkOwner {
public:
    bool ReadPayload(WorldStream& stream, std::int32_t payloadEnd) override {
        // What counts is the room left from the current position: with the payload ending at 500
        // and the stream at 480, 20 bytes remain. The refusal comes before anything is read.
        if (payloadEnd - stream.Tell() < LightSystemClass::kPayloadSize) {
            WorldDebug("The lights chunk is too short for its %d bytes; the lights stay as they were.\n",
                       LightSystemClass::kPayloadSize);
            return false;
        }
        return EnvironmentLights->Read(&stream);
    }
    void WritePayload(WorldStream& stream) override { EnvironmentLights->Write(stream); }
    std::int32_t PayloadSize() override { return EnvironmentLights->GetSerializedSize(); }
};

// The trees have no writer: the chunk is only read.
class TreesChunk : public WorldChunkOwner {
public:
    bool ReadPayload(WorldStream& stream, std::int32_t payloadEnd) override {
        return BuildTreesFromChunk(stream, payloadEnd);
    }
    void WritePayload(WorldStream& /*stream*/) override {}
    std::int32_t PayloadSize() override { return 0; }
};

// The scenery chunk's models go to the water of the world being loaded first.
class WaterModels : public SceneryModelTaker {
public:
    bool TakeModel(const std::string& name, const engine::Vector3& position, float heading) override {
        // The water has to be tested, since it exists only from a load until the next reset or
        // shutdown, while this object lives as long as the program.
        return TheWaterAnim != nullptr && TheWaterAnim->AddWaterModel(name.c_str(), position, heading);
    }
};

// These objects are static, so the pointers that SetEnvironmentChunkOwners gives to a reader stay
// valid for as long as the reader needs them.
WaterModels waterModels;
LightsChunk lightsChunk;
LandChunk landChunk;
DividerChunk dividerChunk;
TerrainLogicChunk terrainLogicChunk;
TreesChunk treesChunk;
BuildingsChunk buildingsChunk;
ModelsChunk modelsChunk;

// The environment's device: the one place outside the engine that holds it.
platform::ddraw::Ref<platform::d3d::Device> keptDevice;

// Undoes TakeDevice, and can also be called while no device is held. The gamma, the texture
// manager and the borrower behind LendDevice are dealt with before the reference is dropped, so
// that none of them keeps a device that is no longer held here.
void GiveBackDevice() {
    TheScreenGamma.Release();
    if (TheEnvironment.textureManager != nullptr) {
        TheEnvironment.textureManager->AttachDevice(nullptr);
    }
    if (keptDevice) {
        QN_Util::TakeBackDevice(*keptDevice);
        keptDevice.Reset();
    }
    TheEnvironment.device = nullptr;
}

// `caller` names the function in the failure's line. The camera update is ended whether or not it gave a device.
bool TakeDevice(engine::Camera* camera, const char* caller) {
    // A device held from before goes back first, so a failure further down leaves no device at
    // all, not the old one.
    GiveBackDevice();
    // An update that did not begin is not ended, and this failure writes no line of its own. The
    // device is asked for only while the update is open.
    if (engine::CameraBeginUpdate(camera) == nullptr) {
        return false;
    }
    platform::d3d::Device* device = engine::D3D7GetDevice();
    engine::CameraEndUpdate(camera);
    if (device == nullptr) {
        WorldDebug("%s(): Failed to get Direct 3d Device!\n", caller);
        return false;
    }
    keptDevice = platform::ddraw::Ref<platform::d3d::Device>(device);
    // The plain pointer mirrors keptDevice for code that reads TheEnvironment; GiveBackDevice
    // clears both.
    TheEnvironment.device = device;
    QN_Util::LendDevice(*device);
    // On the first start the texture manager does not exist yet. InitEnvironmentSystem attaches
    // the device once it has made it.
    if (TheEnvironment.textureManager != nullptr) {
        TheEnvironment.textureManager->AttachDevice(device);
    }
    return true;
}

// The effects of one battle end with it. The explosions go too: left live, they would make their holes and throw
// their debris in the next battle's world.
void ClearEffects() {
    // The controllers are null before start-up and after shutdown, hence the tests. Muzzle flashes
    // and tracers are not cleared here but at the end of ResetEnvironment.
    if (TheEnvironment.projectiles != nullptr) {
        TheEnvironment.projectiles->ClearAll();
    }
    if (TheEnvironment.smoke != nullptr) {
        TheEnvironment.smoke->ClearAll();
    }
    if (TheEnvironment.dirtKickups != nullptr) {
        TheEnvironment.dirtKickups->ClearAll();
    }
    if (TheEnvironment.grenadeExplosions != nullptr) {
        TheEnvironment.grenadeExplosions->ClearAll();
    }
}

// Destroys a singleton and clears its published pointer. The global is cleared last, so it still
// points at the object while the destructor runs. Both arguments must name the same type, which is
// why the lights, published as FrameLighting, cannot go through here. An object that was never
// made is simply skipped.
template <class Object>
void Delete(std::unique_ptr<Object>& object, Object*& global) {
    object.reset();
    global = nullptr;
}

} // namespace

// The first call makes the singletons; a later one only stores the camera and world and takes the
// device again. If the device cannot be taken, the result is false and no singleton has been made
// or changed, though the new camera and world are already stored. A null camera skips the device,
// and a first start then goes on without one.
bool InitEnvironmentSystem(const EnvironmentInitParams& params) {
    TheEnvironment.camera = params.camera;
    TheEnvironment.world = params.world;
    WorldDebug("------------------------------------------\nInitEnvironmentSystem() - Starting up system!\n");
    WorldDebug("Environment System, built %s at %s\n", __DATE__, __TIME__);
    if (params.camera != nullptr && !TakeDevice(params.camera, "InitEnvironmentSystem")) {
        return false;
    }
    // The texture manager is the first singleton made, so its presence stands for a start that has
    // already happened.
    if (owned.textureManager != nullptr) {
        // Already started: the device was taken again, the singletons stay.
        owned.textureManager->AttachDevice(TheEnvironment.device);
        return true;
    }
    // This has to come before the land, whose constructor takes a pointer to it.
    owned.textureManager = std::make_unique<TextureManager>();
    owned.textureManager->AttachDevice(TheEnvironment.device);
    TheEnvironment.textureManager = owned.textureManager.get();
    owned.settings = std::make_unique<EnvironmentSettings>();
    TheEnvironment.settings = owned.settings.get();
    if (params.createSky) {
        owned.sky = std::make_unique<SkyClass>();
        TheEnvironment.sky = owned.sky.get();
    }
    owned.muzzleFlashes = std::make_unique<MuzzleFlashController>();
    TheEnvironment.muzzleFlashes = owned.muzzleFlashes.get();
    owned.lights = std::make_unique<LightSystemClass>(params.world);
    // The lights are published twice: through the FrameLighting interface for drawing, and under
    // their full type for the lights chunk and the reset.
    TheEnvironment.lights = owned.lights.get();
    EnvironmentLights = owned.lights.get();
    owned.tracers = std::make_unique<TracerControllerClass>();
    TheEnvironment.tracers = owned.tracers.get();
    owned.land = std::make_unique<LandSystemClass>(owned.textureManager.get());
    EnvironmentLand = owned.land.get();
    owned.terrainLogic = std::make_unique<TerrainLogicGrid>();
    EnvironmentTerrainLogic = owned.terrainLogic.get();
    owned.lineOverlay = std::make_unique<LineClass>();
    TheEnvironment.lineOverlay = owned.lineOverlay.get();
    owned.pathOverlay = std::make_unique<PLineClass>();
    TheEnvironment.pathOverlay = owned.pathOverlay.get();
    owned.projectiles = std::make_unique<ProjectileController>();
    TheEnvironment.projectiles = owned.projectiles.get();
    owned.grenadeExplosions = std::make_unique<GrenadeExplosionController>();
    TheEnvironment.grenadeExplosions = owned.grenadeExplosions.get();
    owned.smoke = std::make_unique<SmokeController>();
    TheEnvironment.smoke = owned.smoke.get();
    owned.dirtKickups = std::make_unique<DirtKickupController>();
    TheEnvironment.dirtKickups = owned.dirtKickups.get();
    owned.soundEffects = std::make_unique<shell::SoundSystem>();
    TheEnvironment.soundEffects = owned.soundEffects.get();
    // The shell gets a reference to an object owned here, so shutdown must remove it before
    // destroying the object.
    shell::TheSoundSystem.Install(*owned.soundEffects);
    owned.models = std::make_unique<ModelManager>();
    TheModelManager = owned.models.get();
    // From here on scenery models can be offered to the water, though WaterModels turns them down
    // until a load has made one.
    waterModelTaker.Install(waterModels);
    InstallWorldStateShare();
    InstallWorldConsoleServices();
    return true;
}

// Copies the current pointers into the caller's struct and returns it, or null for null. The copy
// does not follow later changes: after a full or partial shutdown it has to be fetched again. The
// values go in by position, so their order must match the struct's fields. Water and models are
// not part of it.
EnvironmentSystemInfo* GetEnvironmentSystem(EnvironmentSystemInfo* info) {
    if (info == nullptr) {
        return nullptr;
    }
    const EnvironmentGlobals& e = TheEnvironment;
    *info = {e.settings,
             EnvironmentLand,
             e.sky,
             e.textureManager,
             e.lineOverlay,
             e.pathOverlay,
             EnvironmentTerrainLogic,
             e.projectiles,
             e.muzzleFlashes,
             e.smoke,
             e.dirtKickups,
             e.lights,
             e.grenadeExplosions,
             e.tracers,
             e.soundEffects};
    return info;
}

// Needs InitEnvironmentSystem first, as the land check enforces. The water is the only object
// replaced here; clearing the rest of an earlier world is the work of ResetEnvironment. The result
// is false when the file does not open or ReadChunks fails, and the new water object stays in
// place even then.
bool LoadEnvironment(const char* path) {
    WorldDebug("LoadEnvironment: Enter\n");
    if (EnvironmentLand == nullptr) {
        WorldDebug("LoadEnvironment(): EnvLib_LandSystem was NULL. Make sure you initialized the environment "
                   "system.\n");
        return false;
    }
    WorldDebug("LoadEnvironment() - Loading file: %s\n", path);
    // The water comes first: the world's models are offered to it as they are read.
    Delete(owned.water, TheWaterAnim);
    // The old water is already gone at this point. Assigning straight over it would build the new
    // one while the old one still existed.
    owned.water = std::make_unique<WaterAnimClass>();
    TheWaterAnim = owned.water.get();
    WorldFileStream stream(path, "rb");
    bool result = false;
    if (stream.IsOpen()) {
        WorldDebug("LoadEnvironment() - Ready to parse World file.\n");
        WorldFileReader reader(stream, TheEnvironment.settings);
        // The owners must be set before ReadChunks, which has nowhere else to get them from here.
        SetEnvironmentChunkOwners(reader);
        result = reader.ReadChunks();
    } else {
        WorldDebug("LoadEnvironment() - Error opening file.\n");
    }
    stream.Close();
    return result;
}

// Connects each chunk type to the object that handles its payload. Where the singleton behind a
// chunk is missing, the owner is null; the land, terrain-logic and lights owners rely on this,
// because they use their globals untested. Trees, buildings and dividers are registered without a
// condition.
void SetEnvironmentChunkOwners(WorldFileChunks& chunks) {
    chunks.SetOwner(ChunkLand, EnvironmentLand != nullptr ? &landChunk : nullptr);
    chunks.SetOwner(ChunkTerrainLogic, EnvironmentTerrainLogic != nullptr ? &terrainLogicChunk : nullptr);
    chunks.SetOwner(ChunkLights, EnvironmentLights != nullptr ? &lightsChunk : nullptr);
    chunks.SetOwner(ChunkTrees, &treesChunk);
    chunks.SetOwner(ChunkBuildings, &buildingsChunk);
    chunks.SetOwner(ChunkModels, TheModelManager != nullptr ? &modelsChunk : nullptr);
    chunks.SetOwner(ChunkDivider, &dividerChunk);
}

// Empties the battlefield between battles. Settings, sky, textures and overlays are not touched,
// and the other singletons are cleared in place, so a new load can follow without another start.
// Singletons that were never made are passed over, and the result is true in every case.
bool ResetEnvironment() {
    // The trees go before the land whose tiles they stand on.
    DestroyTrees();
    ClearEffects();
    ClearTranslucentAtomics();
    if (TheModelManager != nullptr) {
        TheModelManager->Clear();
    }
    FreeBuildings();
    // The water is destroyed instead of cleared, because LoadEnvironment makes a new one for each
    // world.
    Delete(owned.water, TheWaterAnim);
    FreeAllDividers();
    if (EnvironmentLand != nullptr) {
        EnvironmentLand->Clear();
    }
    if (EnvironmentLights != nullptr) {
        EnvironmentLights->Reset();
    }
    if (TheEnvironment.muzzleFlashes != nullptr) {
        TheEnvironment.muzzleFlashes->ClearAll();
    }
    if (TheEnvironment.tracers != nullptr) {
        TheEnvironment.tracers->ClearAll();
    }
    return true;
}

// Takes the system apart in an order that matters: shared services and installed hooks come out
// before the objects they belong with, and users go before what they use. Delete skips singletons
// that do not exist, so parts already removed by ShutdownEnvironmentParts cause no trouble here.
bool ShutdownEnvironmentSystem() {
    RemoveWorldStateShare();
    Delete(owned.projectiles, TheEnvironment.projectiles);
    Delete(owned.smoke, TheEnvironment.smoke);
    Delete(owned.dirtKickups, TheEnvironment.dirtKickups);
    Delete(owned.grenadeExplosions, TheEnvironment.grenadeExplosions);
    RemoveWorldConsoleServices();
    // As in a reset, the trees go before the land, which is deleted further down.
    DestroyTrees();
    ClearTranslucentAtomics();
    // Taken out before the models and the water are deleted, so no more models are offered through
    // it.
    waterModelTaker.Remove(waterModels);
    // Its models go now, while the engine world they stand in still exists.
    Delete(owned.models, TheModelManager);
    Delete(owned.water, TheWaterAnim);
    FreeAllDividers();
    Delete(owned.land, EnvironmentLand);
    Delete(owned.settings, TheEnvironment.settings);
    Delete(owned.tracers, TheEnvironment.tracers);
    // Two globals of different types point at the lights, so the object is destroyed by hand and
    // both are cleared.
    owned.lights.reset();
    TheEnvironment.lights = nullptr;
    EnvironmentLights = nullptr;
    Delete(owned.muzzleFlashes, TheEnvironment.muzzleFlashes);
    Delete(owned.sky, TheEnvironment.sky);
    Delete(owned.terrainLogic, EnvironmentTerrainLogic);
    Delete(owned.lineOverlay, TheEnvironment.lineOverlay);
    Delete(owned.pathOverlay, TheEnvironment.pathOverlay);
    // The device goes back before the textures made on it.
    GiveBackDevice();
    // Deleted after the land, which was built with a pointer to it.
    Delete(owned.textureManager, TheEnvironment.textureManager);
    // Remove takes a reference, so the object must still exist at this point; the test covers a
    // shutdown without a start.
    if (owned.soundEffects != nullptr) {
        shell::TheSoundSystem.Remove(*owned.soundEffects);
    }
    Delete(owned.soundEffects, TheEnvironment.soundEffects);
    return true;
}

void SetViewerPosition(float x, float y, float z) {
    ViewerPosition = {x, y, z};
}

// Creates a world bounded by a cube from the origin to 3000 on each axis. The box starts as the
// single point at the origin and grows to take in the far corner. The new world is only returned:
// TheEnvironment.world is not set here.
engine::EngineWorld* CreateBattleWorld() {
    engine::BBox box{};
    const engine::Vector3 origin{0.0f, 0.0f, 0.0f};
    const engine::Vector3 far{kBattleWorldSize, kBattleWorldSize, kBattleWorldSize};
    engine::BBoxInitialize(&box, &origin);
    engine::BBoxAddPoint(&box, &far);
    return engine::WorldCreate(&box);
}

std::int32_t AddCameraToWorld(engine::EngineWorld* world, engine::Camera* camera) {
    // The tests run from left to right, so the engine is asked only when both pointers are set and
    // the camera has a parent. The LOD camera changes only after the world has accepted this one.
    if (world == nullptr || camera == nullptr || camera->object.parent == nullptr ||
        engine::WorldAddCamera(world, camera) == nullptr) {
        return 0;
    }
    engine::LODAtomicSetCamera(camera);
    return 1;
}

std::int32_t RemoveCameraFromWorld(engine::EngineWorld* world, engine::Camera* camera) {
    if (world == nullptr || camera == nullptr) {
        return 0;
    }
    // A result of 1 means that both pointers were given; what the engine answers is not looked at.
    engine::WorldRemoveCamera(world, camera);
    return 1;
}

std::int32_t SplinePosition(engine::Matrix* matrix, const engine::Spline* spline, float t) {
    if (matrix == nullptr || spline == nullptr) {
        return 0;
    }
    const engine::Vector3 up{0.0f, 1.0f, 0.0f};
    // World up, (0, 1, 0), is passed as the reference for the orientation, and t goes to the
    // engine unclamped.
    engine::SplineFindMatrix(spline, kSplinePathType, t, &up, matrix);
    return 1;
}

// Destroys chosen singletons ahead of the full shutdown. The dividers go whatever the flags say.
// Land comes before the texture manager because it was given a pointer to it, and once the land is
// gone LoadEnvironment refuses to run until the system has a land again.
void ShutdownEnvironmentParts(bool land, bool settings, bool sky, bool textureManager) {
    FreeAllDividers();
    if (land) {
        Delete(owned.land, EnvironmentLand);
    }
    if (settings) {
        Delete(owned.settings, TheEnvironment.settings);
    }
    if (sky) {
        Delete(owned.sky, TheEnvironment.sky);
    }
    if (textureManager) {
        Delete(owned.textureManager, TheEnvironment.textureManager);
    }
}

void SetViewerAndUpdate(float x, float y, float z, float stepSeconds) {
    // The position is stored first, so that objects updated in this pass already see the viewer's
    // new place.
    SetViewerPosition(x, y, z);
    shell::Updateable::UpdateAll(stepSeconds, kSecondUpdatePass);
}

void RenderEnvironmentBeforeWorld() {
    shell::Renderable::RenderBeforeWorld();
}

std::int32_t RemoveClumpFromWorld(engine::Clump* clump) {
    // The world is taken from the clump itself, not from TheEnvironment. A null clump, or one that
    // is in no world, gives 0.
    engine::EngineWorld* world = clump != nullptr ? engine::ClumpGetWorld(clump) : nullptr;
    if (world == nullptr) {
        return 0;
    }
    engine::WorldRemoveClump(world, clump);
    return 1;
}

// Lays a spline on the terrain by replacing the height of each control point and keeping its x and
// z. Without a spline or a height field nothing changes.
void SnapSplineToGround(engine::Spline* spline) {
    const HeightField* heights = LandHeightField();
    if (spline == nullptr || heights == nullptr) {
        return;
    }
    const std::int32_t count = engine::SplineGetNumControlPoints(spline);
    for (std::int32_t index = 0; index < count; ++index) {
        engine::Vector3 point{};
        engine::SplineGetControlPoint(spline, index, &point);
        // The height comes back through the third argument. The point is a local copy, so it has
        // to be set on the spline again afterwards.
        heights->GetHeight(point.x, point.z, point.y);
        engine::SplineSetControlPoint(spline, index, &point);
    }
}

engine::Clump* StartClumpAnimation(engine::Clump* clump, const char* name, std::int32_t direction,
                                   std::int32_t priority, float time) {
    return engine::ClumpStartAnimation(clump, name, direction, priority, time);
}

engine::Clump* StopClumpAnimation(engine::Clump* clump, const char* name) {
    return engine::ClumpStopAnimation(clump, name);
}

const char* ClumpAnimationName(const engine::ClumpAnimation* animation) {
    const char* name = engine::ClumpAnimationGetName(animation);
    // Printing a null name with %s is undefined, so the log gets an empty string instead; the
    // caller still receives the null.
    WorldDebug("\"%s\"\n", name != nullptr ? name : "");
    return name;
}

// Lets go of the device before it is stopped, while the singletons stay alive.
// EnvironmentAfterDeviceStart is the other half and takes a device again through the camera.
void EnvironmentBeforeDeviceStop() {
    GiveBackDevice();
}

bool EnvironmentAfterDeviceStart(engine::Camera* camera) {
    return TakeDevice(camera, "EnvironmentAfterDeviceStart");
}

// Null from a device stop until a device has been taken again. The pointer is only lent:
// keptDevice holds the reference.
platform::d3d::Device* EnvironmentDevice() {
    return keptDevice.Get();
}

void PrepareEnvironmentLights() {
    // Drawing may happen without a light system, before start-up or after shutdown; the call then
    // does nothing.
    if (TheEnvironment.lights != nullptr) {
        TheEnvironment.lights->PrepareFrame();
    }
}

void ApplyEnvironmentLights() {
    if (TheEnvironment.lights != nullptr) {
        TheEnvironment.lights->ApplyLights();
    }
}
