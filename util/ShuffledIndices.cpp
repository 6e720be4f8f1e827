/*
 * Builds a permutation by drawing slots and rejecting those already used. With a count of 3, slots
 * 1, 1, 0, 2 take four draws and give 1, 0, 2.
 */
#include "util/ShuffledIndices.h"

#include "platform/crt/CrtRandom.h"
#include "util/RandomDraws.h"

namespace QN_Util {

std::int32_t* MakeShuffledIndices(int count) {
    if (count <= 0 || count > kMaxShuffledIndices) {
        return ShuffledIndices.data();
    }
    std::array<bool, kMaxShuffledIndices> used{};
    for (int produced = 0; produced < count;) {
        const int slot = platform::crt::rand() % count;
        // Rejected draws count too, since they also advance the generator.
        ++CRandDrawCount;
        if (!used[slot]) {
            used[slot] = true;
            ShuffledIndices[produced++] = slot;
        }
    }
    return ShuffledIndices.data();
}

} // namespace QN_Util
