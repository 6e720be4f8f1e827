/*
 * Draws the markers of soldiers as textured ground quads. Render walks the battle's flagged
 * soldiers and chooses a marker kind for each; DrawSoldierMarker gathers the soldier's state, lets
 * LookOfSoldierMarker choose picture, size and height, and places the result by his clump. Vehicle
 * shadows take a shorter way to the same DrawSquare. The draws share the device's blend and depth
 * states, so their order matters. Apart from this, the class holds a counted pool of marker
 * elements, which Render does not touch.
 */
#include "battleview/markers/SoldierDataGraphicsController.h"

#include "battle/CurrentSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battleview/BottomPanelView.h"
#include "battleview/CameraControlStates.h"
#include "battleview/CameraControllerClass.h"
#include "battleview/markers/MarkerElement.h"
#include "battleview/markers/OverlaySoldiers.h"
#include "battleview/markers/SoldierMarkerChoice.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/frame/Frame.h"
#include "engine/world/atomic/Atomic.h"
#include "gamedata/AIOptionsC.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TransformState.h"
#include "shell/base/LocalSide.h"
#include "shell/base/SharedState.h"
#include "util/DebugLog.h"
#include "util/VectorAngles.h"
#include "world/EnvironmentSystem.h"
#include "world/effects/EffectStates.h"
#include "world/effects/GroundQuad.h"
#include "world/models/ClumpWrapper.h"
#include "world/trees/TreeSettings.h"

#include <new>

namespace {

namespace d3d = platform::d3d;

// DrawSquare binds by position in this table, so moving a row changes the picture of each marker
// that uses its index. Several rows may share one mask. A std::array accepts fewer rows than its
// size and leaves the rest empty, so kTextureCount must change together with the rows.
constexpr std::array<PictureAndMask, SoldierDataGraphicsController::kTextureCount> kMarkerFiles = {{
    {"BMark1", "Blood01"},
    {"BMark2", "Blood02"},
    {"BMark3", "Blood03"},
    {"BMark4", "Blood04"},
    {"BMark5", "Blood05"},
    {"BMark6", "Blood06"},
    {"Mark7", "com_0"},
    {"Mark8", "com_0"},
    {"Mark0", "US_M_2"},
    {"attackArrowTextureYellow", "mkfire"},
    {"ArrowTexturered", "mkassualt"},
    {"ArrowTextureorange", "mkmarch"},
    {"ArrowTextureyellow", "mkcaution"},
    {"attackArrowTexturered", "mkfire"},
    {"ArrowTexturegrey", "mksmoke"},
    {"veh_shadow2", "veh_shadow2mask"},
    {"Mark0", "US_M_0"},
    {"Mark1", "US_M_0"},
    {"Mark2", "US_M_0"},
    {"Mark0A", "US_M_1"},
    {"Mark0B", "US_M_2"},
    {"Mark3", "GE_M_0"},
    {"Mark4", "GE_M_0"},
    {"Mark5", "GE_M_0"},
    {"Mark3A", "GE_M_1"},
    {"Mark3B", "GE_M_2"},
    {"MarkBR0", "BR_M_0"},
    {"MarkBR1", "BR_M_0"},
    {"MarkBR2", "BR_M_0"},
    {"MarkBR0A", "BR_M_1"},
    {"MarkBR0B", "BR_M_2"},
    {"MarkCA0", "CA_M_0"},
    {"MarkCA1", "CA_M_0"},
    {"MarkCA2", "CA_M_0"},
    {"MarkCA0A", "CA_M_1"},
    {"MarkCA0B", "CA_M_2"},
    {"MarkFR0", "FR_M_0"},
    {"MarkFR1", "FR_M_0"},
    {"MarkFR2", "FR_M_0"},
    {"MarkFR0A", "FR_M_1"},
    {"MarkFR0B", "FR_M_2"},
    {"POINTERYELLOW_0", "ARROW_M_0"},
    {"POINTERYELLOW_1", "ARROW_M_1"},
    {"POINTERYELLOW_2", "ARROW_M_2"},
    {"POINTERBLUE_0", "ARROW_M_0"},
    {"POINTERBLUE_1", "ARROW_M_1"},
    {"POINTERBLUE_2", "ARROW_M_2"},
    {"POINTERRED_0", "ARROW_M_0"},
    {"POINTERRED_1", "ARROW_M_1"},
    {"POINTERRED_2", "ARROW_M_2"},
}};

constexpr std::int32_t kGroupEnded = 2;
// Angles are in radians: this one is 45 degrees, the next 30, and kTilt 67.5.
constexpr float kQuarterTurn = 0.7853982f;
constexpr float kTwelfthTurn = 0.5235988f;
constexpr float kTilt = 1.1780974f;
constexpr float kInfantryOffset = 0.7f;
constexpr float kBloodDecals = 6.0f;

// The blood mark of a fallen soldier: which of the six pictures, turned by twelfths of a turn round his clump and
// this far from it. The battle keeps none, so it follows from his index: the same on every machine, no draw taken.
struct BloodMark {
    std::int32_t decal;
    std::int32_t angleStep;
    float distance;
};

// Index 100 gives picture 100 % 6 = 4, angle step 100 / 6 % 12 = 4 (120 degrees) and distance 0.4.
// The three values together repeat only after 360 indices. A negative index counts as 0, since its
// remainder would be negative too.
BloodMark BloodMarkOf(const battle::soldier& member) {
    const std::int32_t index = member.identity.soldier_index < 0 ? 0 : member.identity.soldier_index;
    return {index % static_cast<std::int32_t>(kBloodDecals), index / 6 % 12,
            0.4f + 0.1f * static_cast<float>(index % 5)};
}

bool Fit(const battle::soldier& member) {
    return battle::IsActive(member.life_state) && member.out_of_play == 0;
}

const ClumpWrapperClass* ClumpOf(const battle::soldier& member) {
    // The variant number is checked before it indexes the models; callers draw nothing when they
    // get null.
    if (member.model_in_use < 0 || member.model_in_use >= battle::soldier::kModelVariants) {
        return nullptr;
    }
    return member.models[static_cast<std::size_t>(member.model_in_use)];
}

// The clump's forward vector flattened out of its world matrix; +z without a frame.
engine::Vector3 ForwardOf(const ClumpWrapperClass& clump) {
    engine::Clump* engineClump = clump.GetClump();
    engine::EngineFrame* frame = engineClump != nullptr ? engine::ClumpGetFrame(engineClump) : nullptr;
    const engine::Matrix* world = frame != nullptr ? engine::FrameGetWorldMatrix(frame) : nullptr;
    return world != nullptr ? world->at : engine::Vector3{0.0f, 0.0f, 1.0f};
}

// 0 without a team record: the vehicle's marker then stands half a unit from the clump, and its
// shadow has no extent.
float VehicleLength(const battle::soldier& member) {
    const battle::team_record* record = battle::team_record_at(member.identity.team_record_index);
    // The records keep a hull's width; a hull runs about twice as long.
    return record != nullptr ? 2.0f * record->hull_width : 0.0f;
}

float VehicleWidth(const battle::soldier& member) {
    const battle::team_record* record = battle::team_record_at(member.identity.team_record_index);
    return record != nullptr ? record->hull_width : 0.0f;
}

} // namespace

