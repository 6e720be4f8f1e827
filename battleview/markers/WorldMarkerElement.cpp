/*
 * Draws a textured ribbon along the ground between the element's start and end. The indices are
 * built once in the constructor; Rebuild refreshes the vertices from the current land, and Draw
 * submits both arrays as they stand.
 */
#include "battleview/markers/WorldMarkerElement.h"

#include "battleview/markers/MarkerRenderStates.h"
#include "battleview/markers/RibbonGround.h"
#include "battleview/markers/RibbonLayout.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/TransformState.h"

WorldMarkerElement::WorldMarkerElement(std::int32_t textureIndex) : MarkerElement(kSegments, textureIndex) {
    BuildIndices();
    // The upward normals are set only here; BuildGeometry rewrites just positions and texture
    // coordinates.
    vertices_.fill({0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f});
}

WorldMarkerElement::~WorldMarkerElement() = default;

void WorldMarkerElement::Rebuild() {
    MarkerElement::Rebuild();
    RibbonGround ground;
    if (CurrentRibbonGround(ground)) {
        BuildGeometry(ground);
    }
}

void WorldMarkerElement::BuildGeometry(const RibbonGround& ground) {
    const RibbonLayout layout(GetStart(), GetEnd(), kSegments, HalfWidth());
    for (std::int32_t i = 0; i <= kSegments; ++i) {
        const engine::Vector3 centre = layout.Centre(i);
        // Both edges take the height under the centre, so each cross-section is level even on a
        // sideways slope.
        const float y = ground.HeightAt(centre.x, centre.z);
        const float u = layout.U(i);
        Vertex& left = vertices_[static_cast<std::size_t>(i)];
        // The left edge fills vertices 0-8 and the right edge 9-17, so step 3 pairs vertices 3 and
        // 12.
        Vertex& right = vertices_[static_cast<std::size_t>(kSegments + 1 + i)];
        const engine::Vector3 l = layout.Left(i, y);
        const engine::Vector3 r = layout.Right(i, y);
        left.x = l.x;
        left.y = l.y;
        left.z = l.z;
        left.u = u;
        left.v = 0.0f;
        right.x = r.x;
        right.y = r.y;
        right.z = r.z;
        right.u = u;
        right.v = 1.0f;
    }
}

void WorldMarkerElement::Draw() {
    DrawTriangles(kVertexFormat, vertices_.data(), indices_.data());
}

void WorldMarkerElement::SetRenderStates() {
    platform::d3d::Device* device = MarkerDevice();
    if (device == nullptr) {
        return;
    }
    SetMarkerElementStates(*device, GetBlend());
    // The vertices are already in world coordinates; a matrix left from another draw would
    // displace the ribbon.
    device->SetTransform(platform::d3d::TransformState::World, platform::d3d::Matrix::Identity());
}
