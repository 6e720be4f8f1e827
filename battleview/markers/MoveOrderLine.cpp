/*
 * Gives move types 0 to 3 the red, orange, yellow and blue ribbon textures and lays one element
 * from start to end.
 */
#include "battleview/markers/MoveOrderLine.h"

#include "battleview/markers/ElementPlacement.h"

MoveOrderLine::MoveOrderLine(std::int32_t markerType) : Marker(markerType) {
    constexpr std::int32_t kTextures[] = {1, 5, 2, 0};
    AddElement(markerType >= 0 && markerType < 4 ? kTextures[markerType] : -1);
}

MoveOrderLine::~MoveOrderLine() = default;

void MoveOrderLine::Rebuild() {
    Marker::Rebuild();
    PlaceElement(GetElement(0), GetStart(), GetEnd());
}
