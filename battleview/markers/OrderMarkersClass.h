#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "shell/base/Renderable.h"
#include "util/Installed.h"
#include "util/RefPtr.h"

#include <cstdint>
#include <vector>

class Marker;

namespace battle {
class full_group;
class soldier;
} // namespace battle

// The standing orders of the selected groups (of every own group while Space is held) as order markers on the ground,
// rebuilt every frame, and the vehicles' shadows and the fallen's blood marks. First of the frame's overlays: it also
// rebuilds the battle's drawing list of soldiers, which the soldier markers walk after it. It only reads the battle:
// a drawn frame plans no order and changes no group.
class OrderMarkersClass : public shell::Renderable {
public:
    static constexpr std::int32_t kPriority = -890;
    static constexpr const char* kName = "OrdersMarkers";
    // Texture indices of the defence arcs by order kind (defend, ambush, hide), and of the show-all line.
    static constexpr std::int32_t kDefendArc = 0;
    static constexpr std::int32_t kAmbushArc = 8;
    static constexpr std::int32_t kHideArc = 3;
    static constexpr std::int32_t kLineTexture = 0;

    OrderMarkersClass();
    ~OrderMarkersClass() override;
    OrderMarkersClass(const OrderMarkersClass&) = delete;
    OrderMarkersClass& operator=(const OrderMarkersClass&) = delete;

    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

    // The markers of the group's current order, once a frame; `line` adds the ribbon from the group to its target
    // while Space is held.
    void AddGroupMarkers(const battle::full_group& group, bool line);
    // Lets go of the markers of the last frame.
    void ReleaseMarkers();
    std::int32_t MarkerCount() const { return static_cast<std::int32_t>(markers_.size()); }
    Marker* MarkerAt(std::int32_t index) const;

private:
    void AddMarker(std::int32_t markerType, const engine::Vector3& start, const engine::Vector3& end);
    void AddArc(const battle::full_group& group, std::int32_t kind, std::int32_t facing, std::int32_t distance);
    void AddElement(std::int32_t texture, const engine::Vector3& start, const engine::Vector3& end);

    std::vector<QN_Util::RefPtr<Marker>> markers_;
};

inline QN_Util::Installed<OrderMarkersClass> orderMarkers;
