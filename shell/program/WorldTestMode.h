#pragma once

#include "world/ShellEnvironment.h"

#include <optional>
#include <string>

// The battle map's end-to-end test, only when TAVO_TEST_WORLD names a world (never in the normal game): the world
// file "models\world\<name>.wld" is loaded as soon as the environment has started, and the camera looks at it from
// above its south edge, since no battle or camera controller loads and moves them yet.

// The world file's path while the mode is on.
std::optional<std::string> WorldTestModePath();

class WorldTestEnvironment : public ShellEnvironment {
public:
    explicit WorldTestEnvironment(std::string path) : path_(std::move(path)) {}
    bool InitEnvironmentSystem(engine::Camera* camera, engine::EngineWorld* world) override;

private:
    std::string path_;
};
