#pragma once

#include "ai/FiniteStateMachine.h"
#include "util/StateHash.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace RVI {

// A machine driven as the players and their manager drive theirs: a pending input that stays until it is replaced,
// taken through the machine at every step, and the state the step left it in (0 before the first step).
class DrivenMachine {
public:
    // A machine built anew has taken no step: no state from one that went before.
    void Build(std::int32_t initialState, std::initializer_list<StateTable> table) {
        machine_ = MakeStateMachine(initialState, table);
        state_ = 0;
    }
    void Drop() { machine_.reset(); }
    bool IsBuilt() const { return machine_ != nullptr; }
    // Nothing without a machine.
    void Step() {
        if (machine_ != nullptr) {
            state_ = machine_->Transition(input_);
        }
    }
    void GiveInput(std::int32_t input) { input_ = input; }
    std::int32_t GetState() const { return state_; }
    std::int32_t GetInput() const { return input_; }

    void AddToStateHash(QN_Util::StateHasher& hasher) const {
        hasher.AddInt32(state_);
        hasher.AddInt32(input_);
        hasher.AddInt32(machine_ != nullptr ? machine_->GetCurrent() : 0);
    }

private:
    std::unique_ptr<FiniteStateMachine> machine_;
    std::int32_t state_ = 0;
    std::int32_t input_ = 0;
};

} // namespace RVI
