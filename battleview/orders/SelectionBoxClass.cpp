/*
 * Keeps a rectangle between two ground corners and draws its sides with markers taken from the
 * marker factory. Moving a corner or showing the box only sets dirty_; Update then places the
 * borders, so several moves between two updates cost one rebuild. Markers are made on demand
 * during Update and given back by Hide, which the destructor also calls.
 */
#include "battleview/orders/SelectionBoxClass.h"

#include "battleview/markers/MarkerFactory.h"
#include "battleview/markers/SamePoint.h"
#include "world/terrain/TerrainHeight.h"

#include <algorithm>

namespace {

// A corner of the rectangle on the ground: 0 off the height field.
engine::Vector3 GroundCorner(float x, float z) {
    return {x, TerrainHeightInside(x, z, 0.0f), z};
}

} // namespace

SelectionBoxClass::~SelectionBoxClass() {
    Hide();
}

void SelectionBoxClass::SetStartCorner(const engine::Vector3& point) {
    MoveCorner(start_, point);
}

void SelectionBoxClass::SetEndCorner(const engine::Vector3& point) {
    MoveCorner(end_, point);
}

void SelectionBoxClass::MoveCorner(engine::Vector3& corner, const engine::Vector3& point) {
    if (!SamePoint(corner, point)) {
        corner = point;
        dirty_ = true;
    }
}

void SelectionBoxClass::Show() {
    if (hidden_) {
        hidden_ = false;
        // Hide gave the borders back, so a box shown again without moving still needs a rebuild to
        // get new ones.
        dirty_ = true;
    }
}

void SelectionBoxClass::Hide() {
    if (hidden_) {
        return;
    }
    MarkerFactory* factory = markerFactory.Get();
    for (QN_Util::RefPtr<Marker>& border : borders_) {
        if (border && factory != nullptr) {
            // The release comes before Reset, while this reference still holds the marker.
            factory->Release(border.Get());
        }
        border.Reset();
    }
    hidden_ = true;
}

void SelectionBoxClass::Update(float /*step*/) {
    if (hidden_ || !dirty_) {
        return;
    }
    // Sorting makes the drag direction irrelevant: corners at x 10, z 40 and x 4, z 60 give lowLow
    // at 4, 40 and highHigh at 10, 60. The corners' own y is not used.
    const float minX = std::min(start_.x, end_.x);
    const float maxX = std::max(start_.x, end_.x);
    const float minZ = std::min(start_.z, end_.z);
    const float maxZ = std::max(start_.z, end_.z);
    const engine::Vector3 lowLow = GroundCorner(minX, minZ);
    const engine::Vector3 lowHigh = GroundCorner(minX, maxZ);
    const engine::Vector3 highLow = GroundCorner(maxX, minZ);
    const engine::Vector3 highHigh = GroundCorner(maxX, maxZ);
    PlaceBorder(0, lowLow, lowHigh);
    PlaceBorder(1, lowLow, highLow);
    PlaceBorder(2, highLow, highHigh);
    PlaceBorder(3, lowHigh, highHigh);
    dirty_ = false;
}

void SelectionBoxClass::PlaceBorder(std::size_t slot, const engine::Vector3& start, const engine::Vector3& end) {
    QN_Util::RefPtr<Marker>& border = borders_[slot];
    if (!border) {
        MarkerFactory* factory = markerFactory.Get();
        border = factory != nullptr ? factory->Create(kBorderMarkerType) : nullptr;
    }
    if (!border) {
        return;
    }
    border->SetStart(start);
    border->SetEnd(end);
    border->Rebuild();
}
