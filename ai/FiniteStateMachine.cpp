/*
 * Builds a table-driven machine and steps it. MakeStateMachine turns each row into a state sized
 * for that row's pairs, so none is dropped. Transition then finds the current state by id and lets
 * it choose the next id.
 */
#include "ai/FiniteStateMachine.h"

namespace RVI {

void FiniteStateMachine::AddState(std::unique_ptr<FiniteState> state) {
    if (state != nullptr) {
        const std::int32_t id = state->GetId();
        states_.try_emplace(id, std::move(state));
    }
}

FiniteState* FiniteStateMachine::FindState(std::int32_t id) const {
    const auto found = states_.find(id);
    return found == states_.end() ? nullptr : found->second.get();
}

std::int32_t FiniteStateMachine::Transition(std::int32_t input) {
    if (current_ == 0) {
        return 0;
    }
    const FiniteState* state = FindState(current_);
    // A next id that is not stored still becomes current and is returned once; the step after it
    // finds no state and sticks at 0.
    current_ = state == nullptr ? 0 : state->NextState(input);
    return current_;
}

// `current_` is left alone, so removing the state the machine stands in sticks it at the next
// transition.
void FiniteStateMachine::RemoveState(std::int32_t id) {
    states_.erase(id);
}

std::unique_ptr<FiniteStateMachine> MakeStateMachine(std::int32_t initialState,
                                                     std::initializer_list<StateTable> table) {
    auto machine = std::make_unique<FiniteStateMachine>(initialState);
    for (const StateTable& entry : table) {
        auto state = std::make_unique<FiniteState>(entry.state, static_cast<std::int32_t>(entry.transitions.size()));
        for (const StateTable::Transition& transition : entry.transitions) {
            state->AddTransition(transition.input, transition.next);
        }
        machine->AddState(std::move(state));
    }
    return machine;
}

} // namespace RVI
