/*
 * Steers the battle camera step by step: Update hands input to the active control state, lets that
 * state move the camera, holds the height between limits above the ground and writes the engine
 * matrix. The setters only store values and raise a dirty flag, so the engine frame changes at the
 * next Update and not at once. SetFreeMode, FollowGroup and FollowSoldier switch the active state
 * and keep at most one followed target. GroundUnderCamera also records the cell beneath the camera
 * and switches precipitation, so calling it has effects beyond its result.
 */
#include "battleview/CameraControllerClass.h"

#include "battleview/CameraFollowTargets.h"
#include "battleview/CameraSurroundings.h"
#include "battleview/WorldBounds.h"
#include "engine/core/math/Angles.h"
#include "gamedata/AIOptionsC.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"

#include <algorithm>
#include <cmath>

namespace {

// Elements whose ground is a roof or, without a building, the water surface.
constexpr std::int32_t kFirstWaterElement = 11;
constexpr std::int32_t kSecondWaterElement = 12;
// A building element under which rain still falls.
constexpr std::int32_t kOpenBuildingElement = 56;
// Within this height over the roof the camera counts as inside the building.
constexpr float kInsideBuildingHeight = 10.0f;
constexpr float kMarkerScalePerUnit = 0.016f;
// The view pitch grows from 4 to 88 degrees over 298 units above the ground.
constexpr float kLowestViewPitch = 4.0f;
constexpr float kHighestViewPitch = 88.0f;
constexpr float kViewPitchSpan = 300.0f - 2.0f;
constexpr float kQuarterTurn = 1.5707964f;
// The overview looks 60 degrees down: steep enough that the top of the view stays on the ground, far below the
// horizon, and shallow enough that trees and houses stand up from the fields.
constexpr float kOverviewPitch = 1.0471976f;

engine::Vector3 Normalised(const engine::Vector3& v) {
    const float length = std::sqrt(engine::Vector3Dot(v, v));
    return length > 0.0f ? engine::Vector3Scale(v, 1.0f / length) : v;
}

// (0, 0, -1) turned about y by `yaw`.
engine::Vector3 Heading(float yaw) {
    return {std::sin(yaw), 0.0f, -std::cos(yaw)};
}

// Reads the options on each call, so a changed limit counts from the next step; without options
// the limits are 2 and 100.
void HeightLimits(float& lowest, float& highest) {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    lowest =
        static_cast<float>(options != nullptr ? options->cameraMinHeight : CameraControllerClass::kDefaultMinHeight);
    highest =
        static_cast<float>(options != nullptr ? options->cameraMaxHeight : CameraControllerClass::kDefaultMaxHeight);
}

} // namespace

CameraControllerClass::~CameraControllerClass() {
    if (IsCreated()) {
        DestroyCamera();
    }
}

bool CameraControllerClass::Create(std::int32_t width, std::int32_t height, bool withDepth) {
    if (IsCreated()) {
        DestroyCamera();
    }
    if (!MainCamera::Create(width, height, withDepth)) {
        DestroyCamera();
        return false;
    }
    GetEngineCamera()->fogPlane = kFogDistance;
    return true;
}

void CameraControllerClass::DestroyCamera() {
    StorePosition({0.0f, 0.0f, 0.0f});
    StoreAngles({0.0f, 0.0f, 0.0f});
    StoreViewAngles({0.0f, 0.0f, 0.0f});
    // Named with its class, since a virtual call to Destroy would come straight back here and
    // recurse without end.
    MainCamera::Destroy();
}

// Only x and z are held; Update limits the height. A coordinate past an edge lands one unit
// inside, so x = -5 becomes 1, while exactly 0 or sizeX stays.
void CameraControllerClass::SetPosition(const engine::Vector3& position) {
    engine::Vector3 held = position;
    if (held.x < 0.0f) {
        held.x = 1.0f;
    }
    if (held.z < 0.0f) {
        held.z = 1.0f;
    }
    if (held.x > WorldBounds::sizeX) {
        held.x = WorldBounds::sizeX - 1.0f;
    }
    if (held.z > WorldBounds::sizeZ) {
        held.z = WorldBounds::sizeZ - 1.0f;
    }
    if (held.x != position.x || held.z != position.z) {
        cellUnderCamera_ = kNoCell;
    }
    StorePosition(held);
    positionDirty_ = true;
}

