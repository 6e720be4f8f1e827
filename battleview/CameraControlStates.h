#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

class CameraControllerClass;

// How the battle camera behaves: each state reads the input at every step and updates the camera while a battle
// world is loaded.
class CameraControlState {
public:
    static constexpr std::int32_t kBaseType = -1;
    static constexpr std::int32_t kFree = 0;
    static constexpr std::int32_t kThirdPerson = 1;
    static constexpr std::int32_t kFirstPerson = 2;

    virtual ~CameraControlState() = 0;
    virtual std::int32_t GetType() const { return kBaseType; }
    virtual void HandleInput(float /*step*/, CameraControllerClass& /*camera*/) {}
    virtual void Update(CameraControllerClass& /*camera*/) {}

    // Pitch stays within straight down to straight up: stored in [0, pi/2] or [3 pi/2, 2 pi).
    static void ApplyPitch(float delta, CameraControllerClass& camera);
    static void ApplyYaw(float delta, CameraControllerClass& camera);
};

// Yaw and pitch each into [0, 2 pi); roll as it is.
engine::Vector3 WrapAngles(const engine::Vector3& angles);
// Into [0, 2 pi).
float WrapAngle(float angle);

class FreeCameraControlState : public CameraControlState {
public:
    std::int32_t GetType() const override { return kFree; }
    void HandleInput(float step, CameraControllerClass& camera) override;
};

// The two states that ride with a unit: the player turns them by offsets and leaves them with a middle click.
class FollowCameraControlState : public CameraControlState {
public:
    explicit FollowCameraControlState(float resetPitch) : pitch(resetPitch), resetPitch_(resetPitch) {}
    void HandleInput(float step, CameraControllerClass& camera) override;
    void Reset() {
        yawOffset = 0.0f;
        pitch = resetPitch_;
    }

    // Stay after each update; without it the camera returns to free mode after one.
    bool keep = false;
    float yawOffset = 0.0f;
    // The camera's pitch behind a group, the offset from the model's pitch behind a soldier.
    float pitch;

private:
    float resetPitch_;
};

class ThirdPersonCameraControlState : public FollowCameraControlState {
public:
    static constexpr float kResetPitch = 0.7853982f;
    static constexpr float kDistance = 20.0f;
    static constexpr float kVehicleRise = 4.0f;

    ThirdPersonCameraControlState() : FollowCameraControlState(kResetPitch) {}
    std::int32_t GetType() const override { return kThirdPerson; }
    void Update(CameraControllerClass& camera) override;

private:
    // Behind the followed group, when it gives a place to stand.
    static void PlaceBehindGroup(CameraControllerClass& camera, float yawOffset, float pitch);
};

class FirstPersonCameraControlState : public FollowCameraControlState {
public:
    static constexpr float kResetPitch = 0.5235988f;
    static constexpr float kBehind = 3.5f;
    static constexpr float kVehicleEye = 6.0f;
    static constexpr float kFootEye = 2.0f;

    FirstPersonCameraControlState() : FollowCameraControlState(kResetPitch) {}
    std::int32_t GetType() const override { return kFirstPerson; }
    void Update(CameraControllerClass& camera) override;

private:
    static void PlaceBehindSoldier(CameraControllerClass& camera, float yawOffset, float pitchOffset);
};
