#pragma once

#include "engine/core/math/Vector.h"
#include "shell/MainCamera.h"

namespace engine {
struct EngineWorld;
}

// The battle camera's view of the world: the engine camera the shell drives, the world it renders, and the eye
// point and angles the controller keeps. Angles are yaw, pitch and roll in radians: yaw 0 looks along -z and grows
// toward +x, a positive pitch looks down.
class CameraClass : public shell::MainCamera {
public:
    // The world's flag that the camera's world must not have.
    static constexpr std::uint32_t kClearedWorldFlag = 0x08;

    engine::EngineWorld* GetWorld() const { return world_; }
    void SetWorld(engine::EngineWorld* world) override;
    engine::Vector3 GetPosition() const override { return position_; }
    const engine::Vector3& GetLookAt() const { return angles_; }
    // Yaw and roll as the angles, the pitch the height above the ground gives; the buildings draw by it.
    const engine::Vector3& GetUp() const { return viewAngles_; }
    // Without marking anything for the engine frame.
    void StorePosition(const engine::Vector3& position) { position_ = position; }
    void StoreAngles(const engine::Vector3& angles) { angles_ = angles; }
    void StoreViewAngles(const engine::Vector3& angles) { viewAngles_ = angles; }

private:
    engine::EngineWorld* world_ = nullptr;
    engine::Vector3 position_{0.0f, 0.0f, 0.0f};
    engine::Vector3 angles_{0.0f, 0.0f, 0.0f};
    engine::Vector3 viewAngles_{0.0f, 0.0f, 0.0f};
};