void CameraControllerClass::SetOrientation(const engine::Vector3& angles) {
    StoreAngles({WrapAngle(angles.x), angles.y, angles.z});
    anglesDirty_ = true;
}

void CameraControllerClass::LookDownOnItsPlace() {
    float lowest = 0.0f;
    float highest = 0.0f;
    HeightLimits(lowest, highest);
    const engine::Vector3 below = GetPosition();
    const float yaw = GetLookAt().x;
    const float ground = Surroundings().EnvironmentExists() ? GroundUnderCamera(below) : 0.0f;
    // Back along the heading, so that the middle of the view falls on the place the camera was over.
    const engine::Vector3 back = engine::Vector3Scale(Heading(yaw), -highest / std::tan(kOverviewPitch));
    // At the default height of 100 the step back is 100 / tan(60 degrees), about 57.7 units. Near
    // an edge SetPosition may cut it short, and the place then leaves the middle of the view.
    SetPosition({below.x + back.x, ground + highest, below.z + back.z});
    SetOrientation({yaw, kOverviewPitch, 0.0f});
}

void CameraControllerClass::HandleInput(float step) {
    if (shell::Screens().ChatTyping()) {
        return;
    }
    activeState_->HandleInput(std::min(step, kMaxInputStep), *this);
}

void CameraControllerClass::Update(float step) {
    if (shell::ScreenState != shell::kBattleScreen && shell::ScreenState != shell::kMapScreen) {
        return;
    }
    // Input comes before the state's update, so a turn or a mode change made in this step already
    // counts.
    HandleInput(step);
    if (shell::BattleCreated && shell::BattleWorldLoaded) {
        activeState_->Update(*this);
    }
    engine::Vector3 position = GetPosition();
    const engine::Vector3 angles = GetLookAt();
    if (Surroundings().EnvironmentExists()) {
        const float ground = GroundUnderCamera(position);
        float lowest = 0.0f;
        float highest = 0.0f;
        HeightLimits(lowest, highest);
        // The upper limit is applied last and wins if the options put the lowest height above the
        // highest.
        position.y = std::max(position.y, ground + lowest);
        position.y = std::min(position.y, ground + highest);
        const float height = position.y - ground;
        markerScale_ = height * kMarkerScalePerUnit + 1.0f;
        // Measured from the ground and not from the lowest height: 100 units up gives 4 + 84 * 100
        // / 298, about 32.2 degrees.
        const float viewPitch = kLowestViewPitch + (kHighestViewPitch - kLowestViewPitch) * height / kViewPitchSpan;
        StoreViewAngles({angles.x, viewPitch * engine::kRadiansPerDegree, angles.z});
    }
    if (positionDirty_ || anglesDirty_) {
        WriteFrame(position);
        positionDirty_ = false;
        anglesDirty_ = false;
    }
    // Stored directly, because SetPosition would mark the position dirty again and make the next
    // step rewrite the frame without need.
    StorePosition(position);
}

