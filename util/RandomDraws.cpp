#include "util/RandomDraws.h"

#include "engine/world/toolkits/Random.h"
#include "platform/crt/CrtRandom.h"

namespace QN_Util {

void SeedCRand(std::uint32_t seed) {
    platform::crt::srand(seed);
    CRandDrawCount = 0;
    CRandDrawCount2 = 0;
}

void SeedEngineRand(std::uint32_t seed) {
    engine::RandomSeed(seed);
    EngineRandDrawCount = 0;
    EngineRandDrawCount2 = 0;
}

} // namespace QN_Util
