/*
 * Both arrays stay packed from slot 0, because a lookup stops at the first next state of 0: adding
 * fills the first empty slot, and removing closes the gap it makes.
 */
#include "ai/FiniteState.h"

#include <algorithm>

namespace RVI {

FiniteState::FiniteState(std::int32_t id, std::int32_t capacity)
    : inputs_(static_cast<std::size_t>(std::max(capacity, 1)), 0),
      nextStates_(static_cast<std::size_t>(std::max(capacity, 1)), 0), id_(id) {}

// A next state of 0 leaves its slot empty, so the following call writes over it.
std::int32_t FiniteState::AddTransition(std::int32_t input, std::int32_t nextState) {
    const auto empty = std::find(nextStates_.begin(), nextStates_.end(), 0);
    const auto slot = static_cast<std::size_t>(empty - nextStates_.begin());
    if (empty != nextStates_.end()) {
        inputs_[slot] = input;
        *empty = nextState;
    }
    return static_cast<std::int32_t>(slot);
}

std::int32_t FiniteState::NextState(std::int32_t input) const {
    for (std::size_t slot = 0; slot < nextStates_.size() && nextStates_[slot] != 0; ++slot) {
        if (inputs_[slot] == input) {
            return nextStates_[slot];
        }
    }
    return id_;
}

void FiniteState::RemoveTransitionTo(std::int32_t state) {
    auto slot =
        static_cast<std::size_t>(std::find(nextStates_.begin(), nextStates_.end(), state) - nextStates_.begin());
    if (slot == nextStates_.size()) {
        return;
    }
    // With next states 5, 7, 9, removing 5 copies 7 and 9 down and stops with `slot` at 2, the old
    // last entry, which is then cleared.
    for (; slot + 1 < nextStates_.size() && nextStates_[slot + 1] != 0; ++slot) {
        inputs_[slot] = inputs_[slot + 1];
        nextStates_[slot] = nextStates_[slot + 1];
    }
    inputs_[slot] = 0;
    nextStates_[slot] = 0;
}

} // namespace RVI