float CameraControllerClass::GroundUnderCamera(const engine::Vector3& position) {
    CameraSurroundings& surroundings = Surroundings();
    float ground = surroundings.GroundHeight(position.x, position.z);
    // Shown again before the early return, so a camera leaving the grid from inside a building
    // gets its rain back.
    surroundings.SetPrecipitationShown(true);
    const float cx = (position.x - WorldBounds::origin.x) * WorldBounds::inverseCellSize;
    const float cz = (position.z - WorldBounds::origin.z) * WorldBounds::inverseCellSize;
    const std::int32_t rows = surroundings.GridRows();
    // Each coordinate against its own side of the grid: a map longer than wide must not index past its last row.
    if (!(cx >= 0.0f && cz >= 0.0f && cx < static_cast<float>(surroundings.GridColumns()) &&
          cz < static_cast<float>(rows))) {
        // The negated test also sends NaN here. The terrain height is used and cellUnderCamera_
        // keeps its former value.
        return ground;
    }
    // Truncation equals rounding down here because negatives are gone: 7.9 gives cell 7, while
    // -0.5 would have given 0.
    const auto i = static_cast<std::int32_t>(cx);
    const auto j = static_cast<std::int32_t>(cz);
    // The battle grid keeps a row of cells for each column of the map.
    cellUnderCamera_ = i * rows + j;
    const std::int32_t type = surroundings.ElementType(i, j);
    const std::int32_t building = surroundings.BuildingOnCell(i, j);
    const bool hasBuilding = building != CameraSurroundings::kNoBuilding;
    const float roof = hasBuilding ? surroundings.RoofHeight(building) : 0.0f;
    // With a roof at 12, a camera below 22 counts as inside and hides the rain, unless the element
    // is the open one.
    if (surroundings.IsBuildingElement(type) && hasBuilding && position.y < roof + kInsideBuildingHeight &&
        type != kOpenBuildingElement) {
        surroundings.SetPrecipitationShown(false);
    }
    if (type == kFirstWaterElement || type == kSecondWaterElement) {
        // A water surface below the terrain (none loaded yet reads 0) must not let the camera into the ground.
        ground = hasBuilding ? roof : std::max(ground, surroundings.WaterSurfaceHeight());
    } else if (hasBuilding) {
        ground = roof;
    }
    return ground;
}

// At yaw 0 and pitch 0, at is (0, 0, -1), right is (-1, 0, 0) and up is (0, 1, 0); a positive
// pitch looks down.
void CameraControllerClass::WriteFrame(const engine::Vector3& position) {
    const engine::Vector3& angles = GetLookAt();
    const float yaw = angles.x;
    const float pitch = angles.y;
    const engine::Vector3 at =
        Normalised({std::sin(yaw) * std::cos(pitch), -std::sin(pitch), -std::cos(yaw) * std::cos(pitch)});
    // Taken from the yaw alone, so it stays level and defined even when looking straight down,
    // where at has no horizontal part to derive it from.
    const engine::Vector3 right = Normalised(Heading(yaw - kQuarterTurn));
    const engine::Vector3 up = Normalised(engine::Vector3Cross(at, right));
    engine::Matrix matrix = GetMatrix();
    matrix.right = right;
    matrix.up = up;
    matrix.at = at;
    matrix.position = position;
    SetMatrix(matrix);
}

void CameraControllerClass::SetFreeMode() {
    activeState_ = &free_;
    followedGroup_ = QN_AI::SelectList::kNoGroup;
    followedSoldier_ = QN_AI::SelectList::kNoSoldier;
}

// Reset leaves keep alone, hence the separate assignment. The index is not checked here, so
// kNoGroup also switches to the third-person state.
bool CameraControllerClass::FollowGroup(QN_AI::GroupIndex group, bool keep) {
    thirdPerson_.Reset();
    thirdPerson_.keep = keep;
    activeState_ = &thirdPerson_;
    followedGroup_ = group;
    followedSoldier_ = QN_AI::SelectList::kNoSoldier;
    return keep;
}

bool CameraControllerClass::FollowSoldier(QN_AI::SoldierIndex soldier, bool keep) {
    firstPerson_.Reset();
    firstPerson_.keep = keep;
    activeState_ = &firstPerson_;
    followedSoldier_ = soldier;
    followedGroup_ = QN_AI::SelectList::kNoGroup;
    return keep;
}

void CameraControllerClass::FollowSelectedGroup() {
    FollowGroup(FollowTargets().SelectedPrimaryGroup(), false);
}

// Besides the cell, only offsets and pitches are reset: the active state, the keep flags and the
// followed target stay.
void CameraControllerClass::ResetStates() {
    cellUnderCamera_ = 0;
    thirdPerson_.Reset();
    firstPerson_.Reset();
}

// Only the index is kept, so the object is looked up anew on each call.
shell::Group* CameraControllerClass::GetFollowedGroup() const {
    return followedGroup_ == QN_AI::SelectList::kNoGroup ? nullptr : FollowTargets().GroupObject(followedGroup_);
}

shell::Soldier* CameraControllerClass::GetFollowedSoldier() const {
    return followedSoldier_ == QN_AI::SelectList::kNoSoldier ? nullptr
                                                             : FollowTargets().SoldierObject(followedSoldier_);
}
