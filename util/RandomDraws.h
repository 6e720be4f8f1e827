#pragma once

#include <cstdint>

namespace QN_Util {

// Draws from the C library generator (`CRandDrawCount*`) and from the engine's generator (`EngineRandDrawCount*`),
// counted by the code that draws and reset whenever the generator is seeded. The simulation never reads them back;
// they are kept for tracing lock-step play.
inline std::int32_t CRandDrawCount = 0;
inline std::int32_t CRandDrawCount2 = 0;
inline std::int32_t EngineRandDrawCount = 0;
inline std::int32_t EngineRandDrawCount2 = 0;
// What a machine keeps to reseed both generators alike later: the seed the C library generator was last given, moved
// on once a battle was built from it (SpendSeedOnBattle).
inline std::uint32_t LastCRandSeed = 0;

// One draw of the C library generator, counted in CRandDrawCount.
std::int32_t CountedCRand();
// One draw of the C library generator, counted in CRandDrawCount2.
std::int32_t CountedCRand2();
// Seeds the C library generator and resets its two counters.
void SeedCRand(std::uint32_t seed);
// One draw of the engine's generator, counted in EngineRandDrawCount.
std::uint32_t CountedEngineRand();
// Seeds the engine's generator and resets its two counters.
void SeedEngineRand(std::uint32_t seed);
// A battle was built from `seed`: LastCRandSeed becomes a successor of it, the same on every machine that built the
// battle. Single play has no host whose seed events give the next battle a seed of its own, and a battle built from
// the same seed again would draw its fresh men, their names and rounds, as this one drew them.
void SpendSeedOnBattle(std::uint32_t seed);

} // namespace QN_Util
