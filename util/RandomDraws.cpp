#include "util/RandomDraws.h"

#include "engine/world/toolkits/Random.h"
#include "platform/crt/CrtRandom.h"
#include "util/StateHash.h"

namespace QN_Util {

void SeedCRand(std::uint32_t seed) {
    platform::crt::srand(seed);
    LastCRandSeed = seed;
    CRandDrawCount = 0;
    CRandDrawCount2 = 0;
}

std::int32_t CountedCRand() {
    ++CRandDrawCount;
    return platform::crt::rand();
}

std::int32_t CountedCRand2() {
    ++CRandDrawCount2;
    return platform::crt::rand();
}

std::uint32_t CountedEngineRand() {
    ++EngineRandDrawCount;
    return engine::RandomNext();
}

void SeedEngineRand(std::uint32_t seed) {
    engine::RandomSeed(seed);
    EngineRandDrawCount = 0;
    EngineRandDrawCount2 = 0;
}

void SpendSeedOnBattle(std::uint32_t seed) {
    // A hashed successor, not the generator's own next state: reseeded with that, the next battle would draw this
    // one's numbers again, one place later.
    StateHasher mix;
    mix.AddUInt32(seed);
    LastCRandSeed = static_cast<std::uint32_t>(mix.Value() >> 32);
}

} // namespace QN_Util
