/*
 * A marker with a single element, made from index 11, which every rebuild places at the marker's
 * end point after the base class's own rebuild.
 */
#include "battleview/markers/SupportOrderReticle.h"

#include "battleview/markers/ElementPlacement.h"

namespace {

constexpr std::int32_t kArtilleryTarget = 11;

} // namespace

SupportOrderReticle::SupportOrderReticle(std::int32_t markerType) : Marker(markerType) {
    AddElement(kArtilleryTarget);
}

SupportOrderReticle::~SupportOrderReticle() = default;

void SupportOrderReticle::Rebuild() {
    Marker::Rebuild();
    PlaceReticle(GetElement(0), GetEnd());
}
