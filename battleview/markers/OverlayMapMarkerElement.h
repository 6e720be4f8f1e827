#pragma once

#include "battleview/markers/MarkerElement.h"

#include <array>
#include <cstdint>

class OverlayMapView;

// A ribbon of one quad on the overlay map: its world corners projected to screen pixels.
class OverlayMapMarkerElement : public MarkerElement {
public:
    static constexpr QN_Util::ClassInfo classInfo{&MarkerElement::classInfo, "OverlayMapMarkerElement"};
    static constexpr std::int32_t kSegments = 1;
    static constexpr std::uint32_t kVertexFormat = 0x144; // screen position with rhw, diffuse, one coordinate pair
    static constexpr float kRhw = 2.0f;
    static constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

    struct Vertex {
        float x, y, z, rhw;
        std::uint32_t colour;
        float u, v;
    };

    explicit OverlayMapMarkerElement(std::int32_t textureIndex);
    ~OverlayMapMarkerElement() override;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    float GetWidth() const override { return 2.5f; }
    float GetIconHalfSize() const override { return 10.0f; }
    // Projects the ribbon's corners through the overlay map; without a loaded land they stay as they were.
    void Rebuild() override;
    void Draw() override;
    void SetRenderStates() override;

    // The ribbon's world corners through the map's projection, half a pixel up and left.
    void Project(const OverlayMapView& map);
    const std::array<Vertex, 2 * kSegments + 2>& Vertices() const { return vertices_; }

protected:
    std::uint16_t* Indices() override { return indices_.data(); }

private:
    std::array<std::uint16_t, 6 * kSegments> indices_{};
    std::array<Vertex, 2 * kSegments + 2> vertices_{};
};

static_assert(sizeof(OverlayMapMarkerElement::Vertex) == 28);
