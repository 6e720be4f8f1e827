#pragma once

#include <cstdint>

namespace engine {

// The registry-count module: an engine plugin without data that counts the engines started and not yet
// stopped.
bool RegistryCountModuleAttach();
std::int32_t RegistryCountStartedEngines();

} // namespace engine
