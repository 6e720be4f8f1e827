/*
 * Makes the order markers anew on each Render: it drops the markers of the previous call, walks
 * the flagged soldiers and adds the markers of each group that qualifies. Along the way it has
 * vehicle shadows and blood marks drawn at once. Results go two ways: whole markers stay in
 * markers_ until the next release, while single ribbons, such as arc chords and order lines, are
 * handed to the soldier-data graphics. Because nothing is carried over, a changed order or
 * selection shows on the next call.
 */
#include "battleview/markers/OrderMarkersClass.h"

#include "battle/CurrentSelection.h"
#include "battle/records/AIGroupOrder.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battleview/markers/Marker.h"
#include "battleview/markers/MarkerElement.h"
#include "battleview/markers/MarkerElementController.h"
#include "battleview/markers/MarkerFactory.h"
#include "battleview/markers/OverlayMapView.h"
#include "battleview/markers/OverlaySoldiers.h"
#include "battleview/markers/SoldierDataGraphicsController.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "combat/GroupOrders.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "gamedata/AIOptionsC.h"
#include "shell/base/SharedState.h"
#include "util/VectorAngles.h"
#include "world/EnvironmentSystem.h"
#include "world/effects/EffectStates.h"
#include "world/effects/GroundQuad.h"
#include "world/terrain/TerrainHeight.h"

namespace {

constexpr std::int32_t kVehicle = 2;
// A soldier's camera distance beyond the view range.
constexpr float kBeyondView = 45678.0f;
constexpr float kDegrees = 0.017453292f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// The arc spans a twelfth of a turn each way in four chords.
constexpr float kArcHalf = 0.5235988f;
constexpr std::int32_t kArcChords = 4;
// Marker types.
constexpr std::int32_t kFirstMoveArrow = 11;
constexpr std::int32_t kYellowReticle = 14;
constexpr std::int32_t kRedReticle = 15;
constexpr std::int32_t kSmokeReticle = 16;

engine::Vector3 Plus(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

} // namespace

OrderMarkersClass::OrderMarkersClass() : Renderable(kPriority, kName) {}

OrderMarkersClass::~OrderMarkersClass() {
    ReleaseMarkers();
}

Marker* OrderMarkersClass::MarkerAt(std::int32_t index) const {
    return index >= 0 && index < MarkerCount() ? markers_[static_cast<std::size_t>(index)].Get() : nullptr;
}

// The factory is looked up for each marker because it may already be gone, for instance when the
// destructor runs; the reference is dropped either way.
void OrderMarkersClass::ReleaseMarkers() {
    for (QN_Util::RefPtr<Marker>& marker : markers_) {
        if (MarkerFactory* factory = markerFactory.Get()) {
            factory->Release(marker.Get());
        }
        marker.Reset();
    }
    markers_.clear();
}

void OrderMarkersClass::Render() {
    battle::scenario* battle = battle::scenario_instance;
    if (battle == nullptr || !shell::BattleWorldLoaded) {
        return;
    }
    battle->build_flagged_soldier_list();
    // Comes before the device test, so markers of the previous call go even when there is nothing
    // to draw on.
    ReleaseMarkers();
    platform::d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    EffectStates states(*device, kept::kGroundQuads);
    // The blood marks and shadows are ground quads: blended, unlit, whatever the pass before left set.
    SetGroundQuadStates(*device);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 0);
    engine::RenderStateSet(engine::RenderStateZTestEnable, 0);
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    const bool bloodMarks = options != nullptr && options->showOrderMarkers;
    // The line from a group to its target is left out while the overlay map is shown.
    const bool line = !OverlayMap().Shown();
    const bool showAll = shell::ShowAllMarkersHeld;
    const battle::Side side = overlay_soldiers::InputSide();
    const OrderPlacementClass* placement = orderPlacement.Get();
    SoldierDataGraphicsController* graphics = soldierDataGraphics.Get();
    battle::GroupIndex lastGroup = battle::kNone;
    for (battle::soldier* member = battle->flagged_soldiers; member != nullptr; member = member->next_flagged) {
        // Tested before the out-of-action and selection checks, so a vehicle's shadow depends on
        // neither.
        if (member->kind == kVehicle && member->visible != 0 && member->camera_distance < kBeyondView &&
            graphics != nullptr) {
            graphics->DrawVehicleShadow(*member);
        }
        // A soldier out of action gets a blood mark at most and never brings up his group's order;
        // that takes a member still in action.
        if (overlay_soldiers::OutOfAction(*member)) {
            const std::int32_t cell = overlay_soldiers::CellKind(*member);
            if (bloodMarks && member->kind != kVehicle && cell != overlay_soldiers::kWater &&
                cell != overlay_soldiers::kDeepWater && graphics != nullptr) {
                graphics->DrawSoldierMarker(*member, SoldierDataGraphicsController::kBloodMark, 0.0f);
            }
            continue;
        }
        const battle::GroupIndex index = member->identity.group_index;
        const bool selected = QN_AI::CurrentSelection.ContainsGroup(index);
        if (!selected && !showAll) {
            continue;
        }
        const battle::full_group* group = battle::group_at(index);
        // No order markers are added while an order is being placed. lastGroup remembers only the
        // group marked last, so a group is marked once as long as its members follow one another
        // in the list.
        if (group == nullptr || placement == nullptr || placement->IsActive() || index == lastGroup) {
            continue;
        }
        // An unselected group gets here only with the show-all key held, and then has to be on the
        // player's side. A selected group of the other side shows only while the key is held.
        const bool shown = selected ? (group->side == side || showAll) : group->side == side;
        if (shown) {
            AddGroupMarkers(*group, line);
            lastGroup = index;
        }
    }
}

