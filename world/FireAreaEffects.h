#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

// What smoke and fire do to the battle grid and the units on it; combat answers while a battlefield exists.
class FireAreaEffects {
public:
    virtual ~FireAreaEffects() = default;
    // The units inside a fire, hit once when its emitter starts.
    virtual void apply_area_effect(const engine::Vector3& centre, float radius) = 0;
    // Smoke thickens the cells around its centre while it lasts, and is taken off them again.
    virtual void mark_area(const engine::Vector3& centre, std::int32_t radius) = 0;
    virtual void unmark_area(const engine::Vector3& centre, std::int32_t radius) = 0;
    // The burning flag of the cells within the radius.
    virtual void set_area_flag(const engine::Vector3& centre, float radius, bool on) = 0;
};

inline QN_Util::Installed<FireAreaEffects> fireAreaEffects;
