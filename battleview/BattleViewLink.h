#pragma once

#include "shell/base/Neighbours.h"

// The battle view as the shell reaches it: for now the camera's step. The overlays, the order placement and the
// probe under the pointer keep the base class's stand-in answers (none made, none there) until issue 62.
class BattleViewLink : public shell::BattleViewServices {
public:
    void UpdateCamera(float stepSeconds) override;
};
