#pragma once

#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "world/effects/SmokeEmitter.h"

#include <array>
#include <cstdint>

// The battle's smoke screens, smoke shells and fires. Every live emitter's area is marked on the battle grid: the
// marks of all of them come off before the set of emitters changes and go back after.
class SmokeController : public shell::Renderable, public shell::Updateable {
public:
    static constexpr std::int32_t kEmitters = 25;

    SmokeController();
    SmokeController(const SmokeController&) = delete;
    SmokeController& operator=(const SmokeController&) = delete;

    // The slot started: the first idle one, or slot 0 (stopped first) when every one is live.
    std::int32_t AddSmoke(std::int32_t count, float x, float y, float z, float lifetime, std::int32_t emissions,
                          float startSize, float endSize, std::int32_t set);
    // Stops the slot's emitter when it is live; any other slot changes nothing.
    void Remove(std::int32_t slot);
    void ClearAll();
    void Update(float stepSeconds) override;
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

    std::int32_t ActiveCount() const { return activeCount_; }
    const SmokeEmitter& Emitter(std::int32_t slot) const { return emitters_[static_cast<std::size_t>(slot)]; }
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

private:
    void UnmarkAll();
    void MarkAll();

    std::array<SmokeEmitter, kEmitters> emitters_;
    std::int32_t activeCount_ = 0;
};
