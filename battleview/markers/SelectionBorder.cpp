/*
 * Shows the marker as one yellow ribbon: the constructor adds the element, and each Rebuild lays
 * it from start to end.
 */
#include "battleview/markers/SelectionBorder.h"

#include "battleview/markers/ElementPlacement.h"

namespace {

constexpr std::int32_t kYellow = 2;

} // namespace

SelectionBorder::SelectionBorder(std::int32_t markerType) : Marker(markerType) {
    AddElement(kYellow);
}

SelectionBorder::~SelectionBorder() = default;

void SelectionBorder::Rebuild() {
    Marker::Rebuild();
    PlaceElement(GetElement(0), GetStart(), GetEnd());
}
