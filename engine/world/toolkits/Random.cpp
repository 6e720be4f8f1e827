/*
 * Generates pseudo-random numbers by additive feedback over a table of 31 words, with two cursors
 * walking round it. The state lives inside the engine instance at the offset received on
 * registration; opening allocates and seeds the table, and closing frees it. Drawing, reseeding
 * and snapshots all look the state up first, and do nothing or report failure when there is none.
 */
#include "engine/world/toolkits/Random.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineMemoryFunctions.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

constexpr std::int32_t kDegree = 31;
// A snapshot is the 31 table words followed by the front and rear offsets, 33 words in all.
static_assert(std::tuple_size_v<RandomSnapshot> == kDegree + 2);
constexpr std::int32_t kSeparation = 3;
// Ten full rounds of the table: 310 steps add to each word ten times and bring both cursors back
// to where seeding put them.
constexpr std::int32_t kWarmUpSteps = 10 * kDegree;
constexpr std::uint32_t kFillMultiplier = 1103515245;
constexpr std::uint32_t kFillIncrement = 12345;

// `front` receives the sum, `rear` is added; front stays kSeparation words ahead of rear, modulo the degree.
struct RandomState {
    std::uint32_t* table;
    std::uint32_t* front;
    std::uint32_t* rear;
    std::uint32_t* end;
};

std::int32_t stateOffset = -1;

RandomState* StartedState() {
    auto* state = static_cast<RandomState*>(EnginePluginData(stateOffset));
    // A null table marks a closed state, which counts as not started.
    return state != nullptr && state->table != nullptr ? state : nullptr;
}

std::uint32_t Step(RandomState& state) {
    *state.front += *state.rear;
    const std::uint32_t sum = *state.front;
    if (++state.front == state.end) {
        // Rear is then kSeparation words short of the end: it cannot wrap in this step.
        state.front = state.table;
        // For example, front steps from word 30 to the end and wraps to 0 while rear goes from 27
        // to 28.
        ++state.rear;
    } else if (++state.rear == state.end) {
        state.rear = state.table;
    }
    return sum;
}

void Seed(RandomState& state, std::uint32_t seed) {
    state.table[0] = seed;
    for (std::int32_t i = 1; i < kDegree; ++i) {
        // Unsigned arithmetic wraps modulo 2^32 by design. The increment keeps seed 0 usable: the
        // second word becomes 12345 instead of 0.
        state.table[i] = state.table[i - 1] * kFillMultiplier + kFillIncrement;
    }
    state.front = state.table + kSeparation;
    state.rear = state.table;
    for (std::int32_t i = 0; i < kWarmUpSteps; ++i) {
        Step(state);
    }
}

void* Open(void* instance, std::int32_t offset, std::int32_t) {
    auto* state = reinterpret_cast<RandomState*>(static_cast<std::byte*>(instance) + offset);
    state->table = static_cast<std::uint32_t*>(EngineMalloc(kDegree * sizeof(std::uint32_t)));
    if (state->table == nullptr) {
        return nullptr;
    }
    state->end = state->table + kDegree;
    Seed(*state, kRandomDefaultSeed);
    return instance;
}

void* Close(void* instance, std::int32_t offset, std::int32_t) {
    auto* state = reinterpret_cast<RandomState*>(static_cast<std::byte*>(instance) + offset);
    EngineFree(state->table);
    // Lets the lookup see that the table is gone.
    state->table = nullptr;
    return instance;
}

} // namespace

bool RandomPluginAttach() {
    stateOffset = EngineRegisterPlugin(sizeof(RandomState), kRandomPluginId, Open, Close);
    return stateOffset >= 0;
}

void RandomSeed(std::uint32_t seed) {
    if (RandomState* state = StartedState()) {
        Seed(*state, seed);
    }
}

std::uint32_t RandomNext() {
    RandomState* state = StartedState();
    // Drops the lowest bit of the sum, giving 0 to 2^31 - 1. The 0 returned without a state is
    // also a possible draw.
    return state != nullptr ? (Step(*state) >> 1) & 0x7FFFFFFFu : 0;
}

bool RandomGetState(RandomSnapshot& snapshot) {
    const RandomState* state = StartedState();
    if (state == nullptr) {
        return false;
    }
    std::copy(state->table, state->end, snapshot.begin());
    // Cursors are saved as offsets, so a snapshot can be restored into a table at another address.
    snapshot[kDegree] = static_cast<std::uint32_t>(state->front - state->table);
    snapshot[kDegree + 1] = static_cast<std::uint32_t>(state->rear - state->table);
    return true;
}

void RandomSetState(const RandomSnapshot& snapshot) {
    RandomState* state = StartedState();
    // Cursors from elsewhere are taken only when they point into the table.
    if (state == nullptr || snapshot[kDegree] >= kDegree || snapshot[kDegree + 1] >= kDegree) {
        return;
    }
    std::copy(snapshot.begin(), snapshot.begin() + kDegree, state->table);
    state->front = state->table + snapshot[kDegree];
    state->rear = state->table + snapshot[kDegree + 1];
}

} // namespace engine
