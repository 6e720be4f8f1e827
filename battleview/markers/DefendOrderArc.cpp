/*
 * Draws the arc as mirrored pairs of chords: the vector from start to end is turned about the
 * vertical axis by growing angles to both sides, and the results are added to the start. The
 * constructor fixes the eight elements and their texture, and Rebuild only moves them.
 */
#include "battleview/markers/DefendOrderArc.h"

#include "battleview/markers/ElementPlacement.h"
#include "battleview/markers/MarkerElement.h"
#include "battleview/markers/MarkerElementController.h"
#include "util/VectorAngles.h"

namespace {

// Defend blue, ambush purple, hide green.
constexpr std::int32_t kTextures[] = {0, 8, 3};
// Types 5, 6 and 7 give table entries 0, 1 and 2; a type outside them gets texture -1.
constexpr std::int32_t kFirstType = 5;

engine::Vector3 Plus(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

} // namespace

DefendOrderArc::DefendOrderArc(std::int32_t markerType) : Marker(markerType) {
    elements_.resize(kChords);
    const std::int32_t kind = markerType - kFirstType;
    const std::int32_t texture = kind >= 0 && kind < 3 ? kTextures[kind] : -1;
    MarkerElementController* controller = markerElementController.Get();
    for (QN_Util::RefPtr<MarkerElement>& element : elements_) {
        element = controller != nullptr ? controller->CreateElement(texture) : nullptr;
    }
}

DefendOrderArc::~DefendOrderArc() = default;

void DefendOrderArc::Rebuild() {
    Marker::Rebuild();
    const engine::Vector3& a = GetStart();
    const engine::Vector3& b = GetEnd();
    const engine::Vector3 d{b.x - a.x, b.y - a.y, b.z - a.z};
    // Even elements take one side, odd ones the other. For i = 1, elements 2 and 3 span 7.5 to 15
    // degrees; the last pair ends at 30.
    for (std::int32_t i = 0; i < kChords / 2; ++i) {
        const float from = static_cast<float>(i) * kChordAngle;
        const float to = static_cast<float>(i + 1) * kChordAngle;
        engine::Vector3 p0;
        engine::Vector3 p1;
        QN_Util::RotateVectorY(&p0, d, from);
        QN_Util::RotateVectorY(&p1, d, to);
        PlaceElement(GetElement(2 * i), Plus(a, p0), Plus(a, p1));
        QN_Util::RotateVectorY(&p0, d, -from);
        QN_Util::RotateVectorY(&p1, d, -to);
        PlaceElement(GetElement(2 * i + 1), Plus(a, p0), Plus(a, p1));
    }
}
