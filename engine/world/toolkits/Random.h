#pragma once

#include <cstdint>

namespace engine {

// The engine's one random generator, an engine-global plugin: an additive generator of degree 31 and
// separation 3 over a table filled by a linear congruential recurrence. Both machines of a network game draw
// from it in lock-step, so its numbers depend only on the seed and the number of draws.

constexpr std::uint32_t kRandomPluginId = 0x10C;
constexpr std::uint32_t kRandomDefaultSeed = 0x9A319039;

// Between EngineInit and EngineOpen; the generator exists from engine start, seeded with the default seed,
// to engine stop.
bool RandomPluginAttach();

// Restarts the sequence from the seed alone. Without a started engine there is no generator: seeding does
// nothing and a draw gives 0.
void RandomSeed(std::uint32_t seed);
// The next number, 0 to 0x7FFFFFFF.
std::uint32_t RandomNext();

} // namespace engine
