#pragma once

#include "tests/engine/core/support/WorldPluginDouble.h"

#include <cstdint>

namespace enginetest {

// Plugins of the atomic that the extension-chunk tests, the fuzz target and its seeds share: a number
// written when it is not 0, a name of up to 15 characters, a flag that the always callback sets, and one
// that reads 8 bytes whatever its sub-chunk holds.
constexpr std::uint32_t kNumberPlugin = 0x120;
constexpr std::uint32_t kNamePlugin = 0x121;
constexpr std::uint32_t kAlwaysPlugin = 0x122;
constexpr std::uint32_t kGreedyPlugin = 0x123;

struct AtomicName {
    char text[16];
};

// The world plugin with the atomic's plugins above; for StartEngineOnScriptedDevice.
bool AttachAtomicTestPlugins();

std::int32_t& AtomicNumber(Atomic* atomic);
AtomicName& AtomicNameOf(Atomic* atomic);
std::int32_t AtomicAlwaysRan(Atomic* atomic);

} // namespace enginetest