void OrderMarkersClass::AddGroupMarkers(const battle::full_group& group, bool line) {
    battle::AIGroupOrder order;
    if (!combat::shown_order(group, order) || order.kind == battle::kNone || LandHeightField() == nullptr) {
        return;
    }
    const engine::Vector3& from = group.centre;
    const engine::Vector3& target = order.goal_point;
    const bool showAll = shell::ShowAllMarkersHeld;
    // These orders hold a place, so they are drawn from the group's centre with facing and radius;
    // the goal point is not used.
    if (order.kind == battle::Defend || order.kind == battle::Ambush || order.kind == battle::Hide) {
        AddArc(group, order.kind, order.facing, order.radius);
        return;
    }
    // Relies on the numbering of the order kinds: those from Assault to FireAtPoint go on to the
    // switch, others get no marker.
    if (order.kind > battle::FireAtPoint || order.kind < battle::Assault) {
        return;
    }
    if (line && showAll) {
        AddElement(kLineTexture, from, target);
    }
    switch (order.kind) {
        case battle::Assault:
        case battle::March:
        case battle::Caution:
            // The sum gives types 11 to 13 only while these three kinds are numbered 0 to 2.
            AddMarker(kFirstMoveArrow + order.kind, from, target);
            break;
        case battle::SmokeAtPoint:
            AddMarker(kSmokeReticle, from, target);
            break;
        case battle::FireAtGroup:
            // The reticle sits on the target group's present centre, so it follows that group from
            // call to call. When the group cannot be found, the order's goal point gets the yellow
            // reticle instead.
            if (const battle::full_group* aimed = battle::group_at(order.target_group)) {
                AddMarker(kRedReticle, from, aimed->centre);
            } else {
                AddMarker(kYellowReticle, from, target);
            }
            break;
        default:
            AddMarker(kYellowReticle, from, target);
            break;
    }
}

// The list takes the first reference before the marker is used. Both ends have to be set before
// Rebuild, which places the marker's elements from them.
void OrderMarkersClass::AddMarker(std::int32_t markerType, const engine::Vector3& start, const engine::Vector3& end) {
    MarkerFactory* factory = markerFactory.Get();
    Marker* marker = factory != nullptr ? factory->Create(markerType) : nullptr;
    if (marker == nullptr) {
        return;
    }
    markers_.emplace_back(marker);
    marker->SetStart(start);
    marker->SetEnd(end);
    marker->Rebuild();
}

void OrderMarkersClass::AddArc(const battle::full_group& group, std::int32_t kind, std::int32_t facing,
                               std::int32_t distance) {
    const std::int32_t texture = kind == battle::Defend ? kDefendArc : (kind == battle::Ambush ? kAmbushArc : kHideArc);
    // Turns the facing by half a turn and wraps it once: 270 degrees becomes 450 and then 90,
    // while 90 becomes 270 and needs no wrap. One subtraction is enough for facings below 540.
    float heading = static_cast<float>(facing) * kDegrees + kPi;
    if (heading > kTwoPi) {
        heading -= kTwoPi;
    }
    const engine::Vector3& centre = group.centre;
    engine::Vector3 reach{};
    QN_Util::RotateVectorY(&reach, {0.0f, 0.0f, static_cast<float>(distance)}, heading);
    if (shell::ShowAllMarkersHeld) {
        AddElement(kLineTexture, centre, Plus(centre, reach));
    }
    // Chord 0 runs from 0 to 7.5 degrees off the heading and chord 3 from 22.5 to 30; each is
    // mirrored by the sign, which makes eight elements. Both ends are turned from the same reach,
    // so neighbouring chords meet without a gap and no error builds up. With a distance of 0 all
    // of them shrink to the centre.
    for (std::int32_t chord = 0; chord < kArcChords; ++chord) {
        const float near = static_cast<float>(chord) / kArcChords * kArcHalf;
        const float far = static_cast<float>(chord + 1) / kArcChords * kArcHalf;
        for (const float sign : {1.0f, -1.0f}) {
            engine::Vector3 start{};
            engine::Vector3 end{};
            QN_Util::RotateVectorY(&start, reach, sign * near);
            QN_Util::RotateVectorY(&end, reach, sign * far);
            AddElement(texture, Plus(centre, start), Plus(centre, end));
        }
    }
}

// Unlike AddMarker this does not rebuild: a new element starts dirty, so the element pass builds
// its vertices from the ends set here.
void OrderMarkersClass::AddElement(std::int32_t texture, const engine::Vector3& start, const engine::Vector3& end) {
    MarkerElementController* controller = markerElementController.Get();
    SoldierDataGraphicsController* graphics = soldierDataGraphics.Get();
    MarkerElement* element = controller != nullptr ? controller->CreateElement(texture) : nullptr;
    if (element == nullptr || graphics == nullptr) {
        // Taking a reference and letting it go frees an element nobody keeps.
        QN_Util::RefPtr<MarkerElement> unkept(element);
        return;
    }
    element->SetStart(start);
    element->SetEnd(end);
    graphics->AddElement(element);
}
