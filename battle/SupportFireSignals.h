#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

namespace battle {

// The smoke that marks a support order's target for everyone.
struct MarkerSmoke {
    engine::Vector3 point{};
    std::int32_t count = 20;
    std::int32_t lifetime_ms = 15000;
    std::int32_t emissions = 20;
    float start_size = 5.0f;
    float end_size = 10.0f;
    std::int32_t sprite_set = 4;
};

// What support fire shows and tells beyond the battle state: the marker smoke, a sound at a point and a warning to
// a side. The program installs its own, which shows them in the world and posts the warnings to the battle's message
// queue; while none is installed, support fire shows and tells nothing.
class SupportFireSignals {
public:
    virtual ~SupportFireSignals() = default;

    virtual void add_marker_smoke(const MarkerSmoke& smoke) = 0;
    virtual void play_sound(std::int32_t sound, const engine::Vector3& point) = 0;
    // Types of battle_message.
    virtual void post_side_event(std::int32_t type, Side side) = 0;
};

inline QN_Util::Installed<SupportFireSignals> supportFireSignals;

} // namespace battle
