/*
 * Keeps the points, flags and element list the marker kinds share. Setting a point only marks the
 * marker dirty; a kind's Rebuild clears that through the base and then places the elements.
 */
#include "battleview/markers/Marker.h"

#include "battleview/markers/MarkerElement.h"
#include "battleview/markers/MarkerElementController.h"
#include "battleview/markers/SamePoint.h"

Marker::Marker(std::int32_t markerType) : markerType_(markerType) {}

// Pure virtual in the class, yet the body is required: every derived destructor ends by calling
// it.
Marker::~Marker() {
    ClearElements();
}

void Marker::Rebuild() {
    dirty_ = false;
}

void Marker::DrawElements() {
    for (const QN_Util::RefPtr<MarkerElement>& element : elements_) {
        if (element && !element->IsHidden()) {
            element->Draw();
        }
    }
}

void Marker::SetRenderStates() {
    if (!elements_.empty() && elements_.front()) {
        elements_.front()->SetRenderStates();
    }
}

void Marker::SetStart(const engine::Vector3& start) {
    if (!SamePoint(start, start_)) {
        start_ = start;
        dirty_ = true;
    }
}

void Marker::SetEnd(const engine::Vector3& end) {
    if (!SamePoint(end, end_)) {
        end_ = end;
        dirty_ = true;
    }
}

void Marker::Hide() {
    if (hidden_) {
        return;
    }
    for (const QN_Util::RefPtr<MarkerElement>& element : elements_) {
        if (element) {
            element->Hide();
        }
    }
    hidden_ = true;
}

// Shows every element, even one that a kind's Rebuild had hidden singly, but does nothing on a
// marker that isn't hidden.
void Marker::Show() {
    if (!hidden_) {
        return;
    }
    for (const QN_Util::RefPtr<MarkerElement>& element : elements_) {
        if (element) {
            element->Show();
        }
    }
    hidden_ = false;
}

void Marker::ClearElements() {
    for (QN_Util::RefPtr<MarkerElement>& element : elements_) {
        if (element) {
            if (MarkerElementController* controller = markerElementController.Get()) {
                // The controller gets the element while this reference still holds it; only then
                // is the reference dropped.
                controller->ReleaseElement(element.Get());
            }
            element.Reset();
        }
    }
    elements_.clear();
}

MarkerElement* Marker::GetElement(std::int32_t index) const {
    if (index < 0 || index >= GetElementCount()) {
        return nullptr;
    }
    return elements_[static_cast<std::size_t>(index)].Get();
}

void Marker::AddElement(std::int32_t textureIndex) {
    MarkerElementController* controller = markerElementController.Get();
    // A null entry keeps later indices in step, so GetElement(i) still matches the kind's own
    // numbering.
    elements_.emplace_back(controller != nullptr ? controller->CreateElement(textureIndex) : nullptr);
}
