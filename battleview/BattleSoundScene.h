#pragma once

#include "shell/audio/SoundScene.h"

// The sound scene of the battle view: a battle runs while the battle state exists, and the listener is the battle
// camera, so effects, vehicles and voices are heard from where they happen.
class BattleSoundScene : public shell::SoundScene {
public:
    bool BattleRunning() const override;
    engine::Vector3 CameraPosition() const override;
    float CameraYaw() const override;
};
