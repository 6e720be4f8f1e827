#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

namespace shell {

// What the sound system needs of the battle and its view: whether the battle runs, where the camera stands and
// which way it looks. The battle installs it; while nothing is installed no battle runs, and effects and voices
// stay silent.
class SoundScene {
public:
    virtual ~SoundScene() = default;
    virtual bool BattleRunning() const = 0;
    virtual engine::Vector3 CameraPosition() const = 0;
    // The camera's yaw, the first of its orientation angles, in [0, 2 pi).
    virtual float CameraYaw() const = 0;
};

inline QN_Util::Installed<SoundScene> soundScene;

} // namespace shell
