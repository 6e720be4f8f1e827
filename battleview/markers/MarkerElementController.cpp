/*
 * Decides which kind of marker element is made and when the shared element pass runs. While the
 * overlay map is hidden, Render runs the pass on the viewport in force; RunMarkerElementPassWithin
 * runs the same pass narrowed to a rectangle. The texture table is filled and emptied with the
 * controller, so elements have to be created during its life to get a texture.
 */
#include "battleview/markers/MarkerElementController.h"

#include "battleview/markers/FrameMarkerElements.h"
#include "battleview/markers/MarkerElement.h"
#include "battleview/markers/MarkerRenderStates.h"
#include "battleview/markers/OverlayMapMarkerElement.h"
#include "battleview/markers/OverlayMapView.h"
#include "battleview/markers/WorldMarkerElement.h"
#include "platform/d3d/Device.h"

#include <algorithm>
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
    // The kind is fixed here: an element made before the map is switched stays in the list as the
    // kind it was.
    if (OverlayMap().Shown()) {
        return new (std::nothrow) OverlayMapMarkerElement(textureIndex);
    }
    return new (std::nothrow) WorldMarkerElement(textureIndex);
}

void MarkerElementController::ReleaseElement(MarkerElement* /*element*/) {}

// Vertices have to be current before drawing, and the frame's elements are released only after it,
// or they could leave the list undrawn.
void RunMarkerElementPass() {
    MarkerElement::RebuildDirty();
    MarkerElement::DrawAll();
    if (FrameMarkerElements* frame = frameMarkerElements.Get()) {
        frame->ReleaseFrameElements();
    }
}

void RunMarkerElementPassWithin(const QN_Util::BitmapRect& inside) {
    platform::d3d::Device* device = MarkerDevice();
    platform::d3d::Viewport whole;
    if (device == nullptr || platform::d3d::Failed(device->GetViewport(whole))) {
        RunMarkerElementPass();
        return;
    }
    // Compares in 64 signed bits, so in a viewport starting at 0 a left edge of -20 becomes 0 and
    // not a huge unsigned number.
    const auto clamp = [](std::int32_t value, std::uint32_t low, std::uint32_t high) {
        return static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(value, static_cast<std::int64_t>(low), static_cast<std::int64_t>(high)));
    };
    const std::uint32_t left = clamp(inside.left, whole.x, whole.x + whole.width);
    const std::uint32_t top = clamp(inside.top, whole.y, whole.y + whole.height);
    // Taking left as the lower bound keeps right - left from wrapping below zero when the
    // rectangle is inverted or lies outside the viewport.
    const std::uint32_t right = clamp(inside.right, left, whole.x + whole.width);
    const std::uint32_t bottom = clamp(inside.bottom, top, whole.y + whole.height);
    platform::d3d::Viewport clipped = whole;
    clipped.x = left;
    clipped.y = top;
    clipped.width = right - left;
    clipped.height = bottom - top;
    device->SetViewport(clipped);
    RunMarkerElementPass();
    device->SetViewport(whole);
}
