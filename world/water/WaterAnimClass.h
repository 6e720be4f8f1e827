#pragma once

#include "engine/core/math/Vector.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "util/2d/Texture.h"
#include "util/RefPtr.h"
#include "world/collide/MeshSnapshot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// One kind of water surface: its model, its frame textures and where it lies.
struct WaterModelRecord {
    static constexpr std::int32_t kMaxPlacements = 20;
    static constexpr std::int32_t kMaxFrames = 100;

    std::unique_ptr<MeshSnapshot> mesh;
    // Ticks counted; the frame shown is the counter / FRAME_DIVIDE.
    std::int32_t frameCounter = 0;
    std::int32_t frameCount = 0;
    bool used = false;
    // Where the model's atomic frame stands inside the model.
    engine::Vector3 modelOffset{0.0f, 0.0f, 0.0f};
    std::array<engine::Vector3, kMaxPlacements> placements{};
    // Degrees.
    std::array<float, kMaxPlacements> headings{};
    bool framesLoaded = false;
    std::int32_t setIndex = -1;
    std::int32_t placementCount = 0;
    std::array<QN_Util::RefPtr<QN_Util::Texture>, kMaxFrames> frames;
};

// The water surfaces of the loaded world: models of the water names are taken from the world's models and drawn
// here before the 3D world, every placement of a kind with that kind's current frame texture, the frames moving on
// every 100 ms of the wall clock. What it shows is view state: nothing of it reaches the simulation.
class WaterAnimClass : public shell::Renderable, public shell::Updateable {
public:
    static constexpr std::int32_t kPriority = -899;
    static constexpr std::int32_t kRecords = 50;
    static constexpr std::int32_t kSets = 30;
    static constexpr std::int32_t kTickMilliseconds = 100;
    static constexpr char kFolder[] = "models\\wrenns_objects\\";

    // Empties every record and puts the water level back to 0 for the world about to load.
    WaterAnimClass();
    ~WaterAnimClass() override;
    WaterAnimClass(const WaterAnimClass&) = delete;
    WaterAnimClass& operator=(const WaterAnimClass&) = delete;

    // True when the model (a file name without its folder) is water and was taken: the caller then does not place
    // it. A water model that cannot be read is dropped (true); one without frame textures is handed back (false).
    // Placements of a kind past the 20 a record holds are dropped.
    bool AddWaterModel(const char* name, const engine::Vector3& position, float heading);

    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }
    void Update(float /*stepSeconds*/) override {}

    // Records 0-29 serve sets 0-29.
    static std::array<WaterModelRecord, kRecords> records;

private:
    // Milliseconds towards the next tick.
    std::int32_t tickAccumulator_ = 0;
};

// The set (0-29) whose model file has exactly this name, case included; -1 for none.
std::int32_t WaterSetOfName(const char* name);
std::string WaterModelName(std::int32_t set);
// "water_<set>_<frame>.bmp", the frame with two digits below 10.
std::string WaterFrameName(std::int32_t set, std::int32_t frame);
// Loads set `set`'s frame textures from frame 0 until one is missing or FRAME_NUMBER are loaded; their count.
std::int32_t LoadWaterFrames(std::int32_t set);

// The height of the water placed last, for the camera and the markers; 0 for a world without water.
inline float WaterLevel = 0.0f;

// The loaded world's water, made before the world file is read and deleted with the world; null outside.
inline WaterAnimClass* TheWaterAnim = nullptr;
