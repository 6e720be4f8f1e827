/*
 * Exercises a table-driven state machine on two levels: a state's own transition slots, and the
 * machine that steps between states by id. MakeState fills a state pair by pair and Slots reads
 * the whole table back for comparison. The machine tests pass such states to AddState, then feed
 * inputs to Transition, which returns the new current id and keeps it for the next step. Id 0
 * marks an empty slot and is also where a machine ends up when its current state is missing.
 */
#include "ai/FiniteStateMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace aitest {
namespace {

using RVI::FiniteState;
using RVI::FiniteStateMachine;

using Slot = std::pair<std::int32_t, std::int32_t>;

std::vector<Slot> Slots(const FiniteState& state) {
    std::vector<Slot> slots;
    for (std::int32_t slot = 0; slot < state.GetCapacity(); ++slot) {
        slots.emplace_back(state.GetInput(slot), state.GetNextState(slot));
    }
    return slots;
}

// AddTransition's result is dropped, so a pair that leads to 0 or finds the table full goes
// missing without a failure here.
std::unique_ptr<FiniteState> MakeState(std::int32_t id, std::int32_t capacity, const std::vector<Slot>& pairs) {
    auto state = std::make_unique<FiniteState>(id, capacity);
    for (const auto& [input, next] : pairs) {
        state->AddTransition(input, next);
    }
    return state;
}

TEST(FiniteStateTest, FirstMatchingSlotAnswersElseTheStateItself) {
    const auto state = MakeState(3, 3, {{6, 1}, {10, 5}, {6, 2}});
    // Input 6 sits in slots 0 and 2, and slot 0 wins with 1; 9 and 0 match no slot, so the answer
    // is the state's own id 3.
    const std::vector<Slot> cases = {{10, 5}, {6, 1}, {9, 3}, {0, 3}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(state->NextState(input), expected) << "input " << input;
    }
}

TEST(FiniteStateTest, APairLeadingToZeroLeavesItsSlotEmpty) {
    const auto state = MakeState(3, 3, {{6, 1}, {7, 0}, {8, 4}});
    EXPECT_EQ(Slots(*state), (std::vector<Slot>{{6, 1}, {8, 4}, {0, 0}}));
    EXPECT_EQ(state->NextState(7), 3);
}

TEST(FiniteStateTest, CapacityBelowOneGivesOneSlotAndAFullTableDropsPairs) {
    struct Case {
        std::int32_t capacity;
        std::int32_t slots;
    };
    for (const Case c : {Case{0, 1}, Case{-4, 1}, Case{2, 2}}) {
        FiniteState state(7, c.capacity);
        EXPECT_EQ(state.GetCapacity(), c.slots);
        for (std::int32_t slot = 0; slot < c.slots; ++slot) {
            EXPECT_EQ(state.AddTransition(slot + 1, slot + 10), slot);
        }
        const std::vector<Slot> filled = Slots(state);
        // A full table answers its capacity, one past the last slot index, where a stored pair
        // answers its slot.
        EXPECT_EQ(state.AddTransition(99, 42), c.slots) << "capacity " << c.capacity;
        EXPECT_EQ(Slots(state), filled);
        EXPECT_EQ(state.NextState(99), 7);
    }
}

TEST(FiniteStateTest, RemoveTransitionToClosesTheGap) {
    struct Case {
        std::vector<Slot> before;
        std::int32_t removed;
        std::vector<Slot> after;
    };
    // Removal goes by the next state, not the input, and takes the first match: removing 5 from
    // {6, 5}, {7, 5} drops the former and moves the latter up into its slot.
    const std::vector<Case> cases = {
        {{{9, 4}, {6, 5}, {7, 2}}, 5, {{9, 4}, {7, 2}, {0, 0}}},
        {{{9, 4}, {6, 5}, {7, 5}}, 5, {{9, 4}, {7, 5}, {0, 0}}},
        {{{9, 4}, {6, 5}, {7, 2}}, 2, {{9, 4}, {6, 5}, {0, 0}}},
        {{{9, 4}, {6, 5}}, 8, {{9, 4}, {6, 5}, {0, 0}}},
        {{{9, 4}}, 4, {{0, 0}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        auto state = MakeState(1, 3, c.before);
        state->RemoveTransitionTo(c.removed);
        EXPECT_EQ(Slots(*state), c.after) << "removing " << c.removed;
    }
}

TEST(FiniteStateMachineTest, StepsOnLevelInputs) {
    FiniteStateMachine machine(3);
    machine.AddState(MakeState(1, 2, {{1, 2}, {2, 3}}));
    machine.AddState(MakeState(2, 2, {{3, 1}, {4, 4}}));
    machine.AddState(MakeState(3, 1, {{5, 1}}));
    machine.AddState(MakeState(4, 2, {{6, 1}, {7, 2}}));
    // State 3 does not know input 1 and stays; 5 leads to 1, where a repeated 5 is unknown.
    const std::vector<Slot> steps = {{1, 3}, {5, 1}, {5, 1}, {1, 2}, {4, 4}, {4, 4}, {7, 2}, {3, 1}};
    for (const auto& [input, expected] : steps) {
        EXPECT_EQ(machine.Transition(input), expected) << "input " << input;
        EXPECT_EQ(machine.GetCurrent(), expected);
    }
}

TEST(FiniteStateMachineTest, ADuplicateIdKeepsTheFirstState) {
    FiniteStateMachine machine(1);
    machine.AddState(MakeState(1, 1, {{1, 2}}));
    machine.AddState(MakeState(1, 1, {{1, 3}}));
    machine.AddState(MakeState(2, 1, {{1, 1}}));
    EXPECT_EQ(machine.Transition(1), 2);
    EXPECT_EQ(machine.FindState(1)->NextState(1), 2);
    EXPECT_EQ(machine.FindState(5), nullptr);
}

TEST(FiniteStateMachineTest, AMissingCurrentStateSticksAtZero) {
    FiniteStateMachine unbuilt(9);
    unbuilt.AddState(MakeState(1, 1, {{1, 9}}));
    EXPECT_EQ(unbuilt.Transition(1), 0);
    EXPECT_EQ(unbuilt.Transition(1), 0);

    FiniteStateMachine removed(1);
    removed.AddState(MakeState(1, 1, {{1, 2}}));
    removed.AddState(MakeState(2, 1, {{2, 1}}));
    EXPECT_EQ(removed.Transition(1), 2);
    // The current state goes, so input 2 no longer leads from 2 to 1 but drops the machine to 0.
    removed.RemoveState(2);
    removed.RemoveState(8);
    EXPECT_EQ(removed.FindState(2), nullptr);
    EXPECT_EQ(removed.Transition(2), 0);
    EXPECT_EQ(removed.Transition(2), 0) << "the machine stays stuck";
    EXPECT_NE(removed.FindState(1), nullptr);
}

} // namespace
} // namespace aitest
