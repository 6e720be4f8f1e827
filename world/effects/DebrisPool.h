#pragma once

#include "engine/core/math/Vector.h"
#include "world/effects/ExplosionAftermath.h"
#include "world/models/ClumpWrapper.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace QN_Util {
class StateHasher;
}

// An animated piece thrown out of an explosion for a little over two seconds.
struct DebrisPiece {
    engine::Vector3 position{};
    float scale = 0.0f;
    float time = 0.0f;
    float lifetime = 0.0f;
    std::unique_ptr<ClumpWrapperClass> model;
    engine::Animation* animation = nullptr;
    engine::Hierarchy* hierarchy = nullptr;
    bool inUse = false;
};

// A loaded battle's debris: five models and their animations read once into memory, 30 pieces. Spawned by landing
// shots and timed by the lock-step update, so the pieces join the battle-state hash.
class DebrisPool : public ExplosionDebris {
public:
    static constexpr std::int32_t kSlots = 30;
    static constexpr std::int32_t kFiles = 5;
    static constexpr float kLifetime = 2.01f;

    // Reads the ten files; one that cannot be read is logged and left empty, so the spawns that need it fail.
    DebrisPool();
    ~DebrisPool() override;
    DebrisPool(const DebrisPool&) = delete;
    DebrisPool& operator=(const DebrisPool&) = delete;

    // False for a full pool (nothing spawned), and when model `kind` or animation `variant` (0-4) gives nothing;
    // a slot whose model failed stays taken until its lifetime runs out.
    bool Spawn(const engine::Vector3& position, float scale, std::int32_t kind, std::int32_t variant) override;
    void Remove(std::int32_t slot);
    void Update(float stepSeconds);

    const DebrisPiece& Piece(std::int32_t slot) const { return pieces_[static_cast<std::size_t>(slot)]; }
    std::int32_t InUse() const;
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

private:
    std::array<std::vector<std::byte>, kFiles> models_;
    std::array<std::vector<std::byte>, kFiles> animations_;
    std::array<DebrisPiece, kSlots> pieces_{};
};

// The loaded battle's debris; null while no battle holds it. Its holder also installs it in `explosionDebris`, where
// the explosions throw theirs.
inline DebrisPool* TheDebris = nullptr;
