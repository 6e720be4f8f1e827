#include "engine/core/plugin/RegistryCountModule.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/Engine.h"

namespace engine {
namespace {

std::int32_t startedEngines = 0;

void* ModuleStart(void* instance, std::int32_t, std::int32_t) {
    ++startedEngines;
    return instance;
}

// A stop whose device request failed leaves the engine started, and the next stop runs the destructors
// again: that engine is counted off once.
void* ModuleStop(void* instance, std::int32_t, std::int32_t) {
    if (startedEngines > 0) {
        --startedEngines;
    }
    return instance;
}

} // namespace

bool RegistryCountModuleAttach() {
    return EngineRegisterPlugin(0, CoreModuleRegistryCount, ModuleStart, ModuleStop) >= 0;
}

std::int32_t RegistryCountStartedEngines() {
    return startedEngines;
}

} // namespace engine
