/*
 * Turns a marker element's start and end into one textured quad in screen pixels. The constructor
 * sets the vertex parts that stay the same, Rebuild projects the corners through the overlay map,
 * and Draw submits the stored arrays without projecting again. A moved line therefore shows its
 * new place only after a Rebuild.
 */
#include "battleview/markers/OverlayMapMarkerElement.h"

#include "battleview/markers/MarkerRenderStates.h"
#include "battleview/markers/OverlayMapView.h"
#include "battleview/markers/RibbonGround.h"
#include "battleview/markers/RibbonLayout.h"

namespace {

// Pre-transformed vertices address pixel centres half a pixel in.
constexpr float kPixelCentre = 0.5f;

} // namespace

OverlayMapMarkerElement::OverlayMapMarkerElement(std::int32_t textureIndex) : MarkerElement(kSegments, textureIndex) {
    BuildIndices();
    // Project writes only position and texture coordinates, so rhw and colour keep these values
    // for the element's life.
    vertices_.fill({0.0f, 0.0f, 0.0f, kRhw, kOpaqueWhite, 0.0f, 0.0f});
}

OverlayMapMarkerElement::~OverlayMapMarkerElement() = default;

void OverlayMapMarkerElement::Rebuild() {
    MarkerElement::Rebuild();
    RibbonGround ground;
    // The ground only tells whether a land is loaded; its heights are not used here.
    if (CurrentRibbonGround(ground)) {
        Project(OverlayMap());
    }
}

void OverlayMapMarkerElement::Project(const OverlayMapView& map) {
    // The projection reads only x and z: the corners need no height.
    const RibbonLayout layout(GetStart(), GetEnd(), kSegments, HalfWidth());
    for (std::int32_t i = 0; i <= kSegments; ++i) {
        const float u = layout.U(i);
        const engine::Vector3 corners[2] = {map.WorldToMap(layout.Left(i, 0.0f)),
                                            map.WorldToMap(layout.Right(i, 0.0f))};
        for (std::int32_t side = 0; side < 2; ++side) {
            // One row of vertices per side: 0 and 1 are the left corners at start and end, 2 and 3
            // the right ones.
            Vertex& vertex = vertices_[static_cast<std::size_t>(side * (kSegments + 1) + i)];
            vertex.x = corners[side].x - kPixelCentre;
            vertex.y = corners[side].z - kPixelCentre;
            vertex.z = 0.0f;
            vertex.u = u;
            vertex.v = static_cast<float>(side);
        }
    }
}

void OverlayMapMarkerElement::Draw() {
    DrawTriangles(kVertexFormat, vertices_.data(), indices_.data());
}

void OverlayMapMarkerElement::SetRenderStates() {
    if (platform::d3d::Device* device = MarkerDevice()) {
        SetMarkerElementStates(*device, GetBlend());
    }
}
