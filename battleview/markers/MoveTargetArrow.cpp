/*
 * Places one blended icon element across the end point, along the horizontal direction of the
 * move.
 */
#include "battleview/markers/MoveTargetArrow.h"

#include "battleview/markers/ElementPlacement.h"
#include "battleview/markers/MarkerElement.h"

#include <cmath>

MoveTargetArrow::MoveTargetArrow(std::int32_t markerType) : Marker(markerType) {
    // Type 11 takes texture 12, type 13 texture 14.
    AddElement(markerType + 1);
    if (MarkerElement* element = GetElement(0)) {
        element->SetBlend(true);
    }
}

MoveTargetArrow::~MoveTargetArrow() = default;

void MoveTargetArrow::Rebuild() {
    Marker::Rebuild();
    MarkerElement* element = GetElement(0);
    if (element == nullptr) {
        return;
    }
    const engine::Vector3& a = GetStart();
    const engine::Vector3& b = GetEnd();
    engine::Vector3 d{b.x - a.x, 0.0f, b.z - a.z};
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    const float h = element->GetIconHalfSize();
    // A move of 3 in x and 4 in z with h = 10 gives d = (6, 8). With no length d stays zero, which
    // avoids dividing by zero.
    if (length > 0.0f) {
        d = {d.x / length * h, 0.0f, d.z / length * h};
    }
    PlaceElement(element, {b.x - d.x, b.y, b.z - d.z}, {b.x + d.x, b.y, b.z + d.z});
}
