#include "battleview/markers/SmokeOrderLine.h"

#include "battleview/markers/ElementPlacement.h"
#include "battleview/markers/OrderLineSituation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kGrey = 7;
constexpr std::int32_t kBlack = 6;

} // namespace

SmokeOrderLine::SmokeOrderLine(std::int32_t markerType) : Marker(markerType) {
    AddElement(kGrey);
    AddElement(kBlack);
}

SmokeOrderLine::~SmokeOrderLine() = default;

void SmokeOrderLine::Rebuild() {
    Marker::Rebuild();
    const bool fallsShort = PlaceReachPoint();
    PlaceElement(GetElement(0), GetStart(), reach_);
    if (fallsShort) {
        PlaceElement(GetElement(1), reach_, GetEnd());
    }
    ShowElement(GetElement(1), fallsShort);
}

bool SmokeOrderLine::PlaceReachPoint() {
    const engine::Vector3& a = GetStart();
    const engine::Vector3& b = GetEnd();
    const engine::Vector3 d{b.x - a.x, b.y - a.y, b.z - a.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    bool reaches = false;
    std::int32_t shortfall = 0;
    if (length <= 0.0f) {
        reach_ = a;
    } else if (!OrderLines().SelectedGroupReach(b, reaches, shortfall)) {
        // Nobody selected: the reach point stays, but a line never placed starts at its start.
        if (!reachPlaced_) {
            reach_ = a;
        }
        return false;
    } else if (reaches) {
        reach_ = b;
    } else {
        // A shortfall of the whole line or more leaves nothing in reach, rather than a point behind the start.
        const float part = std::max(0.0f, (length - static_cast<float>(shortfall)) / length);
        reach_ = {a.x + part * d.x, a.y + part * d.y, a.z + part * d.z};
        reachPlaced_ = true;
        return true;
    }
    reachPlaced_ = true;
    return false;
}
