/*
 * Counts the holes added and keeps the latest one's values in `last`, overwriting those before.
 */
#include "world/effects/ExplosionAftermath.h"

void ShellHole::AddHole(const engine::Vector3& position, std::int32_t kind, float rotation, float scale,
                        std::uint8_t scorch) {
    ++added;
    last = {position, kind, rotation, scale, scorch};
}
