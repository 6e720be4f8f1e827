#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

// What an explosion leaves behind: debris thrown from it and a shell hole in the ground.

// The loaded battle's debris pool, installed while it exists; without a battle an explosion throws nothing.
class ExplosionDebris {
public:
    virtual ~ExplosionDebris() = default;
    // False when nothing was thrown (a full pool); the explosion counts its debris as thrown either way.
    virtual bool Spawn(const engine::Vector3& position, float scale, std::int32_t kind, std::int32_t variant) = 0;
};

inline QN_Util::Installed<ExplosionDebris> explosionDebris;

struct ShellHoleRecord {
    engine::Vector3 position{};
    std::int32_t kind = 0;
    float rotation = 0.0f;
    float scale = 0.0f;
    std::uint8_t scorch = 0;
};

// The ground overlay's holes come with issue 63; until then this stand-in only counts each hole asked for and keeps
// the last one.
class ShellHole {
public:
    static void AddHole(const engine::Vector3& position, std::int32_t kind, float rotation, float scale,
                        std::uint8_t scorch);

    static inline std::int32_t added = 0;
    static inline ShellHoleRecord last;
};
