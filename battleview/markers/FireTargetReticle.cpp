/*
 * Marks a target with one blended icon centred on the marker's end point; the start point plays no
 * part.
 */
#include "battleview/markers/FireTargetReticle.h"

#include "battleview/markers/ElementPlacement.h"
#include "battleview/markers/MarkerElement.h"

FireTargetReticle::FireTargetReticle(std::int32_t markerType) : Marker(markerType) {
    // Type 14 takes texture 15, type 16 texture 17.
    AddElement(markerType + 1);
    if (MarkerElement* element = GetElement(0)) {
        element->SetBlend(true);
    }
}

FireTargetReticle::~FireTargetReticle() = default;

void FireTargetReticle::Rebuild() {
    Marker::Rebuild();
    PlaceReticle(GetElement(0), GetEnd());
}
