/*
 * Runs a fixed set of smoke and fire emitters and keeps the areas they cover marked on the battle
 * grid. AddSmoke and Remove change the set, each between an UnmarkAll and a MarkAll; Update steps
 * the live emitters and removes those that finish. activeCount_ must follow every start and stop,
 * as it goes into the state hash.
 */
#include "world/effects/SmokeController.h"

#include "util/CheckedTruncation.h"
#include "util/StateHash.h"
#include "world/FireAreaEffects.h"

namespace {

constexpr std::int32_t kRenderPriority = 122;
constexpr std::int32_t kUpdatePriority = -890;
constexpr const char* kName = "Smokes";

} // namespace

// Building the emitter array also loads the shared sprite sets, through the first SmokeEmitter
// constructed.
SmokeController::SmokeController() : Renderable(kRenderPriority, kName), Updateable(kUpdatePriority, kName) {}

std::int32_t SmokeController::AddSmoke(std::int32_t count, float x, float y, float z, float lifetime,
                                       std::int32_t emissions, float startSize, float endSize, std::int32_t set) {
    // Must come before Begin, which overwrites the position and end size the marks were made from;
    // afterwards the old area could no longer be found to unmark.
    UnmarkAll();
    std::int32_t slot = 0;
    while (slot < kEmitters && emitters_[static_cast<std::size_t>(slot)].Active()) {
        ++slot;
    }
    if (slot == kEmitters) {
        slot = 0;
    }
    SmokeEmitter& emitter = emitters_[static_cast<std::size_t>(slot)];
    // Reusing a live slot ends its emitter properly: a fire's flagged cells are cleared and the count stays exact.
    if (emitter.Active()) {
        emitter.Stop();
        --activeCount_;
    }
    emitter.Begin({count, {x, y, z}, lifetime, emissions, startSize, endSize, set});
    ++activeCount_;
    MarkAll();
    return slot;
}

// A slot out of range or idle still goes through the unmarking and marking, which then cover the
// same emitters.
void SmokeController::Remove(std::int32_t slot) {
    UnmarkAll();
    if (slot >= 0 && slot < kEmitters && emitters_[static_cast<std::size_t>(slot)].Active()) {
        emitters_[static_cast<std::size_t>(slot)].Stop();
        --activeCount_;
    }
    MarkAll();
}

void SmokeController::ClearAll() {
    for (std::int32_t slot = 0; slot < kEmitters; ++slot) {
        Remove(slot);
    }
}

void SmokeController::Update(float stepSeconds) {
    if (EffectsFrozen()) {
        return;
    }
    for (std::int32_t slot = 0; slot < kEmitters; ++slot) {
        SmokeEmitter& emitter = emitters_[static_cast<std::size_t>(slot)];
        if (!emitter.Active() || emitter.Finished()) {
            continue;
        }
        emitter.Update(stepSeconds);
        // Removed in the same step it finishes, so its marks and its place in activeCount_ go at
        // once. Slots do not shift, so the loop can go on.
        if (emitter.Finished()) {
            Remove(slot);
        }
    }
}

void SmokeController::Render() {
    for (SmokeEmitter& emitter : emitters_) {
        if (emitter.Active() && !emitter.Finished()) {
            emitter.Render();
        }
    }
}

void SmokeController::UnmarkAll() {
    FireAreaEffects* grid = fireAreaEffects.Get();
    if (grid == nullptr) {
        return;
    }
    for (const SmokeEmitter& emitter : emitters_) {
        if (emitter.Active()) {
            // Position and size must be passed just as in MarkAll, or marks would stay behind.
            grid->unmark_area(emitter.Position(), QN_Util::SaturatedTruncation(emitter.EndSize()));
        }
    }
}

void SmokeController::MarkAll() {
    FireAreaEffects* grid = fireAreaEffects.Get();
    if (grid == nullptr) {
        return;
    }
    for (const SmokeEmitter& emitter : emitters_) {
        if (emitter.Active()) {
            grid->mark_area(emitter.Position(), QN_Util::SaturatedTruncation(emitter.EndSize()));
        }
    }
}

// Idle slots add their flags too, so which slot an emitter sits in is part of the state.
void SmokeController::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(activeCount_);
    for (const SmokeEmitter& emitter : emitters_) {
        emitter.AddToStateHash(hasher);
    }
}
