#pragma once

#include <array>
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

// The generator's whole state: its table, then the positions of its two cursors. Lock-step checks hash it, and a
// test that runs two machines in one process gives each its own. Without a started engine there is nothing to
// take (false) or to set.
using RandomSnapshot = std::array<std::uint32_t, 33>;
bool RandomGetState(RandomSnapshot& snapshot);
void RandomSetState(const RandomSnapshot& snapshot);

} // namespace engine
