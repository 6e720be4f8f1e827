#pragma once

#include "battle/records/ActionTimers.h"
#include "battle/records/BattleLimits.h"

#include <array>
#include <cstdint>

namespace battle {

// The behaviours an idle step calls, by number, so that a soldier's step copy hashes alike on every machine.
namespace idle_behaviour {
constexpr std::int32_t kNothing = kNone;
constexpr std::int32_t kTurnRight = 0;
constexpr std::int32_t kSeekCover = 1;
constexpr std::int32_t kWait = 2;
} // namespace idle_behaviour

struct IdleSequenceStep {
    std::int32_t duration = 0;
    // A negative spread -S moves the duration by -S/2 .. S/2 - 1, a positive one by 0 .. S - 1.
    std::int32_t spread = 0;
    std::array<std::int32_t, 2> ids{kNone, kNone};
    std::int32_t callback = idle_behaviour::kNothing;
};

struct IdleSequence {
    static constexpr int kSteps = 20;
    std::int32_t entry_count = 0;
    std::int32_t loops = 0;
    std::int32_t next_sequence = kNone;
    std::array<IdleSequenceStep, kSteps> steps{};
};

// What a soldier does on his own between orders; sequence 0 does nothing.
constexpr int kIdleSequences = 6;
inline std::array<IdleSequence, kIdleSequences> idle_sequence_table{};

void init_idle_sequences();

// Both battle set-ups call this, so that a battle never depends on what the machine did before: the timer bank
// reset with its one square-refresh timer (calling `squareRefresh`) started, and the idle table written.
void set_up_timed_actions(ActionTimers::Callback squareRefresh);

} // namespace battle