SoldierDataGraphicsController::SoldierDataGraphicsController()
    : Renderable(kPriority, kName), pool_(static_cast<std::size_t>(kPoolSize)) {
    textures_.ReadAll(kMarkerFiles);
}

SoldierDataGraphicsController::~SoldierDataGraphicsController() {
    ReleaseElements();
}

// Takes over the element on success. When the pool is full, the element may be gone by the time
// false is returned, so the caller must not use it afterwards.
bool SoldierDataGraphicsController::AddElement(MarkerElement* element) {
    if (element == nullptr) {
        return false;
    }
    if (inUse_ >= kPoolSize) {
        // The element has no reference yet: taking one and letting it go frees it.
        QN_Util::RefPtr<MarkerElement> dropped(element);
        // Logged once per controller, or a crowded battle would write the line for each dropped
        // element.
        if (!dropLogged_) {
            QN_Util::DebugLog(u"SoldierMarkers: more than 6096 marker elements in one frame; the rest are not drawn");
            dropLogged_ = true;
        }
        return false;
    }
    pool_[static_cast<std::size_t>(inUse_++)] = element;
    return true;
}

void SoldierDataGraphicsController::ReleaseElements() {
    // Only the slots below inUse_ hold references; the rest are already empty.
    for (std::int32_t index = 0; index < inUse_; ++index) {
        pool_[static_cast<std::size_t>(index)].Reset();
    }
    inUse_ = 0;
}

MarkerElement* SoldierDataGraphicsController::Element(std::int32_t index) const {
    return index >= 0 && index < inUse_ ? pool_[static_cast<std::size_t>(index)].Get() : nullptr;
}

