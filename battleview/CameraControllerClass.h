#pragma once

#include "battle/SelectList.h"
#include "battleview/CameraClass.h"
#include "battleview/CameraControlStates.h"

#include <cstdint>

namespace shell {
struct Group;
struct Soldier;
} // namespace shell

// The player's battle camera: one of three control states steers it, it follows a group or a soldier on request,
// and at every step it holds itself between the options' heights above the ground and writes its matrix into the
// engine frame when a setter changed it. Nothing here touches battle state.
class CameraControllerClass : public CameraClass {
public:
    static constexpr float kFogDistance = 420.0f;
    static constexpr std::int32_t kNoCell = -1;
    static constexpr float kMaxInputStep = 1.0f;
    static constexpr std::int32_t kDefaultMinHeight = 2;
    static constexpr std::int32_t kDefaultMaxHeight = 100;

    CameraControllerClass() = default;
    ~CameraControllerClass() override;

    CameraClass& GetCamera() { return *this; }
    bool Create(std::int32_t width, std::int32_t height, bool withDepth) override;
    void Destroy() override { DestroyCamera(); }
    // The eye point and the angles become zero with the engine objects.
    void DestroyCamera();

    // Held inside the world; marks the engine frame for rewriting.
    void SetPosition(const engine::Vector3& position);
    // Yaw wrapped into [0, 2 pi); marks the engine frame for rewriting.
    void SetOrientation(const engine::Vector3& angles);
    std::int32_t GetMode() const { return activeState_->GetType(); }
    // The active state's input, the step capped at a second; nothing while the chat entry holds the keyboard.
    void HandleInput(float step);
    // Runs only on the battle and map screens.
    void Update(float step);

    void SetFreeMode();
    // Returns keep.
    bool FollowGroup(QN_AI::GroupIndex group, bool keep);
    bool FollowSoldier(QN_AI::SoldierIndex soldier, bool keep);
    // One jump behind the selected group, then back to free mode.
    void FollowSelectedGroup();
    void ResetStates();
    // The map preview's opening view of the battlefield: as high above the ground under its place as the options let
    // it fly, looking steeply down on that place, which the middle of the view shows, its yaw kept.
    void LookDownOnItsPlace();

    QN_AI::GroupIndex GetFollowedGroupIndex() const { return followedGroup_; }
    QN_AI::SoldierIndex GetFollowedSoldierIndex() const { return followedSoldier_; }
    shell::Group* GetFollowedGroup() const;
    shell::Soldier* GetFollowedSoldier() const;
    // The map cell under the camera, kNoCell after a position was held inside the world.
    std::int32_t GetBuildingUnderCamera() const { return cellUnderCamera_; }
    float GetMarkerScale() const { return markerScale_; }

    const ThirdPersonCameraControlState& ThirdPersonState() const { return thirdPerson_; }
    const FirstPersonCameraControlState& FirstPersonState() const { return firstPerson_; }

private:
    // The ground under (x, z): the terrain, or the roof or water surface over the cell there; sets the weather's
    // precipitation flag for the camera at `y`.
    float GroundUnderCamera(const engine::Vector3& position);
    void WriteFrame(const engine::Vector3& position);

    bool positionDirty_ = false;
    bool anglesDirty_ = false;
    float markerScale_ = 1.0f;
    std::int32_t cellUnderCamera_ = 0;
    QN_AI::GroupIndex followedGroup_ = QN_AI::SelectList::kNoGroup;
    QN_AI::SoldierIndex followedSoldier_ = QN_AI::SelectList::kNoSoldier;
    FreeCameraControlState free_;
    ThirdPersonCameraControlState thirdPerson_;
    FirstPersonCameraControlState firstPerson_;
    CameraControlState* activeState_ = &free_;
};

// The one battle camera; the program lends it to the shell.
inline CameraControllerClass TheCameraController;
