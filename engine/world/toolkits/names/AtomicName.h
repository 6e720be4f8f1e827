#pragma once

#include "engine/world/atomic/Atomic.h"

#include <cstdint>

namespace engine {

// The program's own plugin: a name on every atomic, kept in the model files' atomic extensions.
constexpr std::uint32_t kAtomicNamePluginId = 511;

// The name block's offset in every atomic; the plugin counts as attached only while it is above 0.
extern std::int32_t NamePluginOffset;

// Between EngineInit and EngineOpen; the offset, or -1 when the atomic registry refused the plugin.
std::int32_t AttachNamePlugin();

// Null for an atomic without a name, and while the plugin is not attached.
const char* AtomicGetName(const Atomic* atomic);
// Copies the text; null, with the old name kept, for an empty or null text or without the plugin.
const char* AtomicSetName(Atomic* atomic, const char* text);

} // namespace engine
