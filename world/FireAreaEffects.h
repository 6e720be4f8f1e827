#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

// What a fire does to the units inside it, asked once by the fire emitter when it starts; combat answers while a
// battlefield exists.
class FireAreaEffects {
public:
    virtual ~FireAreaEffects() = default;
    virtual void apply_area_effect(const engine::Vector3& centre, float radius) = 0;
};

inline QN_Util::Installed<FireAreaEffects> fireAreaEffects;
