#pragma once

#include "shell/Neighbours.h"

// The environment as the shell reaches it: so far the device it keeps and lends to the 2D layer. Worlds, the sky and
// the lights come with the engine's worlds; until then the shell's stand-in answers for them.
class ShellEnvironment : public shell::EnvironmentServices {
public:
    bool InitEnvironmentSystem(engine::Camera* camera, engine::EngineWorld* world) override;
    void ShutdownEnvironmentSystem() override;
};
