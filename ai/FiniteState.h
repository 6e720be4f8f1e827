#pragma once

#include <cstdint>
#include <vector>

namespace RVI {

// One state of a table-driven machine: a fixed number of (input, next state) slots, filled from the front. The
// first empty slot (next state 0) ends the table, and an input without a slot leaves the machine where it is.
class FiniteState {
public:
    // A capacity below 1 still gives one slot, so that a state always has a table to walk.
    FiniteState(std::int32_t id, std::int32_t capacity);

    // The index of the slot the pair went into; the capacity when the table is full and the pair was dropped.
    std::int32_t AddTransition(std::int32_t input, std::int32_t nextState);
    // The next state of the first slot for the input, or this state's own id.
    std::int32_t NextState(std::int32_t input) const;
    // Drops the first slot leading to the state and moves the filled slots after it down by one.
    void RemoveTransitionTo(std::int32_t state);

    std::int32_t GetId() const { return id_; }
    std::int32_t GetCapacity() const { return static_cast<std::int32_t>(inputs_.size()); }
    std::int32_t GetInput(std::int32_t slot) const { return inputs_[static_cast<std::size_t>(slot)]; }
    std::int32_t GetNextState(std::int32_t slot) const { return nextStates_[static_cast<std::size_t>(slot)]; }

private:
    std::vector<std::int32_t> inputs_;
    std::vector<std::int32_t> nextStates_;
    std::int32_t id_;
};

} // namespace RVI