std::int32_t SoldierDataGraphicsController::MarkerFrame(battle::SoldierIndex soldier) const {
    return soldier >= 0 && soldier < battle::kMaxSoldiers ? markerFrames_[static_cast<std::size_t>(soldier)] : 0;
}

void SoldierDataGraphicsController::Render() {
    // Cleared before the early returns, so a highlight from the last frame does not stay when
    // there is nothing to draw.
    BottomPanel().HighlightGroup(battle::kNone);
    battle::scenario* battle = battle::scenario_instance;
    d3d::Device* device = EnvironmentDevice();
    if (battle == nullptr || device == nullptr || !shell::BattleWorldLoaded) {
        return;
    }
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    const bool soldierMarkers = options != nullptr && options->showGroupMarkers;
    const bool showAll = shell::ShowAllMarkersHeld;
    const battle::Side side = overlay_soldiers::InputSide();
    EffectStates states(*device, kept::kGroundQuads);
    SetGroundQuadStates(*device);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 1);
    engine::RenderStateSet(engine::RenderStateZTestEnable, 1);
    for (battle::soldier* member = battle->flagged_soldiers; member != nullptr; member = member->next_flagged) {
        // The fallen get no marker in this walk, and kBloodMark is not among the kinds it passes.
        if (overlay_soldiers::OutOfAction(*member)) {
            continue;
        }
        // Selection comes first, then show-all, then the option. While show-all is held, a soldier
        // of another side who is not selected gets no marker, even with the option on.
        if (QN_AI::CurrentSelection.ContainsSoldier(member->identity.soldier_index)) {
            DrawSoldierMarker(*member, showAll ? kCircleSelected : kSelectedMarker, 0.0f);
        } else if (showAll) {
            if (member->identity.side == side) {
                DrawSoldierMarker(*member, kCircleOther, 0.0f);
            }
        } else if (soldierMarkers) {
            DrawSoldierMarker(*member, member->identity.side == side ? kFriendMarker : kEnemyMarker, 0.0f);
        }
    }
    // Does not depend on the marker option; a group that is already selected is not highlighted.
    if (const battle::soldier* hovered = overlay_soldiers::UnderMouse()) {
        if (!QN_AI::CurrentSelection.ContainsGroup(hovered->identity.group_index)) {
            BottomPanel().HighlightGroup(hovered->identity.group_index);
        }
    }
}

