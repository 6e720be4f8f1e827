#pragma once

#include <array>
#include <cstdint>

namespace QN_Util {
class StateHasher;
}

namespace battle {

// A bank of countdown timers ticked once per battle step: a timer that runs out calls its function, then starts
// over (repeating) or frees its slot. Template 0 refreshes the square grid every two seconds, with the function combat
// gives it.
class ActionTimers {
public:
    static constexpr int kSlots = 20;
    static constexpr int kTemplates = 300;
    static constexpr std::int32_t kFree = -1;
    using Callback = void (*)(std::int32_t);

    struct Slot {
        std::int32_t id = kFree;
        std::int32_t remaining = kFree;
        Callback callback = nullptr;
        std::uint8_t repeat = 0;
        std::int32_t template_index = 0;
    };
    struct Template {
        std::int32_t period = 0;
        Callback callback = nullptr;
        std::uint8_t repeat = 0;
    };

    void InitTemplates(Callback squareRefresh);
    // The slot started, or slot 0 taken over when every slot is busy.
    std::int32_t Start(std::int32_t templateIndex);
    std::int32_t AllocateSlot();
    void Tick(std::int32_t stepMs);
    void TickSlot(Slot& slot, std::int32_t stepMs);
    void FreeSlot(Slot& slot);
    // Every slot free and the count 0, as at construction: what ran before a battle never carries into it.
    void Reset();

    // The callbacks by their template: the same on every machine.
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::array<Slot, kSlots> slots{};
    std::array<Template, kTemplates> templates{};
    std::int32_t count = 0;
};

inline ActionTimers action_timers;

// The bank reset, its templates defined and the one square-refresh timer started.
void start_battle_timers(ActionTimers::Callback squareRefresh);

} // namespace battle
