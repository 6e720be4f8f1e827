#pragma once

#include <cstdint>

namespace engine {

constexpr std::uint32_t kImmediateFogTableSize = 256;

// What the immediate-mode transform and clip nodes fog vertices with: a camera z below the start takes entry 0,
// above the end entry 255, between them (z - start) x scale. The device keeps it; this is not the table whose
// address the fog-table render state gives.
struct ImmediateFog {
    float start;
    float end;
    float scale;
    std::uint32_t table[kImmediateFogTableSize];
};

// The device lends its record from its start to its stop; null while none does.
void ImmediateFogInstall(const ImmediateFog* fog);
const ImmediateFog* ImmediateFogCurrent();

} // namespace engine
