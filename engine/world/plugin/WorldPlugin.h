#pragma once

#include <cstdint>

namespace engine {

// Attaches the world plugin's engine modules and object plugins; between EngineInit and EngineOpen. 1 on
// success.
std::int32_t WorldPluginAttach();

} // namespace engine
