#include "world/ShellEnvironment.h"

#include "world/EnvironmentSystem.h"

bool ShellEnvironment::InitEnvironmentSystem(engine::Camera* camera, engine::EngineWorld*) {
    return ::InitEnvironmentSystem(camera);
}

void ShellEnvironment::ShutdownEnvironmentSystem() {
    ::ShutdownEnvironmentSystem();
}
