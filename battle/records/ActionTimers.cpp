/*
 * Counts down a fixed bank of timers built from templates. Templates must be defined before Start,
 * which copies the period and callback into a slot. Tick then passes each busy slot to TickSlot,
 * which fires it and either reloads or frees it.
 */
#include "battle/records/ActionTimers.h"

#include "util/StateHash.h"

namespace battle {
namespace {

constexpr std::int32_t kSquareRefresh = 0;
constexpr std::int32_t kSquareRefreshMs = 2000;

} // namespace

void ActionTimers::InitTemplates(Callback squareRefresh) {
    templates[kSquareRefresh] = {kSquareRefreshMs, squareRefresh, 1};
}

std::int32_t ActionTimers::Start(std::int32_t templateIndex) {
    if (templateIndex < 0 || templateIndex >= kTemplates) {
        return kFree;
    }
    const std::int32_t index = AllocateSlot();
    const Template& kind = templates[static_cast<std::size_t>(templateIndex)];
    // Overwrites the id that AllocateSlot took from the count; from here on the id is the slot's
    // own index.
    slots[static_cast<std::size_t>(index)] = {index, kind.period, kind.callback, kind.repeat, templateIndex};
    return index;
}

std::int32_t ActionTimers::AllocateSlot() {
    for (std::int32_t index = 0; index < kSlots; ++index) {
        Slot& slot = slots[static_cast<std::size_t>(index)];
        if (slot.id == kFree) {
            slot.id = count++;
            return index;
        }
    }
    // The count is not raised, since the slot taken over was already counted.
    return 0;
}

void ActionTimers::Tick(std::int32_t stepMs) {
    for (Slot& slot : slots) {
        if (slot.id != kFree) {
            TickSlot(slot, stepMs);
        }
    }
}

void ActionTimers::TickSlot(Slot& slot, std::int32_t stepMs) {
    slot.remaining -= stepMs;
    // Fires below zero, not at it: 2000 ms in steps of 500 reaches 0 on the fourth step and fires
    // on the fifth.
    if (slot.remaining >= 0) {
        return;
    }
    if (slot.callback != nullptr) {
        slot.callback(0);
    }
    if (slot.repeat != 0) {
        // Restarts from the full period, so the overshoot is dropped: -500 becomes 2000, not 1500.
        slot.remaining = templates[static_cast<std::size_t>(slot.template_index)].period;
    } else {
        FreeSlot(slot);
    }
}

void ActionTimers::FreeSlot(Slot& slot) {
    slot.id = kFree;
    slot.remaining = kFree;
    slot.callback = nullptr;
    --count;
}

void ActionTimers::Reset() {
    slots.fill(Slot());
    count = 0;
}

void ActionTimers::AddToStateHash(QN_Util::StateHasher& hasher) const {
    for (const Slot& slot : slots) {
        hasher.AddInt32(slot.id);
        hasher.AddInt32(slot.remaining);
        hasher.AddBool(slot.callback != nullptr);
        hasher.AddUInt32(slot.repeat);
        hasher.AddInt32(slot.template_index);
    }
    hasher.AddInt32(count);
}

void start_battle_timers(ActionTimers::Callback squareRefresh) {
    action_timers.Reset();
    action_timers.InitTemplates(squareRefresh);
    action_timers.Start(kSquareRefresh);
}

} // namespace battle
