#pragma once

#include "shell/base/Neighbours.h"

// The battle view as the shell reaches it: for now the camera's step.
class BattleViewLink : public shell::BattleViewServices {
public:
    void UpdateCamera(float stepSeconds) override;
};
