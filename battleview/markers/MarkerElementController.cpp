#include "battleview/markers/MarkerElementController.h"

#include "battleview/markers/FrameMarkerElements.h"
#include "battleview/markers/MarkerElement.h"
#include "battleview/markers/OverlayMapMarkerElement.h"
#include "battleview/markers/OverlayMapView.h"
#include "battleview/markers/WorldMarkerElement.h"

#include <new>

MarkerElementController::MarkerElementController() : Renderable(kPriority, kName), Updateable(kPriority, kName) {
    MarkerElement::LoadTextures();
}

MarkerElementController::~MarkerElementController() {
    MarkerElement::ReleaseTextures();
}

void MarkerElementController::Render() {
    if (!OverlayMap().Shown()) {
        RunMarkerElementPass();
    }
}

void MarkerElementController::Update(float /*stepSeconds*/) {}

MarkerElement* MarkerElementController::CreateElement(std::int32_t textureIndex) {
    if (textureIndex < 0 || textureIndex >= MarkerElement::kTextureCount) {
        return nullptr;
    }
    if (OverlayMap().Shown()) {
        return new (std::nothrow) OverlayMapMarkerElement(textureIndex);
    }
    return new (std::nothrow) WorldMarkerElement(textureIndex);
}

void MarkerElementController::ReleaseElement(MarkerElement* /*element*/) {}

void RunMarkerElementPass() {
    MarkerElement::RebuildDirty();
    MarkerElement::DrawAll();
    if (FrameMarkerElements* frame = frameMarkerElements.Get()) {
        frame->ReleaseFrameElements();
    }
}