// Collects everything the look depends on into one case, then places and draws the result.
// `height` goes only to the choice of look.
void SoldierDataGraphicsController::DrawSoldierMarker(battle::soldier& member, std::int32_t kind, float height) {
    const battle::soldier* selected = QN_AI::CurrentSelection.GetSelectedSoldier();
    const battle::full_group* group = battle::group_at(member.identity.group_index);
    const battle::soldier* hovered = overlay_soldiers::UnderMouse();
    const BloodMark blood = BloodMarkOf(member);
    SoldierMarkerCase marker;
    marker.kind = kind;
    marker.fit = Fit(member);
    marker.nationality = member.identity.nationality;
    marker.bloodDecal = blood.decal;
    marker.showAll = shell::ShowAllMarkersHeld;
    marker.selectedSoldier = &member == selected;
    marker.underMouse = &member == hovered;
    marker.underMouseFriendly = hovered != nullptr && hovered->identity.side == overlay_soldiers::InputSide();
    // In first person this covers the selected soldier himself and the vehicles of his team.
    marker.firstPersonOwn =
        TheCameraController.GetMode() == CameraControlState::kFirstPerson && selected != nullptr &&
        (&member == selected || (member.is_vehicle() && member.identity.team_index == selected->identity.team_index));
    marker.groupEnded = group != nullptr && group->group_state == kGroupEnded;
    marker.rank = member.facts.ratings[0];
    marker.vehicle = member.kind != 0;
    marker.active = !overlay_soldiers::OutOfAction(member);
    marker.localSide = member.identity.side == shell::GetLocalSide();
    marker.markerScale = TheCameraController.GetMarkerScale();
    // Blood marks are drawn even so. Returning here also leaves the soldier's animation frame
    // where it was.
    if (kind != kBloodMark && (marker.firstPersonOwn || marker.groupEnded)) {
        return;
    }
    const battle::SoldierIndex index = member.identity.soldier_index;
    // The frame is read before it is advanced, so successive calls show 0, 1, 2, 0. It moves once
    // per call that gets this far, even if no picture is drawn below. A soldier outside the table
    // stays at frame 0.
    marker.frame = MarkerFrame(index);
    if (index >= 0 && index < battle::kMaxSoldiers) {
        markerFrames_[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>((marker.frame + 1) % 3);
    }
    const SoldierMarkerLook look = LookOfSoldierMarker(marker, height);
    const ClumpWrapperClass* clump = ClumpOf(member);
    d3d::Device* device = EnvironmentDevice();
    if (look.texture < 0 || clump == nullptr || device == nullptr) {
        return;
    }
    const engine::Vector3 forward = ForwardOf(*clump);
    engine::Vector3 offset{};
    // An active soldier's marker adds its light to the ground and stands 45 degrees off his
    // forward direction. For a vehicle with a hull width of 3 the length is 6 and the distance (6
    // + 1) * 0.5 = 3.5, just beyond half the hull.
    if (marker.active) {
        device->SetRenderState(d3d::RenderState::DestBlend, d3d::Blend::One);
        QN_Util::RotateVectorY(&offset, forward, kQuarterTurn);
        const float reach = marker.vehicle ? (VehicleLength(member) + 1.0f) * 0.5f : kInfantryOffset;
        offset = {offset.x * reach, offset.y * reach, offset.z * reach};
    } else {
        // A blood mark covers the ground by its alpha, without depth test or write. If it is flat,
        // both states are still off when the method returns.
        engine::RenderStateSet(engine::RenderStateZWriteEnable, 0);
        engine::RenderStateSet(engine::RenderStateZTestEnable, 0);
        device->SetRenderState(d3d::RenderState::DestBlend, d3d::Blend::InvSrcAlpha);
        QN_Util::RotateVectorY(&offset, forward, static_cast<float>(blood.angleStep) * kTwelfthTurn);
        offset = {offset.x * blood.distance, offset.y * blood.distance, offset.z * blood.distance};
    }
    const engine::Vector3& place = clump->GetPosition();
    const engine::Vector3 position{place.x + offset.x, place.y + offset.y + look.height, place.z + offset.z};
    // A flat marker lies untilted and turns with the soldier's heading, using the depth states as
    // they stand.
    if (look.flat) {
        DrawSquare(look.texture, look.scale, 0.0f, member.heading, position);
        return;
    }
    // A standing marker needs depth again, whichever branch ran above.
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 1);
    engine::RenderStateSet(engine::RenderStateZTestEnable, 1);
    const engine::Vector3 eye = TheCameraController.GetPosition();
    // Worked out anew at each draw from the marker's own position, so the tilted square keeps
    // turning to the camera as either moves.
    const float towardsCamera = QN_Util::VectorYaw({eye.x - position.x, eye.y - position.y, eye.z - position.z});
    DrawSquare(look.texture, look.scale, kTilt, towardsCamera, position);
}

void SoldierDataGraphicsController::DrawVehicleShadow(const battle::soldier& vehicle) {
    const ClumpWrapperClass* clump = ClumpOf(vehicle);
    d3d::Device* device = EnvironmentDevice();
    // No shadow on water cells of kind 11, nor while TreeAlphaSort is nonzero.
    if (clump == nullptr || device == nullptr || overlay_soldiers::CellKind(vehicle) == overlay_soldiers::kWater ||
        TreeAlphaSort != 0) {
        return;
    }
    // Blend and depth states stay changed after the call; a later draw that needs depth must
    // switch it on itself.
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 0);
    engine::RenderStateSet(engine::RenderStateZTestEnable, 0);
    device->SetRenderState(d3d::RenderState::DestBlend, d3d::Blend::InvSrcAlpha);
    // Half sizes serve as the scale: a hull width of 3 gives 1.5 across and 3 along.
    DrawSquare(kShadowTexture, {VehicleWidth(vehicle) * 0.5f, 1.0f, VehicleLength(vehicle) * 0.5f}, 0.0f,
               vehicle.heading, clump->GetPosition());
}

void SoldierDataGraphicsController::DrawSquare(std::int32_t texture, const engine::Vector3& scale, float turnX,
                                               float turnY, const engine::Vector3& position) {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    device->SetTransform(d3d::TransformState::World, GroundQuadWorld(scale, turnX, turnY, position));
    // A negative index would turn into a huge one in this cast; DrawSoldierMarker returns before
    // that when the look has no texture.
    textures_.Bind(static_cast<std::size_t>(texture));
    DrawSpriteQuad(*device, GroundQuad());
}
