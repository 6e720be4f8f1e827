#pragma once

#include "engine/core/math/Vector.h"
#include "shell/base/Renderable.h"
#include "util/Installed.h"
#include "world/effects/EffectSprites.h"

#include <array>
#include <cstdint>

namespace QN_Util {
class StateHasher;
}

// One blast or burn mark on the ground.
struct HoleRecord {
    engine::Vector3 position{};
    bool inUse = false;
    // 0-2 blasts, 3-4 burns.
    std::int32_t decal = 0;
    float size = 0.0f;
    // Radians about the vertical.
    float angle = 0.0f;
};

// The marks explosions leave on the ground for the rest of the battle. Explosions add them as the battle runs on
// every machine (each takes a draw of the engine's generator), so the marks join the battle-state hash; this
// machine draws them flat on the ground under everything else of the 3D view.
class ShellHole : public shell::Renderable {
public:
    static constexpr std::int32_t kPriority = -891;
    static constexpr const char* kName = "ShellHole";
    static constexpr std::int32_t kSlots = 2000;
    static constexpr std::int32_t kDecals = 5;
    // A mark's size against the explosion's scale.
    static constexpr float kSizeFactor = 0.21276596f;
    // The effect type whose scorched marks are burns.
    static constexpr std::int32_t kFireEffect = 2;

    // Reads the decals' textures; one that cannot be read draws its marks untextured.
    ShellHole();
    ~ShellHole() override;
    ShellHole(const ShellHole&) = delete;
    ShellHole& operator=(const ShellHole&) = delete;

    // Stores a mark and answers its slot; -1 and nothing stored once the battle holds all it can. Without `scorched`
    // the mark is one of the two blasts, with it the third blast, or a burn for a fire explosion.
    std::int32_t AddHole(const engine::Vector3& position, std::int32_t effectType, float angle, float size,
                         bool scorched);

    // Nothing until the first mark; then every mark in slot order, blended over the ground without depth.
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

    std::int32_t Count() const { return count_; }
    const HoleRecord& Hole(std::int32_t slot) const { return holes_[static_cast<std::size_t>(slot)]; }
    // Nothing while no mark exists, so that a battle without explosions hashes as it did without the marks.
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

private:
    std::array<HoleRecord, kSlots> holes_{};
    std::int32_t count_ = 0;
    std::int32_t nextFree_ = 0;
    EffectTextures textures_{kDecals};
};

// The battle's marks while it exists.
inline QN_Util::Installed<ShellHole> shellHoles;
