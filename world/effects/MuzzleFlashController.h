#pragma once

#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "world/collide/RowMatrix.h"
#include "world/effects/EffectMesh.h"

#include <array>
#include <cstdint>

class ClumpWrapperClass;
namespace engine {
struct EngineFrame;
struct EngineTexture;
} // namespace engine
namespace QN_Util {
class StateHasher;
}

// One flash at a weapon's muzzle: two flash frames, then freed (one-shot) or a wait and again (repeating).
struct MuzzleFlash {
    static constexpr std::int32_t kWaiting = -1;
    RowMatrix transform = IdentityMatrix;
    float timer = 0.0f;
    float repeatPeriod = 1.0f;
    std::int32_t phase = 0;
    bool visible = false;
    bool inUse = false;
    engine::EngineFrame* sourceFrame = nullptr;
    const void* sourceObject = nullptr;
    bool oneShot = false;
    float muzzleOffset = 0.0f;
    const ClumpWrapperClass* sourceWrapper = nullptr;
};

// The battle's muzzle flashes: 200 slots that shots take and the lock-step update frees, so they join the
// battle-state hash (but for the transforms, which only the drawing reads). A full pool refuses a flash rather than
// replace one.
class MuzzleFlashController : public shell::Renderable, public shell::Updateable {
public:
    static constexpr std::int32_t kPoolSize = 200;
    static constexpr std::int32_t kRefused = -1;
    static constexpr float kFlashFramePeriod = 0.06666667f;

    MuzzleFlashController();
    ~MuzzleFlashController() override;
    MuzzleFlashController(const MuzzleFlashController&) = delete;
    MuzzleFlashController& operator=(const MuzzleFlashController&) = delete;

    // The slot taken, or kRefused for no frame or a full pool. The caller makes the flash visible.
    std::int32_t AddFlash(engine::EngineFrame* sourceFrame, float muzzleOffset, std::int32_t size, bool oneShot);
    std::int32_t AddFlashOnObject(engine::EngineFrame* sourceFrame, const void* sourceObject, bool oneShot,
                                  std::int32_t size);
    // Not used in play: the slot already holding the wrapper, else a new one on its clump's frame.
    std::int32_t AddFlashOnWrapper(const ClumpWrapperClass* wrapper, bool oneShot);
    void ClearAll();
    // Skipped while the network is stalled or paused.
    void Update(float stepSeconds) override;
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

    // The flash's scale for a weapon's whole-number flash size.
    static float ScaleOfSize(std::int32_t size);
    MuzzleFlash& Slot(std::int32_t slot) { return pool_[static_cast<std::size_t>(slot)]; }
    const MuzzleFlash& Slot(std::int32_t slot) const { return pool_[static_cast<std::size_t>(slot)]; }
    const CrossedQuads& Mesh() const { return mesh_; }
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

private:
    std::int32_t FreeSlot() const;
    static RowMatrix FlashTransform(engine::EngineFrame* frame, float muzzleOffset, bool offsetFromFrame,
                                    std::int32_t size);
    void Draw(const EffectVertex* vertices, std::uint32_t vertexCount, const std::uint16_t* indices,
              std::uint32_t indexCount) const;

    std::array<MuzzleFlash, kPoolSize> pool_{};
    CrossedQuads mesh_;
    FrontQuad front_;
    engine::EngineTexture* smallFlash_ = nullptr;
    engine::EngineTexture* largeFlash_ = nullptr;
    engine::EngineTexture* frontFlash_ = nullptr;
};

// The controller the environment made; null while there is none.
inline MuzzleFlashController* CurrentMuzzleFlashController = nullptr;
