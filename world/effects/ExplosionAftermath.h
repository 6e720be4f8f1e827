#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

// What an explosion throws out besides its hole in the ground (`ShellHole`).

// The loaded battle's debris pool, installed while it exists; without a battle an explosion throws nothing.
class ExplosionDebris {
public:
    virtual ~ExplosionDebris() = default;
    // False when nothing was thrown (a full pool); the explosion counts its debris as thrown either way.
    virtual bool Spawn(const engine::Vector3& position, float scale, std::int32_t kind, std::int32_t variant) = 0;
};

inline QN_Util::Installed<ExplosionDebris> explosionDebris;
