#pragma once

#include "ai/FiniteState.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>

namespace RVI {

// The states of one machine by id, and the state it stands in. Inputs are levels: the owner applies its pending
// input at every update, and a state without a transition for it stays put. Current state 0 means the machine
// is stuck and answers 0 from then on.
class FiniteStateMachine {
public:
    explicit FiniteStateMachine(std::int32_t initialState) : current_(initialState) {}

    // Keeps the state unless one with its id is already stored; the refused state is freed.
    void AddState(std::unique_ptr<FiniteState> state);
    FiniteState* FindState(std::int32_t id) const;
    // The new current state: 0 when the machine is stuck or stands in a state it never stored.
    std::int32_t Transition(std::int32_t input);
    void RemoveState(std::int32_t id);

    std::int32_t GetCurrent() const { return current_; }

private:
    std::map<std::int32_t, std::unique_ptr<FiniteState>> states_;
    std::int32_t current_;
};

// One row of a machine's table: a state and its (input, next state) pairs in order.
struct StateTable {
    struct Transition {
        std::int32_t input;
        std::int32_t next;
    };
    std::int32_t state;
    std::initializer_list<Transition> transitions;
};

// A machine standing in `initialState` with every state of the table.
std::unique_ptr<FiniteStateMachine> MakeStateMachine(std::int32_t initialState,
                                                     std::initializer_list<StateTable> table);

} // namespace RVI
