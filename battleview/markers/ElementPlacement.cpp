/*
 * Places and shows single elements for the marker kinds, taking the null check on itself so that
 * they can pass GetElement's result straight in.
 */
#include "battleview/markers/ElementPlacement.h"

#include "battleview/markers/MarkerElement.h"

void PlaceElement(MarkerElement* element, const engine::Vector3& start, const engine::Vector3& end) {
    if (element != nullptr) {
        element->SetStart(start);
        element->SetEnd(end);
    }
}

void PlaceReticle(MarkerElement* element, const engine::Vector3& centre) {
    if (element != nullptr) {
        // A half size of 2 around z = 10 gives a ribbon from 8 to 12.
        const float h = element->GetIconHalfSize();
        PlaceElement(element, {centre.x, centre.y, centre.z - h}, {centre.x, centre.y, centre.z + h});
    }
}

void ShowElement(MarkerElement* element, bool shown) {
    if (element == nullptr) {
        return;
    }
    if (shown) {
        element->Show();
    } else {
        element->Hide();
    }
}
